/*
 * Holds the content folder in one string, chosen on first use and replaced by the setter.
 */
#include "engine/scene/ContentRoot.h"

#include <cstdlib>

namespace bb {

namespace {
std::string& Root() {
    static std::string root = [] {
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("BIGBUMP_CONTENT"); env && *env) return std::string(env);
        return std::string(BIGBUMP_SOURCE_DIR) + "/content";
    }();
    return root;
}
}  // namespace

const std::string& ContentRoot() { return Root(); }
void SetContentRoot(std::string folder) { Root() = std::move(folder); }

}  // namespace bb
