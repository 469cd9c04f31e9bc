#include "engine/sdk/AnonymousUserStore.h"

#include <cctype>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/core/runtime/Random.h"
#include "engine/files/AsideCopy.h"
#include "engine/files/SafeFile.h"

namespace bb::sdk {

namespace {
bool ValidId(const std::string& id) {
    if (id.size() != AnonymousUserStore::kIdLength) return false;
    // The cast matters: isalnum is undefined for negative values, which a plain char can hold for
    // bytes above 127.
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
        // A damaged file is kept for inspection under a name of its own, never deleted.
        std::string error;
        const std::string aside = AsideCopy::Move(path, error);
        note = path + ": " + why + "; " +
               (aside.empty() ? "could not move it aside (" + error + ")" : "moved aside as " + aside) +
               " and a new anonymous id made";
    }
    memoryId_ = MakeId();
    std::string writeNote;
    if (!Write(memoryId_, writeNote)) note += (note.empty() ? "" : "; ") + writeNote;
    return memoryId_;
}

bool AnonymousUserStore::Write(const std::string& id, std::string& note) const {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string text = nlohmann::json{{"version", 1}, {"anonymousUserId", id}}.dump() + "\n";
    std::string error;
    // The profile is the store's own folder: a link under the file's name is replaced, never written through.
    if (!SafeFile::WriteWhole(FilePath(), text, error, true)) {
        note = error + "; the anonymous id lasts this run only";
        return false;
    }
    return true;
}

}  // namespace bb::sdk
