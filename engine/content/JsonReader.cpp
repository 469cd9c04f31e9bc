/*
 * Turns JSON text or files into a value tree, then turns single values of that tree into typed
 * engine values. ParseFile vets and loads a file and hands its text to Parse, which tries the
 * quick parser and falls back to the general one. The value readers share one shape: test the JSON
 * kind, test the range or size where one applies, then convert. A bad value ends in Fail, usually
 * quoted through Shown. The methods are static and share no state.
 */
#include "engine/content/JsonReader.h"

#include <sys/stat.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/content/JsonParser.h"
#include "engine/core/objects/Transform.h"
#include "engine/core/runtime/Trace.h"

namespace bb {

using json = nlohmann::json;

namespace {

// Scans for the deepest nesting outside strings. Linear and flat, so text of
// any depth is measured without recursion; the parser only sees what passes.
void CheckDepth(std::string_view text, const std::string& file) {
    int depth = 0;
    size_t line = 1;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Counted before the string test, so a line break inside a string still moves the reported
        // line on.
        if (c == '\n') ++line;
        if (inString) {
            // The character after a backslash is skipped, so the quote in \" does not end the
            // string and brackets after it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{') {
            // The 64th level passes, the 65th throws.
            if (++depth > JsonReader::kMaxDepth)
                throw ContentError(file + ": line " + std::to_string(line) + ": arrays and objects nest deeper than " +
                                   std::to_string(JsonReader::kMaxDepth) + " levels");
        } else if (c == ']' || c == '}') {
            // Stray closers can take the count below zero; the general parser rejects such text
            // afterwards.
            --depth;
        }
    }
}

// A bound as people write it: 1000000, not 1e+06.
std::string Bound(double v) {
    // The size test comes first so that the cast stays within long long. 1000000.0 prints as
    // 1000000, while 0.5 is not whole and goes on to ShortestNumber.
    if (std::fabs(v) < 1e15 && v == std::floor(v)) return std::to_string((long long)v);
    return ShortestNumber(v);
}

}  // namespace

json JsonReader::Parse(std::string_view text, const std::string& file) {
    // Nearly every file is plain, valid JSON: the quick parser takes it. Whatever it does
    // not take goes the long way, which measures the nesting and words the message.
    if (json quick; JsonParser::Parse(text, kMaxDepth, quick)) return quick;
    CheckDepth(text, file);
    try {
        // Text the quick parser merely declines can still succeed here: a leading byte order mark,
        // for one, is skipped.
        return json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // parse_error for bad text, out_of_range for a number beyond a double.
        throw ContentError(file + ": not valid JSON: " + e.what());
    }
}

json JsonReader::ParseFile(const std::string& file) {
    // Checked before opening: a FIFO or device under a content name would block or never end.
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) throw ContentError(file + ": the file is missing or cannot be read");
    if (!S_ISREG(st.st_mode)) throw ContentError(file + ": not a regular file");
    // Tested before the buffer is allocated. Exactly 64 MB still passes.
    if (uintmax_t(st.st_size) > kMaxFileBytes)
        throw ContentError(file + ": " + std::to_string(st.st_size) + " bytes is more than the " +
                           std::to_string(kMaxFileBytes >> 20) + " MB a content file may hold");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file + ": the file is missing or cannot be read");
    // Read whole into one buffer of the size stat gave (a generated level is megabytes); a file that
    // changed size since is read to its end all the same.
    std::string text(size_t(st.st_size), '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // If the file shrank since stat, the read came up short; the unread tail of zero bytes is cut
    // off here.
    text.resize(size_t(in.gcount()));
    // The stream is still good only when every byte asked for arrived, so more may follow. A short
    // read has set the fail bit and skips this.
    if (in) {
        std::stringstream rest;
        rest << in.rdbuf();
        text += rest.str();
    }
    return Parse(text, file);
}

// Never returns, and the readers rely on that: code after a failed check assumes the check held,
// and Rotation ends in this call without a return.
void JsonReader::Fail(const std::string& field, const std::string& problem) { throw FieldError(field, problem); }

// The replace handler swaps invalid UTF-8 for a substitute character, where the default handler
// would throw while a message is being built.
std::string JsonReader::Shown(const json& v) {
    // Nesting is bounded by kMaxDepth, so the dump's recursion is too.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() <= 40) return s;
    // 37 bytes plus three dots make 40. If byte 37 continues a character, the cut moves back to
    // that character's first byte and drops it whole.
    size_t cut = 37;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return s.substr(0, cut) + "...";
}

bool JsonReader::Bool(const json& v, const std::string& field) {
    if (!v.is_boolean()) Fail(field, "expected true or false, got " + Shown(v));
    return v.get<bool>();
}

float JsonReader::Float(const json& v, const std::string& field, double min, double max) {
    if (!v.is_number()) Fail(field, "expected a number, got " + Shown(v));
    const double d = v.get<double>();
    // Compared as a double, before narrowing: 1e39 is finite here but does not fit a float.
    if (!std::isfinite(d) || d < min || d > max) {
        // With the default bounds the caller set no range of its own, so the message leaves the
        // bounds out.
        if (min == -double(FLT_MAX) && max == double(FLT_MAX)) Fail(field, "number out of range: " + Shown(v));
        Fail(field, "expected a number from " + Bound(min) + " to " + Bound(max) + ", got " + Shown(v));
    }
    return float(d);
}

int64_t JsonReader::Integer(const json& v, const std::string& field, int64_t min, int64_t max) {
    // Goes by the number's kind, not its value: 5.0 and 1e3 are stored as floats and are refused.
    if (!v.is_number_integer()) Fail(field, "expected an integer, got " + Shown(v));
    // The parser keeps every non-negative integer unsigned, up to 2^64 - 1.
    bool outside;
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        // Signed bounds are converted only once known not to be negative. A min of -1 cast to
        // unsigned would become 2^64 - 1 and put nearly every value outside.
        outside = max < 0 || u > uint64_t(max) || (min > 0 && u < uint64_t(min));
    } else {
        const int64_t x = v.get<int64_t>();
        outside = x < min || x > max;
    }
    if (outside) {
        if (min == INT32_MIN && max == INT32_MAX) Fail(field, "integer out of the 32-bit range: " + Shown(v));
        Fail(field,
             "expected an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + Shown(v));
    }
    // An unsigned value fits int64_t by now, since it is at most max.
    return v.get<int64_t>();
}

std::string JsonReader::String(const json& v, const std::string& field) {
    if (!v.is_string()) Fail(field, "expected a string, got " + Shown(v));
    const std::string& s = v.get_ref<const std::string&>();
    // Measured through the reference, before any copy. The message gives the size instead of
    // quoting the text.
    if (s.size() > kMaxStringBytes)
        Fail(field, "a string of " + std::to_string(s.size()) + " bytes is longer than the " +
                        std::to_string(kMaxStringBytes) + " a field may hold");
    return s;
}

glm::vec4 JsonReader::Color(const json& v, const std::string& field) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        const bool hexDigits = s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (s.size() >= 7 && s[0] == '#' && (s.size() == 7 || s.size() == 9) && hexDigits) {
            glm::vec4 c{1.0f};
            // Pairs start at 1, 3, 5 and, with nine characters, 7. "#FF8000" gives 1, 128/255 and
            // 0, and alpha keeps its initial 1.
            for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
                c[int(i)] = float(std::stoi(s.substr(1 + 2 * i, 2), nullptr, 16)) / 255.0f;
            return c;
        }
        Fail(field, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Shown(v));
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        Fail(field, "expected a colour [r, g, b] or [r, g, b, a], got " + Shown(v));
    glm::vec4 c{1.0f};
    // The size test above keeps the index within the vec4. Channels may be any finite float, not
    // just 0 to 1.
    for (size_t i = 0; i < v.size(); ++i) c[int(i)] = Float(v[i], field);
    return c;
}

glm::quat JsonReader::Rotation(const json& v, const std::string& field) {
    if (v.is_array() && v.size() == 3) return QuatFromEuler(Vec<3>(v, field));
    if (v.is_array() && v.size() == 4) {
        const glm::vec4 q = Vec<4>(v, field);
        // The file order is x, y, z, w, but this constructor takes w first.
        const glm::quat out(q.w, q.x, q.y, q.z);
        // Neither a near-zero nor an infinite length can be normalized. Finite parts can still
        // overflow: 1e20 squared is beyond a float.
        if (!(glm::length(q) >= 1e-6f) || !std::isfinite(glm::length(q)))
            Fail(field, "a rotation quaternion cannot be zero");
        return glm::normalize(out);
    }
    Fail(field, "expected Euler angles [x, y, z] in degrees or a quaternion [x, y, z, w], got " + Shown(v));
}

uint32_t JsonReader::Mask(const json& v, const std::string& field) {
    if (v.is_number_integer()) {
        // Negative values down to the 32-bit minimum are taken as bit patterns, so -1 becomes
        // 0xFFFFFFFF, every layer.
        if (v.is_number_unsigned() ? v.get<uint64_t>() > 0xFFFFFFFFull
                                   : v.get<int64_t>() < std::numeric_limits<int32_t>::min())
            Fail(field, "a layer mask has 32 bits: " + Shown(v));
        return uint32_t(v.get<int64_t>());
    }
    if (!v.is_array()) Fail(field, "expected a layer mask (an integer or a list of layers 0 to 31), got " + Shown(v));
    uint32_t bits = 0;
    for (const json& layer : v) {
        if (!layer.is_number_integer() ||
            (layer.is_number_unsigned() ? layer.get<uint64_t>() > 31 : layer.get<int64_t>() < 0))
            Fail(field, "a layer is a number from 0 to 31, got " + Shown(layer));
        // [0, 3] gives 1 | 8 = 9. A repeated layer changes nothing, and an empty list gives 0.
        bits |= 1u << layer.get<int>();
    }
    return bits;
}

// A key whose value is JSON null is still found. The pointer aims into the object, so it must not
// outlive it.
const json* JsonReader::Find(const json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

void JsonReader::OnlyKeys(const json& object, std::initializer_list<std::string_view> keys, const std::string& prefix) {
    // Anything but an object passes silently; checking the kind is left to the caller.
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) Fail(prefix + it.key(), "unknown field");
}

}  // namespace bb
