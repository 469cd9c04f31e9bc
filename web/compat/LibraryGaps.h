#pragma once
// What the web build's C++ library (libc++ 14) lacks of C++20 and the game uses: floating-point
// to_chars and from_chars, bit_cast and make_unique_for_overwrite. The web build includes this
// ahead of every source file; the desktop builds never see it.
//
// to_chars writes the shortest text that reads back as the same value, and picks the plain or the
// exponent form by length as the standard says, so the numbers in traces and saved files are the
// same characters on the web as on the desktop. from_chars reads correctly rounded, like the
// desktop's library.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>
#include <type_traits>

#include <fast_float/fast_float.h>

namespace bb_web {

// The shortest decimal digits of v (no sign, no point) and the exponent of the first digit.
template <class T>
inline int ShortestDigits(T v, char* digits, int& exponent) {
    constexpr int kMax = std::is_same_v<T, float> ? 9 : 17;
    char buf[48];
    for (int p = 1; p <= kMax; ++p) {
        std::snprintf(buf, sizeof buf, "%.*e", p - 1, double(v));
        const T back = std::is_same_v<T, float> ? T(std::strtof(buf, nullptr)) : T(std::strtod(buf, nullptr));
        if (back == v || p == kMax) {
            int n = 0;
            const char* c = buf;
            for (; *c && *c != 'e'; ++c)
                if (*c >= '0' && *c <= '9') digits[n++] = *c;
            exponent = std::atoi(c + 1);
            while (n > 1 && digits[n - 1] == '0') --n;
            return n;
        }
    }
    return 0;
}

template <class T>
inline std::to_chars_result ShortestToChars(char* first, char* last, T v) {
    char out[64];
    int len = 0;
    if (std::isnan(v)) {
        len = std::snprintf(out, sizeof out, "%s", std::signbit(v) ? "-nan" : "nan");
    } else if (std::isinf(v)) {
        len = std::snprintf(out, sizeof out, "%s", v < 0 ? "-inf" : "inf");
    } else if (v == 0) {
        len = std::snprintf(out, sizeof out, "%s", std::signbit(v) ? "-0" : "0");
    } else {
        char digits[24];
        int e = 0;
        const int n = ShortestDigits(std::fabs(v), digits, e);
        const char* sign = v < 0 ? "-" : "";
        // The exponent form: d[.ddd]e+XX, at least two exponent digits.
        char sci[64];
        int s = std::snprintf(sci, sizeof sci, "%s%c", sign, digits[0]);
        if (n > 1) s += std::snprintf(sci + s, sizeof sci - size_t(s), ".%.*s", n - 1, digits + 1);
        s += std::snprintf(sci + s, sizeof sci - size_t(s), "e%c%02d", e < 0 ? '-' : '+', std::abs(e));
        // The plain form.
        char fix[400];
        int f = std::snprintf(fix, sizeof fix, "%s", sign);
        if (e >= n - 1) {
            f += std::snprintf(fix + f, sizeof fix - size_t(f), "%.*s", n, digits);
            for (int z = 0; z < e - (n - 1); ++z) fix[f++] = '0';
        } else if (e >= 0) {
            f += std::snprintf(fix + f, sizeof fix - size_t(f), "%.*s.%.*s", e + 1, digits, n - e - 1, digits + e + 1);
        } else {
            fix[f++] = '0';
            fix[f++] = '.';
            for (int z = 0; z < -e - 1; ++z) fix[f++] = '0';
            f += std::snprintf(fix + f, sizeof fix - size_t(f), "%.*s", n, digits);
        }
        // The shorter; the plain one when they are as long.
        const bool plain = f <= s;
        len = plain ? f : s;
        std::memcpy(out, plain ? fix : sci, size_t(len));
    }
    if (last - first < len) return {last, std::errc::value_too_large};
    std::memcpy(first, out, size_t(len));
    return {first + len, std::errc()};
}

template <class T>
inline std::from_chars_result FloatFromChars(const char* first, const char* last, T& value, std::chars_format fmt) {
    fast_float::chars_format f = fast_float::chars_format::general;
    if (fmt == std::chars_format::scientific) f = fast_float::chars_format::scientific;
    if (fmt == std::chars_format::fixed) f = fast_float::chars_format::fixed;
    T v{};
    const auto r = fast_float::from_chars(first, last, v, f);
    if (r.ec != std::errc()) return {r.ptr, r.ec};
    // As the desktop's library: a value out of range is an error, and the value is left alone.
    if (std::isinf(v) && !std::isinf(std::numeric_limits<T>::max())) return {r.ptr, std::errc::result_out_of_range};
    if (std::isinf(v)) {
        const char* p = first + (*first == '-' || *first == '+');
        if (*p != 'i' && *p != 'I') return {r.ptr, std::errc::result_out_of_range};
    }
    value = v;
    return {r.ptr, r.ec};
}

}  // namespace bb_web

namespace std {

inline to_chars_result to_chars(char* first, char* last, float v) { return bb_web::ShortestToChars(first, last, v); }
inline to_chars_result to_chars(char* first, char* last, double v) { return bb_web::ShortestToChars(first, last, v); }
inline from_chars_result from_chars(const char* first, const char* last, float& v,
                                    chars_format fmt = chars_format::general) {
    return bb_web::FloatFromChars(first, last, v, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v,
                                    chars_format fmt = chars_format::general) {
    return bb_web::FloatFromChars(first, last, v, fmt);
}

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

template <class T>
requires(!is_array_v<T>) unique_ptr<T> make_unique_for_overwrite() { return unique_ptr<T>(new T); }
template <class T>
requires(is_unbounded_array_v<T>) unique_ptr<T> make_unique_for_overwrite(size_t n) {
    return unique_ptr<T>(new remove_extent_t<T>[n]);
}

}  // namespace std
