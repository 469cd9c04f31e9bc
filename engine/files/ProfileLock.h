#pragma once
#include <string>

namespace bb {

// One game at a time on a profile: an exclusive lock on the file "lock" in the
// profile folder, held for as long as the object lives. The lock belongs to the
// open file, so the system drops it whenever the process ends, a kill or a crash
// included: a lock file left behind never blocks the next start.
class ProfileLock {
public:
    // Name of the lock file inside the profile folder.
    static constexpr const char* kFileName = "lock";

    enum class Result {
        Held,      // this process holds the profile
        InUse,     // another process holds it
        Unlocked,  // the folder cannot hold a lock file (read-only, missing): nothing can be saved there either
    };

    ProfileLock() = default;
    ProfileLock(const ProfileLock&) = delete;
    ProfileLock& operator=(const ProfileLock&) = delete;
    ~ProfileLock() { Release(); }

    // Takes the lock of folder without waiting; why says what happened when it is not Held.
    Result Acquire(const std::string& folder, std::string& why);
    void Release();
    bool Held() const { return fd_ >= 0; }

    // Temporaries a writer killed mid-write left in folder; removed once the lock is held.
    static int RemoveLeftTemporaries(const std::string& folder);

private:
    int fd_ = -1;
};

}  // namespace bb
