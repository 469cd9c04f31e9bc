#pragma once
#include <string>
#include <string_view>

namespace bb {

// A file written whole or not at all. The bytes go to a temporary made fresh
// beside the target (a random name created exclusively: never a link followed,
// never a FIFO waited on), and Commit flushes it to disk and renames it over
// the target, so a crash at any instant leaves the old file or the new one.
// Every failing write, flush, close or rename is kept as the writer's error.
//
// A target that exists and is a character device (/dev/null, /dev/full) is
// written in place; any other target that is not a regular file (a folder, a
// FIFO, a socket, a link) is refused by Open. A link is refused rather than
// followed or replaced: the caller named it, and both choices would surprise.
// Writers that own their folder (the profile) pass replaceLink, so a link
// planted under a save file's name is replaced by the file, never written through.
class SafeFile {
public:
    SafeFile() = default;
    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;
    // An open file that was never committed is thrown away.
    ~SafeFile() { Abort(); }

    // Starts writing path; false (with the reason in error) when it cannot be written.
    bool Open(const std::string& path, bool replaceLink = false);
    // Appends bytes (buffered); false once anything has failed.
    bool Write(std::string_view data);
    // Writes out what is buffered without committing (a stream others may follow).
    bool Flush();
    // Makes the file the target: flush, fsync, close, rename, fsync of the folder.
    bool Commit();
    // Drops the temporary; the target keeps what it held.
    void Abort();

    bool IsOpen() const { return fd_ >= 0; }
    bool Failed() const { return !error_.empty(); }
    // What went wrong first, naming the file ("" while all is well).
    const std::string& Error() const { return error_; }
    const std::string& Path() const { return path_; }
    // The temporary being written ("" for a device written in place).
    const std::string& TemporaryPath() const { return tmp_; }

    // Writes data as the whole of path; false with the reason in error.
    static bool WriteWhole(const std::string& path, std::string_view data, std::string& error,
                           bool replaceLink = false);
    // Makes a new, empty file under a fresh name "<prefix><random><suffix>" in its
    // folder: the descriptor (or -1 with errno set) and the name in path.
    static int CreateUnique(const std::string& prefix, const std::string& suffix, std::string& path);

private:
    bool Fail(const std::string& what);
    bool WriteOut(const char* data, size_t size);

    std::string path_;
    std::string tmp_;
    std::string buffer_;
    std::string error_;
    int fd_ = -1;
};

}  // namespace bb
