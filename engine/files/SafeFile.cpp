/*
 * Buffers bytes into a temporary beside the target and renames it into place on Commit. Open
 * chooses between that and writing a character device directly, which an empty tmp_ marks from
 * then on. Write, Flush and Commit all go through WriteOut, and the first failure stays in error_
 * and stops later writes until the next Open. A file that is not committed is dropped by Abort,
 * which Open and the destructor also call.
 */
#include "engine/files/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/files/RandomName.h"

namespace bb {

namespace {

constexpr size_t kBufferBytes = 64 * 1024;

// "save/prefs.txt" gives "save", "/prefs.txt" gives "/", and a bare "prefs.txt" gives ".", so the
// result can always be opened as a folder.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Why(int err) { return std::strerror(err); }

}  // namespace

int SafeFile::CreateUnique(const std::string& prefix, const std::string& suffix, std::string& path) {
    for (int attempt = 0; attempt < 32; ++attempt) {
        path = prefix + RandomName(10) + suffix;
        // O_EXCL with O_CREAT never opens what is there already, a link or a FIFO included;
        // O_NONBLOCK is belt and braces for file systems that would wait anyway.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // Writes should block as usual once the file is ours.
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
            return fd;
        }
        // Only a taken name is worth another draw; any other error would come back with every
        // name.
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

bool SafeFile::Open(const std::string& path, bool replaceLink) {
    Abort();
    error_.clear();
    buffer_.clear();
    path_ = path;
    if (path.empty() || path.back() == '/') return Fail("'" + path + "' names no file");
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISCHR(st.st_mode)) {
            // A device takes its bytes as they come: no temporary, no rename.
            fd_ = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            if (fd_ < 0) return Fail("cannot write '" + path + "': " + Why(errno));
            return true;
        }
        if (S_ISLNK(st.st_mode) && !replaceLink) return Fail("'" + path + "' is a symbolic link; name the file itself");
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return Fail("'" + path + "' is not a regular file");
    } else if (errno != ENOENT) {
        return Fail("cannot write '" + path + "': " + Why(errno));
    }
    // The temporary shares the target's folder because rename cannot cross file systems. For
    // "save/prefs.txt" the prefix is "save/.prefs.txt.tmp-", the form that
    // ProfileLock::RemoveLeftTemporaries looks for.
    fd_ = CreateUnique(FolderOf(path) + "/." + BaseOf(path) + ".tmp-", "", tmp_);
    if (fd_ < 0) {
        // CreateUnique leaves the last name it tried here, which may be someone else's file; Abort
        // would unlink it.
        tmp_.clear();
        return Fail("cannot write '" + path + "': " + Why(errno));
    }
    return true;
}

bool SafeFile::Fail(const std::string& what) {
    // Later errors are often consequences of the first, so the first one is kept.
    if (error_.empty()) error_ = what;
    return false;
}

bool SafeFile::WriteOut(const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        // write may take only part of the data, so the loop goes on from where it stopped.
        const ssize_t n = ::write(fd_, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail("cannot write '" + path_ + "': " + Why(errno));
        }
        if (n == 0) return Fail("cannot write '" + path_ + "': nothing was written");
        done += size_t(n);
    }
    return true;
}

bool SafeFile::Write(std::string_view data) {
    if (fd_ < 0) return Fail("'" + path_ + "' is not open for writing");
    if (Failed()) return false;
    if (buffer_.size() + data.size() <= kBufferBytes) {
        buffer_.append(data);
        return true;
    }
    // With 65,000 bytes buffered, 1,000 more would pass 65,536, so the buffer goes out first and
    // the order of bytes is kept.
    if (!Flush()) return false;
    if (data.size() >= kBufferBytes) return WriteOut(data.data(), data.size());
    buffer_.append(data);
    return true;
}

bool SafeFile::Flush() {
    if (fd_ < 0 || Failed()) return false;
    const bool ok = WriteOut(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
}

bool SafeFile::Commit() {
    if (fd_ < 0) return Fail("'" + path_ + "' is not open for writing");
    // The result can be ignored because a failure is recorded in error_, which each later step
    // checks.
    Flush();
    const bool device = tmp_.empty();
    // A device has no disk to sync to; a regular file must reach it before the rename.
    if (!Failed() && !device && ::fsync(fd_) != 0) Fail("cannot write '" + path_ + "': " + Why(errno));
    // Closed even after a failure, so the descriptor is not leaked; close can itself report a late
    // write error.
    if (::close(fd_) != 0 && !Failed()) Fail("cannot write '" + path_ + "': " + Why(errno));
    fd_ = -1;
    if (device) return !Failed();
    if (!Failed() && ::rename(tmp_.c_str(), path_.c_str()) != 0) Fail("cannot replace '" + path_ + "': " + Why(errno));
    if (Failed()) {
        ::unlink(tmp_.c_str());
        tmp_.clear();
        return false;
    }
    // The temporary's name no longer exists after the rename; clearing it keeps Abort from
    // unlinking whatever might take that name later.
    tmp_.clear();
    // The rename is durable only once the folder itself is on disk.
    const int dir = ::open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Leaves error_ and path_ alone, so the reason can still be read after the file is dropped.
// Calling it again does nothing.
void SafeFile::Abort() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!tmp_.empty()) ::unlink(tmp_.c_str());
    tmp_.clear();
    buffer_.clear();
}

bool SafeFile::WriteWhole(const std::string& path, std::string_view data, std::string& error, bool replaceLink) {
    SafeFile file;
    if (file.Open(path, replaceLink) && file.Write(data) && file.Commit()) return true;
    // Copied out before the local file is destroyed; its destructor then removes any temporary
    // left.
    error = file.Error();
    return false;
}

}  // namespace bb
