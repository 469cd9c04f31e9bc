#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/reflection/TypeId.h"

namespace bb {

// Assets by content path ("GameSOs/Game Settings", "templates/Crowd NPC"),
// each loaded once per engine context and shared by everyone who asks. The
// cache keys on the content root too, so pointing the root elsewhere reloads.
class AssetCache {
public:
    // The file of a content path: the path itself when such a file exists
    // (fonts, sounds), otherwise the path with ".json". Absolute paths stay as they are.
    static std::string FileOf(const std::string& path);
    // Whether a content path names an existing file.
    static bool Exists(const std::string& path);
    // Reads and parses a JSON file, or throws ContentError naming it.
    static nlohmann::json ReadJson(const std::string& file);

    // The asset at path as made by parse from its JSON document; parse may
    // throw ContentError. A failed load is not kept, so the next ask retries.
    template <class T>
    std::shared_ptr<const T> Json(const std::string& path,
                                  const std::function<T(const nlohmann::json&, const std::string& file)>& parse) {
        return Get<T>(path, [&](const std::string& file) { return parse(ReadJson(file), file); });
    }
    // The asset at path as made by load from its file name (binary assets).
    template <class T>
    std::shared_ptr<const T> File(const std::string& path, const std::function<T(const std::string& file)>& load) {
        return Get<T>(path, load);
    }
    // Adds an asset made elsewhere (tests, generated content).
    template <class T>
    void Put(const std::string& path, std::shared_ptr<const T> asset) {
        entries_[KeyOf<T>(path)] = std::move(asset);
        ++version_;
    }
    // Whether an asset of type T at path is loaded.
    template <class T>
    bool Holds(const std::string& path) const {
        return entries_.count(KeyOf<T>(path)) > 0;
    }
    // Drops every asset; those still in use stay alive with their users.
    void Clear() {
        entries_.clear();
        ++version_;
    }
    // Grows with every change to what the cache holds: while it stays the
    // same, an asset found earlier is still the one an ask would return.
    uint64_t Version() const { return version_; }

private:
    using Key = std::pair<TypeId, std::string>;
    template <class T>
    static Key KeyOf(const std::string& path);
    template <class T, class Load>
    std::shared_ptr<const T> Get(const std::string& path, const Load& load) {
        const Key key = KeyOf<T>(path);
        if (auto it = entries_.find(key); it != entries_.end()) return std::static_pointer_cast<const T>(it->second);
        auto made = std::make_shared<const T>(load(FileOf(path)));
        entries_[key] = made;
        ++version_;
        return made;
    }
    static std::string RootKey(const std::string& path);

    std::map<Key, std::shared_ptr<const void>> entries_;
    uint64_t version_ = 0;
};

template <class T>
AssetCache::Key AssetCache::KeyOf(const std::string& path) {
    return {TypeIdOf<T>(), RootKey(path)};
}

// The asset cache of the current engine context.
AssetCache& Assets();

}  // namespace bb
