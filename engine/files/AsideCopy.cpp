#include "engine/files/AsideCopy.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/files/RandomName.h"
#include "engine/files/SafeFile.h"

namespace bb {

namespace {

std::string AsidePrefix(const std::string& path) {
    return path + ".corrupt-" + std::to_string(std::time(nullptr)) + "-";
}

// Renames from to to unless to exists; errno as rename's.
bool RenameNoReplace(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // A file system without the flag: a hard link is never made over an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        // Folders and file systems without links: the name is checked, then taken.
        struct stat st {};
        if (::lstat(to.c_str(), &st) == 0) {
            errno = EEXIST;
            return false;
        }
        return ::rename(from.c_str(), to.c_str()) == 0;
    }
    return ::unlink(from.c_str()) == 0;
}

bool CopyInto(const std::string& from, int out) {
    const int in = ::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0) return false;
    char buf[65536];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf + done, size_t(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    const int err = errno;
    ::close(in);
    errno = err;
    return ok && ::fsync(out) == 0;
}

}  // namespace

std::string AsideCopy::Move(const std::string& path, std::string& error) {
    for (int attempt = 0; attempt < 32; ++attempt) {
        const std::string aside = AsidePrefix(path) + RandomName(6);
        if (RenameNoReplace(path, aside)) return aside;
        if (errno != EEXIST) {
            error = std::strerror(errno);
            return {};
        }
    }
    error = "no free name to move it to";
    return {};
}

std::string AsideCopy::Keep(const std::string& path, std::string& error) {
    for (int attempt = 0; attempt < 32; ++attempt) {
        const std::string aside = AsidePrefix(path) + RandomName(6);
        // A hard link keeps the old bytes without copying them, and is never made over a name.
        if (::link(path.c_str(), aside.c_str()) == 0) return aside;
        if (errno == EEXIST) continue;
        if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP) {
            error = std::strerror(errno);
            return {};
        }
        break;  // no links here: a copy
    }
    std::string aside;
    const int fd = SafeFile::CreateUnique(AsidePrefix(path), "", aside);
    if (fd < 0) {
        error = std::strerror(errno);
        return {};
    }
    const bool ok = CopyInto(path, fd);
    const int err = errno;
    if (::close(fd) != 0 || !ok) {
        error = std::strerror(ok ? errno : err);
        ::unlink(aside.c_str());
        return {};
    }
    return aside;
}

}  // namespace bb
