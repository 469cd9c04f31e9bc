#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace bb {

// The preference store: 32-bit integers by exact, case-sensitive key, kept in
// a versioned text file in the profile folder. Every write replaces the file
// atomically and durably (temporary file, fsync, rename, fsync of the folder),
// so a crash at any instant leaves the old or the new contents. A file with
// bad lines loses only those: the other keys are read, the file as it was is
// kept aside (never deleted) with a warning, and a clean file replaces it. A
// file that is not a regular file or is larger than kMaxFileBytes is moved
// aside unread and the store starts empty.
class PrefsStore {
public:
    // Name of the store's file inside the profile folder.
    static constexpr const char* kFileName = "prefs.txt";
    // The largest store file read; the game's few keys take well under a kilobyte.
    static constexpr uintmax_t kMaxFileBytes = 1u << 20;

    // A store kept in memory only (no folder); tests and tools use it.
    PrefsStore() = default;
    // Opens the store in folder, creating the folder when missing.
    explicit PrefsStore(std::string folder);

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    void SetInt(std::string_view key, int32_t value);
    void DeleteKey(std::string_view key);
    bool HasKey(std::string_view key) const;
    // The value of a key without tracing a read (start-up checks of stored values).
    std::optional<int32_t> Peek(std::string_view key) const;

    const std::string& Folder() const { return folder_; }
    std::string FilePath() const;
    // Whether the last write reached the disk (false when it failed, or in memory).
    bool LastWriteDurable() const { return lastWriteOk_; }
    // Why the last write failed ("" when it reached the disk, or nothing was written yet).
    const std::string& LastWriteError() const { return lastWriteError_; }

    // Reads a store file's text into out, line by line: true when the whole
    // file is valid; otherwise out holds the good lines and error names the bad ones.
    // CRLF line ends read as LF.
    static bool Parse(std::string_view text, std::map<std::string, int32_t>& out, std::string& error);
    // The text of a store file holding values.
    static std::string Format(const std::map<std::string, int32_t>& values);

private:
    void Load();
    void Save();
    void MoveAside(const std::string& reason);
    // Keeps a copy of the file under a new name; the name, or "" when it could not.
    std::string KeepAside();
    static bool ReadWhole(const std::string& path, std::string& text);

    std::string folder_;
    std::map<std::string, int32_t, std::less<>> values_;
    bool lastWriteOk_ = false;
    std::string lastWriteError_;
};

// The store of the current engine context (in memory until OpenPrefs is called).
PrefsStore& Prefs();
// Opens the context's store in a profile folder.
void OpenPrefs(const std::string& folder);
// The default profile folder: $XDG_DATA_HOME/bigbump, or ~/.local/share/bigbump.
std::string DefaultProfileFolder();

}  // namespace bb
