#include "engine/storage/PrefsStore.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Context.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace bb {

namespace {

constexpr std::string_view kHeader = "bigbump-prefs 1";
constexpr std::string_view kFooter = "end";

// Keys are stored percent-escaped so that any byte may appear in one.
std::string EscapeKey(std::string_view key) {
    std::string out;
    for (unsigned char c : key) {
        if (c <= 0x20 || c == '=' || c == '%' || c >= 0x7f) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool UnescapeKey(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') { out += in[i]; continue; }
        if (i + 2 >= in.size()) return false;
        int v = 0;
        auto [p, ec] = std::from_chars(in.data() + i + 1, in.data() + i + 3, v, 16);
        if (ec != std::errc() || p != in.data() + i + 3) return false;
        out += char(v);
        i += 2;
    }
    return true;
}

void TracePrefs(const char* op, std::string_view key, long long value) {
    if (EngineTrace().Enabled()) EngineTrace().Write("prefs", {{"op", op}, {"key", key}, {"value", value}});
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

}  // namespace

PrefsStore::PrefsStore(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) EngineLog().Warning("prefs: cannot create profile folder '" + folder_ + "': " + ec.message());
    Load();
}

std::string PrefsStore::FilePath() const { return folder_.empty() ? std::string() : folder_ + "/" + kFileName; }

bool PrefsStore::Parse(std::string_view text, std::map<std::string, int32_t>& out, std::string& error) {
    out.clear();
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            error = "last line is not terminated (the file was cut short)";
            return false;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty() || lines.front() != kHeader) {
        error = "line 1: expected the header \"" + std::string(kHeader) + "\"";
        return false;
    }
    if (lines.back() != kFooter) {
        error = "missing the closing \"end\" line (the file was cut short)";
        return false;
    }
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t eq = line.find('=');
        std::string key;
        int32_t value = 0;
        if (eq == std::string_view::npos || !UnescapeKey(line.substr(0, eq), key)) {
            error = "line " + std::to_string(i + 1) + ": expected key=value";
            return false;
        }
        const std::string_view num = line.substr(eq + 1);
        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
        if (num.empty() || ec != std::errc() || p != num.data() + num.size()) {
            error = "line " + std::to_string(i + 1) + ": value of '" + key + "' is not a 32-bit integer";
            return false;
        }
        out[key] = value;
    }
    return true;
}

std::string PrefsStore::Format(const std::map<std::string, int32_t>& values) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values) text += EscapeKey(key) + "=" + std::to_string(value) + "\n";
    text += kFooter;
    text += '\n';
    return text;
}

void PrefsStore::Load() {
    const std::string path = FilePath();
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return;  // first launch: nothing stored yet
    std::ifstream in(path, std::ios::binary);
    if (!in || !std::filesystem::is_regular_file(path, ec)) {
        MoveAside("it cannot be read");
        return;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    std::map<std::string, int32_t> parsed;
    std::string error;
    if (!Parse(buf.str(), parsed, error)) {
        MoveAside(error);
        return;
    }
    values_.insert(parsed.begin(), parsed.end());
}

void PrefsStore::MoveAside(const std::string& reason) {
    const std::string path = FilePath();
    std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
    for (int n = 1; std::filesystem::exists(aside); ++n)
        aside = path + ".corrupt-" + std::to_string(std::time(nullptr)) + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    EngineLog().Warning("prefs: " + path + ": " + reason + "; " +
                        (ec ? "could not move it aside (" + ec.message() + ")" : "moved to " + aside) +
                        " and starting empty");
}

void PrefsStore::Save() {
    lastWriteOk_ = false;
    if (folder_.empty()) return;
    const std::string path = FilePath();
    const std::string tmp = path + ".tmp";
    const std::string text = Format(std::map<std::string, int32_t>(values_.begin(), values_.end()));
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        EngineLog().Error("prefs: cannot write " + tmp + ": " + std::strerror(errno));
        return;
    }
    const bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        EngineLog().Error("prefs: cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    // The rename is durable only once the folder itself is on disk.
    const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    lastWriteOk_ = true;
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    const int32_t v = it == values_.end() ? defaultValue : it->second;
    TracePrefs("get", key, v);
    return v;
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    TracePrefs("set", key, value);
    auto it = values_.find(key);
    if (it == values_.end()) values_.emplace(std::string(key), value);
    else it->second = value;
    Save();
}

void PrefsStore::DeleteKey(std::string_view key) {
    TracePrefs("delete", key, 0);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

namespace {
struct PrefsSlot {
    std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>();
};
}  // namespace

PrefsStore& Prefs() { return *Ctx().Statics<PrefsSlot>().store; }

void OpenPrefs(const std::string& folder) { Ctx().Statics<PrefsSlot>().store = std::make_unique<PrefsStore>(folder); }

std::string DefaultProfileFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/bigbump";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/bigbump";
    return ".bigbump";
}

}  // namespace bb
