/*
 * Finds the content folder once, on first use, and keeps it in one process-wide record.
 * ContentRoot runs the search unless SetContentRoot came first; a later SetContentRoot replaces
 * the result, and is taken as found without a look at the disk.
 */
#include "engine/content/ContentRoot.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace bb {

namespace {
namespace fs = std::filesystem;

struct Found {
    std::string root;
    bool found = false;
    bool set = false;
};

Found& State() {
    static Found found;
    return found;
}

bool HoldsBuildList(const fs::path& folder) {
    std::error_code ec;
    // The error_code form makes an unreadable or missing folder a plain no instead of an
    // exception.
    return fs::is_regular_file(folder / "build.json", ec);
}

std::string Normal(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p.lexically_normal() : c).string();
}
}  // namespace

std::string FindContentRoot(const std::string& exeDir) {
    // Returned as given, without looking for build.json; an empty value counts as unset.
    if (const char* env = std::getenv("BIGBUMP_CONTENT"); env && *env) return env;
    if (exeDir.empty()) return {};
    const fs::path dir(exeDir);
    if (HoldsBuildList(dir / "content")) return Normal(dir / "content");
    if (HoldsBuildList(dir / ".." / "share" / "bigbump" / "content"))
        return Normal(dir / ".." / "share" / "bigbump" / "content");
    std::error_code ec;
    // Resolves ".." and links first, because parent_path only cuts text: the parent of "/a/b/.."
    // would be "/a/b".
    fs::path up = fs::weakly_canonical(dir, ec);
    if (ec) up = dir;
    for (;;) {
        if (HoldsBuildList(up / "content")) return (up / "content").string();
        if (!up.has_parent_path() || up.parent_path() == up) break;
        up = up.parent_path();
    }
    return {};
}

std::string ExecutableFolder() {
#ifdef __EMSCRIPTEN__
    return "/";
#else
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    return exe.parent_path().string();
#endif
}

const std::string& ContentRoot() {
    Found& s = State();
    if (!s.set) {
        s.set = true;
        const std::string exeDir = ExecutableFolder();
        s.root = FindContentRoot(exeDir);
        s.found = !s.root.empty();
        if (!s.found) s.root = "content";
    }
    return s.root;
}

void SetContentRoot(std::string folder) {
    Found& s = State();
    s.set = true;
    s.root = std::move(folder);
    s.found = true;
}

bool ContentRootFound() {
    // Makes sure the search has run, or found would still be its initial false.
    ContentRoot();
    return State().found;
}

}  // namespace bb
