/*
 * Reads a scene file into memory within a size limit, and writes one back either in place or under
 * a new name. Replace asks WhyNotWritable first, sends the text through a SafeFile, puts the old
 * permissions on the temporary and commits. WriteBeside leaves the given file alone and creates
 * another next to it. Read reports failure by throwing ContentError, while the two writers return
 * false or an empty path and fill in error.
 */
#include "engine/scene/SceneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/files/SafeFile.h"

namespace bb {

namespace {

std::string Errno() { return std::strerror(errno); }

// The file a path names, through any symbolic links; the path itself when it names nothing yet.
std::string Target(const std::string& file) {
    char buf[PATH_MAX];
    if (::realpath(file.c_str(), buf)) return buf;
    return file;
}

bool WriteAll(int fd, const std::string& text, std::string& error, const std::string& name) {
    size_t done = 0;
    // A write may take only part of the text or be interrupted by a signal, so the loop goes on
    // from done.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = "cannot write " + name + ": " + Errno();
            return false;
        }
        done += size_t(n);
    }
    // A full disk or device error may show only when the data is flushed, so fsync counts as part
    // of the write.
    if (::fsync(fd) != 0) {
        error = "cannot write " + name + ": " + Errno();
        return false;
    }
    return true;
}

// Opens a file that did not exist, for writing; never a link, never something already there.
int CreateNew(const std::string& path, mode_t mode) {
    // With O_EXCL a name already taken fails with EEXIST, which sends WriteBeside on to the next
    // name.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
}

}  // namespace

std::string SceneFile::Read(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) throw ContentError(file + ": the file is missing or cannot be read");
    if (!S_ISREG(st.st_mode)) throw ContentError(file + ": not a regular file");
    if (uintmax_t(st.st_size) > JsonReader::kMaxFileBytes)
        throw ContentError(file + ": " + std::to_string(st.st_size) + " bytes is more than the " +
                           std::to_string(JsonReader::kMaxFileBytes >> 20) + " MB a content file may hold");
    // O_NONBLOCK keeps open from waiting for a writer should a pipe have taken the file's place
    // since the stat.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw ContentError(file + ": cannot be read: " + Errno());
    std::string text;
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            throw ContentError(file + ": cannot be read: " + Errno());
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        // The file may have grown since the stat, so the limit is also held against what was
        // really read.
        if (text.size() > JsonReader::kMaxFileBytes) {
            ::close(fd);
            throw ContentError(file + ": more than the " + std::to_string(JsonReader::kMaxFileBytes >> 20) +
                               " MB a content file may hold");
        }
    }
    ::close(fd);
    return text;
}

std::string SceneFile::WhyNotWritable(const std::string& file) {
    const std::string target = Target(file);
    struct stat st {};
    // A file that does not exist yet counts as writable; other stat failures, such as a folder
    // that may not be searched, are reported.
    if (::stat(target.c_str(), &st) != 0) return errno == ENOENT ? "" : file + " cannot be read: " + Errno();
    if (!S_ISREG(st.st_mode)) return file + " is not a regular file";
    // The permission bits first: to root every file is writable, but an author who made it read-only meant it.
    if ((st.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) return file + " is read-only";
    return "";
}

bool SceneFile::Replace(const std::string& file, const std::string& text, std::string& error) {
    if (std::string why = WhyNotWritable(file); !why.empty()) {
        error = why + "; not written";
        return false;
    }
    // A linked scene is written through: the file it points at gets the edit, and the link stays.
    const std::string target = Target(file);
    // The old mode is taken now and set on the temporary before the commit, so the new content
    // appears under the file's name with its permissions already in place. A st_mode of 0100640
    // masked with 07777 gives 0640.
    struct stat st {};
    const bool existed = ::stat(target.c_str(), &st) == 0;
    SafeFile out;
    if (!out.Open(target) || !out.Write(text)) {
        error = out.Error();
        return false;
    }
    // The scene keeps its permissions.
    if (existed && !out.TemporaryPath().empty() && ::chmod(out.TemporaryPath().c_str(), st.st_mode & 07777) != 0) {
        error = "cannot set the permissions of " + out.TemporaryPath() + ": " + Errno();
        out.Abort();
        return false;
    }
    if (!out.Commit()) {
        error = out.Error();
        return false;
    }
    return true;
}

std::string SceneFile::WriteBeside(const std::string& file, const std::string& text, std::string& error) {
    std::filesystem::path path(file);
    const std::string stem = path.stem().string(), ext = path.extension().string();
    // For Level.json the last name tried is Level.edited-999.json.
    for (int n = 1; n < 1000; ++n) {
        std::string name = stem + ".edited";
        if (n > 1) name += std::string(1, '-') += std::to_string(n);
        name += ext;
        const std::string beside = (path.parent_path() / name).string();
        const int fd = CreateNew(beside, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            error = "cannot write " + beside + ": " + Errno();
            return "";
        }
        bool ok = WriteAll(fd, text, error, beside);
        // close can report a late write error too. An error from WriteAll is kept, as it came
        // first.
        if (::close(fd) != 0 && ok) ok = false, error = "cannot write " + beside + ": " + Errno();
        if (!ok) {
            ::unlink(beside.c_str());
            return "";
        }
        return beside;
    }
    error = "no free name beside " + file;
    return "";
}

}  // namespace bb
