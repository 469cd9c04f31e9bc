/*
 * Holds a profile folder through a non-blocking flock on a file inside it, and clears out
 * temporaries left there. The descriptor in fd_ is the lock: Acquire stores it only on success and
 * Release closes it. RemoveLeftTemporaries checks no lock itself, so call it only while holding
 * one, or it could delete a file another process is still writing.
 */
#include "engine/files/ProfileLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace bb {

ProfileLock::Result ProfileLock::Acquire(const std::string& folder, std::string& why) {
    // flock treats two opens of one file as rivals even within a process, so a lock still held
    // here would make a repeated Acquire report InUse.
    Release();
    why.clear();
    const std::string path = folder + "/" + kFileName;
    // No link followed, no FIFO waited on: whatever sits under the name, the open never blocks.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = "cannot make the lock file '" + path + "': " + std::strerror(errno);
        return Result::Unlocked;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved because close may change errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            why = "another bigbump is playing on the profile '" + folder + "'";
            return Result::InUse;
        }
        why = "cannot lock '" + path + "': " + std::strerror(err);
        return Result::Unlocked;
    }
    fd_ = fd;
    return Result::Held;
}

void ProfileLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing drops the lock
    fd_ = -1;
}

int ProfileLock::RemoveLeftTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        // ".prefs.txt.tmp-abc": only the names the profile's writers make.
        if (name.size() < 2 || name[0] != '.' || name.find(".tmp-") == std::string_view::npos) continue;
        // Some file systems report no type; unlinkat without flags still refuses a folder.
        if (e->d_type != DT_REG && e->d_type != DT_UNKNOWN) continue;
        if (::unlinkat(::dirfd(dir), e->d_name, 0) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

}  // namespace bb
