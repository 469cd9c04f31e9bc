#include "engine/scene/AssetCache.h"

#include <filesystem>

#include "engine/core/Context.h"
#include "engine/scene/ContentError.h"
#include "engine/scene/ContentRoot.h"
#include "engine/scene/JsonReader.h"

namespace bb {

namespace fs = std::filesystem;

std::string AssetCache::FileOf(const std::string& path) {
    // An absolute path (tools, tests) is taken as it is.
    const std::string plain = !path.empty() && path.front() == '/' ? path : ContentRoot() + "/" + path;
    std::error_code ec;
    if (fs::is_regular_file(plain, ec)) return plain;
    return plain + ".json";
}

bool AssetCache::Exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(FileOf(path), ec);
}

nlohmann::json AssetCache::ReadJson(const std::string& file) { return JsonReader::ParseFile(file); }

std::string AssetCache::RootKey(const std::string& path) { return ContentRoot() + "\n" + path; }

AssetCache& Assets() { return Ctx().Statics<AssetCache>(); }

}  // namespace bb
