/*
 * Keeps integer preferences in a map and writes the whole map to a text file when one is set or
 * removed. A store opened on a folder loads once, in its constructor: Load checks the file,
 * ReadWhole fetches it and Parse sorts good lines from bad, while an unusable file is moved aside.
 * After that, reads are answered from memory, and changes go through Save, which records its
 * outcome in lastWriteOk_ and lastWriteError_. Prefs returns the store held by the current
 * context, and OpenPrefs replaces it.
 */
#include "engine/storage/PrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/runtime/Context.h"
#include "engine/core/runtime/Log.h"
#include "engine/core/runtime/Trace.h"
#include "engine/files/AsideCopy.h"
#include "engine/files/SafeFile.h"

namespace bb {

namespace {

constexpr std::string_view kHeader = "bigbump-prefs 1";
// The closing line lets Parse notice a file that was cut exactly at a line end, where each
// remaining line still looks whole.
constexpr std::string_view kFooter = "end";

// Keys are stored percent-escaped so that any byte may appear in one.
std::string EscapeKey(std::string_view key) {
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive; a negative value would print more than
    // two hex digits.
    for (unsigned char c : key) {
        // '=' ends a key, '%' starts an escape and a newline ends the line, so none may appear
        // raw: "a=b" is stored as "a%3Db".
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

// Undoes EscapeKey. On false, out holds only the part decoded so far, so the result must be
// checked before out is used.
bool UnescapeKey(std::string_view in, std::string& out) {
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out += in[i];
            continue;
        }
        // Two characters must follow the '%'. In "a%3", i is 1 and the size is 3, so 1 + 2 >= 3
        // rejects it before from_chars could read past the end.
        if (i + 2 >= in.size()) return false;
        int v = 0;
        auto [p, ec] = std::from_chars(in.data() + i + 1, in.data() + i + 3, v, 16);
        // from_chars stops without an error at the first character that is not a hex digit, so the
        // end pointer must be checked too: "%4G" stops after the 4.
        if (ec != std::errc() || p != in.data() + i + 3) return false;
        out += char(v);
        i += 2;
    }
    return true;
}

void TracePrefs(const char* op, std::string_view key, long long value) {
    if (EngineTrace().Enabled()) EngineTrace().Write("prefs", {{"op", op}, {"key", key}, {"value", value}});
}

}  // namespace

PrefsStore::PrefsStore(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) EngineLog().Warning("prefs: cannot create profile folder '" + folder_ + "': " + ec.message());
    Load();
}

std::string PrefsStore::FilePath() const { return folder_.empty() ? std::string() : folder_ + "/" + kFileName; }

// First cuts the text into terminated lines, then takes off the header and footer and reads what
// lies between as key=value. Blank lines there are skipped without a note, and a repeated key
// keeps its last valid value.
bool PrefsStore::Parse(std::string_view text, std::map<std::string, int32_t>& out, std::string& error) {
    out.clear();
    error.clear();
    int bad = 0;
    // Every problem is noted; the first few are named.
    auto note = [&](const std::string& problem) {
        // The fourth problem adds only "..." and later ones just raise bad, which keeps the
        // message short for a badly damaged file.
        if (++bad <= 3)
            error += (error.empty() ? "" : "; ") + problem;
        else if (bad == 4)
            error += "; ...";
    };
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // An unterminated line may be a value cut in half ("=12" of "=1234"): never trusted.
            note("line " + std::to_string(lines.size() + 1) + " is not terminated (the file was cut short)");
            break;
        }
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // written on another system
        lines.push_back(line);
        start = end + 1;
    }
    size_t first = 0;
    if (!lines.empty() && lines.front() == kHeader)
        first = 1;
    else
        note("line 1: expected the header \"" + std::string(kHeader) + "\"");
    size_t last = lines.size();
    // The last > first test also keeps back() from being called on an empty list. A missing footer
    // is noted only when nothing else is wrong, so a file cut in mid-line is not reported twice.
    if (last > first && lines.back() == kFooter)
        --last;
    else if (bad == 0)
        note("missing the closing \"end\" line (the file was cut short)");
    for (size_t i = first; i < last; ++i) {
        const std::string_view line = lines[i];
        // The first '=' is the separator, since any within the key is stored as %3D.
        const size_t eq = line.find('=');
        std::string key;
        int32_t value = 0;
        if (eq == std::string_view::npos || !UnescapeKey(line.substr(0, eq), key)) {
            if (!line.empty()) note("line " + std::to_string(i + 1) + ": expected key=value");
            continue;
        }
        const std::string_view num = line.substr(eq + 1);
        auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), value);
        // The number must fill the rest of the line: "12x" stops at the x, and "2147483648" is out
        // of range for 32 bits. Either way only this line is dropped.
        if (num.empty() || ec != std::errc() || p != num.data() + num.size()) {
            note("line " + std::to_string(i + 1) + ": the value of '" + key + "' is not a 32-bit integer");
            continue;
        }
        out[key] = value;
    }
    return bad == 0;
}

// Each line, the footer included, ends with a newline because Parse rejects an unterminated one. A
// key "a b" with value 5 gives "a%20b=5".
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
    // Type and size are checked before opening: a FIFO would block the start,
    // a huge file would be read whole.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT starts empty without a warning; another error, such as a denied permission,
        // is reported through MoveAside.
        if (errno != ENOENT) MoveAside(std::string("it cannot be read: ") + std::strerror(errno));
        return;  // first launch: nothing stored yet
    }
    if (!S_ISREG(st.st_mode)) return MoveAside("it is not a regular file");
    if (uintmax_t(st.st_size) > kMaxFileBytes)
        return MoveAside("it holds " + std::to_string(st.st_size) + " bytes, more than the " +
                         std::to_string(kMaxFileBytes) + " a store file may hold");
    std::string text;
    if (!ReadWhole(path, text)) return MoveAside(std::string("it cannot be read: ") + std::strerror(errno));
    std::map<std::string, int32_t> parsed;
    std::string error;
    const bool clean = Parse(text, parsed, error);
    // The two maps have different comparator types, so the entries are copied across instead of
    // the map being assigned.
    values_.insert(parsed.begin(), parsed.end());
    if (clean) return;
    // The good lines are kept; the file as it was goes aside, and a clean one
    // replaces it now, so the bad lines cost nothing more than themselves.
    const std::string aside = KeepAside();
    // Must follow KeepAside, since it replaces the file the copy is taken from. It also sets
    // lastWriteOk_, which the warning reads.
    Save();
    EngineLog().Warning(
        "prefs: " + path + ": " + error + "; read " + std::to_string(parsed.size()) +
        (parsed.size() == 1 ? " key" : " keys") + " from the other lines; " +
        (aside.empty() ? "could not keep a copy of the file" : "the file as it was is kept as " + aside) +
        (lastWriteOk_ ? " and a clean file written" : ""));
}

bool PrefsStore::ReadWhole(const std::string& path, std::string& text) {
    // O_NONBLOCK makes the open return at once if the name has become a FIFO since Load checked
    // it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st {};
    // Checked again on what was opened, in case the name was swapped between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno, because Load puts errno into its message. A
        // successful fstat on the wrong type of file would supply no error itself.
        errno = EINVAL;
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // Reading ends at end of file, on an error, or when the next block would pass the limit,
        // as when the file grew after Load measured it. Only end of file returns true.
        if (n <= 0 || text.size() + size_t(n) > kMaxFileBytes) {
            const int err = errno;
            ::close(fd);
            errno = err;
            return n == 0;
        }
        text.append(buf, size_t(n));
    }
}

std::string PrefsStore::KeepAside() {
    std::string error;
    return AsideCopy::Keep(FilePath(), error);
}

// Leaves values_ untouched and, unlike the bad-line path in Load, writes no new file; that waits
// for the next Save.
void PrefsStore::MoveAside(const std::string& reason) {
    const std::string path = FilePath();
    std::string error;
    const std::string aside = AsideCopy::Move(path, error);
    EngineLog().Warning("prefs: " + path + ": " + reason + "; " +
                        (aside.empty() ? "could not move it aside (" + error + ")" : "moved to " + aside) +
                        " and starting empty");
}

void PrefsStore::Save() {
    // Cleared first so that both early returns leave it false, including the one for a store
    // without a folder.
    lastWriteOk_ = false;
    if (folder_.empty()) return;
    const std::string text = Format(std::map<std::string, int32_t>(values_.begin(), values_.end()));
    // The profile is the store's own folder: a link planted under the file's name is replaced, never written through.
    std::string error;
    if (!SafeFile::WriteWhole(FilePath(), text, error, true)) {
        // Said once per reason, not on every later write that fails the same way.
        if (error != lastWriteError_) EngineLog().Error("prefs: " + error);
        lastWriteError_ = error;
        return;
    }
    // Forgetting the error lets the same failure be logged again if it comes back after a good
    // write.
    lastWriteError_.clear();
    lastWriteOk_ = true;
}

// A missing key gives the same result and trace as a stored value equal to defaultValue; HasKey
// tells them apart.
int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    const int32_t v = it == values_.end() ? defaultValue : it->second;
    TracePrefs("get", key, v);
    return v;
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::optional<int32_t> PrefsStore::Peek(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::nullopt : std::optional<int32_t>(it->second);
}

// Saves even when the value is unchanged. If the write fails, the new value stays in memory and
// goes out with the next successful Save.
void PrefsStore::SetInt(std::string_view key, int32_t value) {
    TracePrefs("set", key, value);
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    Save();
}

void PrefsStore::DeleteKey(std::string_view key) {
    TracePrefs("delete", key, 0);
    auto it = values_.find(key);
    // An absent key is traced but causes no write, so the outcome of the last write still stands.
    if (it == values_.end()) return;
    values_.erase(it);
    Save();
}

namespace {
// Starts with a memory-only store, so Prefs has something to return before OpenPrefs is called.
struct PrefsSlot {
    std::unique_ptr<PrefsStore> store = std::make_unique<PrefsStore>();
};
}  // namespace

PrefsStore& Prefs() { return *Ctx().Statics<PrefsSlot>().store; }

// Values in the previous store are not carried over, and references obtained earlier from Prefs
// end with it.
void OpenPrefs(const std::string& folder) { Ctx().Statics<PrefsSlot>().store = std::make_unique<PrefsStore>(folder); }

// A variable that is set but empty counts as unset. With neither variable usable, the folder is
// relative to the working directory.
std::string DefaultProfileFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/bigbump";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/bigbump";
    return ".bigbump";
}

}  // namespace bb
