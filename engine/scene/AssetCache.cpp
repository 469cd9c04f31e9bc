#include "engine/scene/AssetCache.h"

#include <filesystem>

#include "engine/content/ContentError.h"
#include "engine/content/ContentRoot.h"
#include "engine/content/JsonReader.h"
#include "engine/core/runtime/Context.h"

namespace bb {

namespace fs = std::filesystem;

namespace {
// An absolute path (tools, tests) is taken as it is.
std::string Plain(const std::string& path) {
    return !path.empty() && path.front() == '/' ? path : ContentRoot() + "/" + path;
}
}  // namespace

std::string AssetCache::FileOf(const std::string& path) {
    std::string plain = Plain(path);
    std::error_code ec;
    if (fs::is_regular_file(plain, ec)) return plain;
    return plain + ".json";
}

bool AssetCache::Exists(const std::string& path) {
    if (path.empty()) return false;
    // The file FileOf names, without looking at a plain file twice.
    const std::string plain = Plain(path);
    std::error_code ec;
    return fs::is_regular_file(plain, ec) || fs::is_regular_file(plain + ".json", ec);
}

nlohmann::json AssetCache::ReadJson(const std::string& file) { return JsonReader::ParseFile(file); }

std::string AssetCache::RootKey(const std::string& path) { return ContentRoot() + "\n" + path; }

AssetCache& Assets() { return Ctx().Statics<AssetCache>(); }

}  // namespace bb
