/*
 * Refuses a run whose trace or screenshot would overwrite something it needs. The check gathers
 * the paths to protect, compares each output that was asked for with them and with the content
 * folder, and last compares the two outputs with each other. It stops at the first clash and
 * describes it in error.
 */
#include "app/OutputPaths.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/files/ProfileLock.h"
#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/AnonymousUserStore.h"
#include "engine/storage/PrefsStore.h"

namespace bb::app {

namespace {

namespace fs = std::filesystem;

std::string Normal(const std::string& path) {
    std::error_code ec;
    // Resolves links in the part of the path that exists and keeps the rest, so a file not yet
    // made still gets a comparable name.
    fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
    if (ec) p = fs::absolute(path, ec);
    return p.lexically_normal().string();
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    // stat follows links, and inode numbers are unique only within a device, hence both fields. If
    // either file is missing, the names decide.
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return Normal(a) == Normal(b);
}

// Whether path is an existing file somewhere inside folder.
bool InsideFolder(const std::string& path, const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::exists(path, ec)) return false;
    const std::string file = Normal(path), root = Normal(folder);
    // The slash test keeps siblings apart: /a/content2/x begins with /a/content, but the next
    // character is 2.
    return file.size() > root.size() && file.compare(0, root.size(), root) == 0 && file[root.size()] == '/';
}

}  // namespace

bool OutputsClear(const AppOptions& o, const std::string& profile, const std::string& content, std::string& error) {
    std::vector<std::pair<std::string, std::string>> kept;  // what the run reads or keeps, and what it is
    if (!o.inputPath.empty()) kept.emplace_back(o.inputPath, "the --input script");
    // A scene value with neither a slash nor a .json ending is not treated as a path, so it
    // protects nothing.
    if (!o.scene.empty() && (o.scene.find('/') != std::string::npos || o.scene.ends_with(".json")))
        kept.emplace_back(o.scene, "the --scene file");
    if (!o.editScene.empty()) kept.emplace_back(o.editScene, "the --edit scene");
    for (const char* name : {PrefsStore::kFileName, sdk::AnonymousUserStore::kFileName, sdk::AnalyticsQueue::kFileName,
                             ProfileLock::kFileName})
        kept.emplace_back(profile + "/" + name, "a save file of the profile");
    // SQLite keeps files with these suffixes beside an open database.
    kept.emplace_back(profile + "/" + sdk::AnalyticsQueue::kFileName + "-wal", "a save file of the profile");
    kept.emplace_back(profile + "/" + sdk::AnalyticsQueue::kFileName + "-shm", "a save file of the profile");

    const std::pair<const char*, const std::string*> outputs[] = {{"--trace", &o.tracePath},
                                                                  {"--screenshot", &o.screenshotPath}};
    for (const auto& [option, path] : outputs) {
        if (path->empty()) continue;
        for (const auto& [file, what] : kept) {
            if (!SameFile(*path, file)) continue;
            error = std::string(option) + " '" + *path + "' is " + what + " ('" + file + "'); it would be overwritten";
            return false;
        }
        if (InsideFolder(*path, content)) {
            error = std::string(option) + " '" + *path + "' is a file of the content folder '" + content +
                    "'; it would be overwritten";
            return false;
        }
    }
    if (!o.tracePath.empty() && !o.screenshotPath.empty() && SameFile(o.tracePath, o.screenshotPath)) {
        error = "--trace and --screenshot name the same file '" + o.tracePath + "'";
        return false;
    }
    return true;
}

}  // namespace bb::app
