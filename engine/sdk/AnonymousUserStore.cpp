#include "engine/sdk/AnonymousUserStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/JsonReader.h"

namespace bb::sdk {

namespace {
bool ValidId(const std::string& id) {
    if (id.size() != AnonymousUserStore::kIdLength) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}
}  // namespace

AnonymousUserStore::AnonymousUserStore(std::string folder, std::optional<uint64_t> seed)
    : folder_(std::move(folder)), seed_(seed) {}

std::string AnonymousUserStore::FilePath() const {
    return folder_.empty() ? std::string() : (std::filesystem::path(folder_) / kFileName).string();
}

std::string AnonymousUserStore::MakeId() {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // The engine's own generator, not a standard distribution: a seeded id must be the same letters
    // with every standard library (the web build's and the desktop's), since it shows in traces.
    uint64_t seed = 0;
    if (seed_) {
        seed = *seed_ ^ 0x9e3779b97f4a7c15ull;
    } else {
        std::random_device rd;
        seed = (uint64_t(rd()) << 32) ^ rd();
    }
    Random gen(seed);
    std::string id;
    for (size_t i = 0; i < kIdLength; ++i) id += kAlphabet[gen.Range(0, int32_t(sizeof kAlphabet - 1))];
    return id;
}

std::string AnonymousUserStore::LoadOrCreate(std::string& note) {
    note.clear();
    // Read once a run; a run whose id could not be stored keeps it all the same.
    if (!memoryId_.empty()) return memoryId_;
    if (folder_.empty()) return memoryId_ = MakeId();
    const std::string path = FilePath();
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        std::string why;
        try {
            // The profile is outside input like content: the one reader checks it is a
            // regular file of sane size and nesting before anything parses it.
            const auto doc = JsonReader::ParseFile(path);
            if (doc.value("version", 0) != 1)
                why = "field 'version': expected 1";
            else if (!doc.contains("anonymousUserId") || !doc["anonymousUserId"].is_string() ||
                     !ValidId(doc["anonymousUserId"].get<std::string>()))
                why = "field 'anonymousUserId': expected 28 letters and digits";
            else
                return memoryId_ = doc["anonymousUserId"].get<std::string>();
        } catch (const ContentError& e) {
            why = e.what();
        } catch (const nlohmann::json::exception& e) {
            why = std::string("not JSON: ") + e.what();
        }
        const auto stamp =
            std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
                .count();
        const std::string aside = path + ".corrupt-" + std::to_string(stamp);
        std::filesystem::rename(path, aside, ec);
        note = path + ": " + why + "; moved aside as " + aside + " and a new anonymous id made";
    }
    memoryId_ = MakeId();
    std::string writeNote;
    if (!Write(memoryId_, writeNote)) note += (note.empty() ? "" : "; ") + writeNote;
    return memoryId_;
}

bool AnonymousUserStore::Write(const std::string& id, std::string& note) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string path = FilePath();
    const std::string tmp = path + ".tmp";
    const std::string text = nlohmann::json{{"version", 1}, {"anonymousUserId", id}}.dump() + "\n";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    ok = ok && ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        note = path + ": cannot store the anonymous id; it lasts this run only";
        ::unlink(tmp.c_str());
        return false;
    }
    if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace bb::sdk
