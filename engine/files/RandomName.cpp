#include "engine/files/RandomName.h"

#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>

namespace bb {

std::string RandomName(size_t length) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string bytes(length, '\0');
    size_t got = 0;
    // getentropy, not getrandom: the browser's C library has only this one (256 bytes a call).
    while (got < length) {
        const size_t n = std::min<size_t>(length - got, 256);
        if (::getentropy(bytes.data() + got, n) != 0) break;
        got += n;
    }
    if (got < length) {
        // No entropy yet (early boot): the clock, the process and a counter still differ per call.
        static std::atomic<uint64_t> counter{0};
        uint64_t x = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     (uint64_t(::getpid()) << 32) ^ (counter.fetch_add(1) * 0x9e3779b97f4a7c15ull);
        for (size_t i = got; i < length; ++i) {
            x ^= x >> 33;
            x *= 0xff51afd7ed558ccdull;
            x ^= x >> 29;
            bytes[i] = char(x);
        }
    }
    std::string out;
    out.reserve(length);
    for (char b : bytes) out += kAlphabet[static_cast<unsigned char>(b) % (sizeof kAlphabet - 1)];
    return out;
}

}  // namespace bb
