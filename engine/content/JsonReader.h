#pragma once
#include <cfloat>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/ContentError.h"

namespace bb {

// The one reader of authored JSON: scenes, templates, the build list, the
// settings record, animation controllers and input scripts all parse and read
// their values here, so every file has the same limits and every bad value
// the same message. Parsing throws ContentError naming the file; the value
// readers throw FieldError naming the field, and the caller, who knows the
// file and the object, turns that into a ContentError.
class JsonReader {
public:
    // Arrays and objects inside each other, counted from the document itself.
    // Deeper text is refused before anything that recurses sees it.
    static constexpr int kMaxDepth = 64;
    // The largest file read (a generated level of 10,000 characters is about 3 MB).
    static constexpr uintmax_t kMaxFileBytes = 64u << 20;
    // The longest string value a field takes: texts, names and paths are short,
    // and a label of megabytes would be laid out again and again.
    static constexpr size_t kMaxStringBytes = 10'000;

    // Parses text; throws ContentError "file: ..." for text that is not JSON,
    // nests too deep or holds a number beyond a double.
    static nlohmann::json Parse(std::string_view text, const std::string& file);
    // Reads and parses a file: it must be a regular file of at most kMaxFileBytes.
    static nlohmann::json ParseFile(const std::string& file);

    [[noreturn]] static void Fail(const std::string& field, const std::string& problem);
    // A value as it reads in a message: short, never throwing, valid UTF-8.
    static std::string Shown(const nlohmann::json& v);

    static bool Bool(const nlohmann::json& v, const std::string& field);
    // A finite number within [min, max] as a float.
    static float Float(const nlohmann::json& v, const std::string& field, double min = -double(FLT_MAX),
                       double max = double(FLT_MAX));
    // An integer within [min, max] (by default the 32-bit range).
    static int64_t Integer(const nlohmann::json& v, const std::string& field, int64_t min = INT32_MIN,
                           int64_t max = INT32_MAX);
    static int32_t Int(const nlohmann::json& v, const std::string& field) { return int32_t(Integer(v, field)); }
    static std::string String(const nlohmann::json& v, const std::string& field);
    template <int N>
    static glm::vec<N, float> Vec(const nlohmann::json& v, const std::string& field, double min = -double(FLT_MAX),
                                  double max = double(FLT_MAX)) {
        if (!v.is_array() || v.size() != size_t(N))
            Fail(field, "expected an array of " + std::to_string(N) + " numbers, got " + Shown(v));
        glm::vec<N, float> out;
        for (int i = 0; i < N; ++i) out[i] = Float(v[size_t(i)], field, min, max);
        return out;
    }
    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a].
    static glm::vec4 Color(const nlohmann::json& v, const std::string& field);
    // Euler degrees [x, y, z] or a quaternion [x, y, z, w].
    static glm::quat Rotation(const nlohmann::json& v, const std::string& field);
    // A 32-bit layer mask: its value or a list of layers 0 to 31.
    static uint32_t Mask(const nlohmann::json& v, const std::string& field);

    // The member key of an object, or null when it has none.
    static const nlohmann::json* Find(const nlohmann::json& object, std::string_view key);
    // Fails on a member whose key is not listed, naming it as field prefix + key.
    static void OnlyKeys(const nlohmann::json& object, std::initializer_list<std::string_view> keys,
                         const std::string& prefix = "");
};

}  // namespace bb
