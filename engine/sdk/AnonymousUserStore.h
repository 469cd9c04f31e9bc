#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace bb::sdk {

// Where the backend keeps the player's anonymous identity: one small JSON
// file in the profile folder, {"version":1,"anonymousUserId":"..."}, written
// once through a temporary file, fsync and rename. The id is made the first
// time it is asked for and then read back on every later run.
class AnonymousUserStore {
public:
    static constexpr const char* kFileName = "backend-user.json";
    static constexpr size_t kIdLength = 28;

    // folder "" keeps the id in memory only. seed makes the ids reproducible.
    AnonymousUserStore(std::string folder, std::optional<uint64_t> seed);

    // The stored id, made and stored when there is none. A file that cannot
    // be read is moved aside (never deleted) and a new id is made; note says why.
    std::string LoadOrCreate(std::string& note);
    std::string FilePath() const;

private:
    std::string MakeId();
    bool Write(const std::string& id, std::string& note) const;

    std::string folder_;
    std::optional<uint64_t> seed_;
    std::string memoryId_;
};

}  // namespace bb::sdk
