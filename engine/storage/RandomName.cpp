/*
 * Builds a string of lowercase letters and digits by filling a buffer with kernel random bytes and
 * then mapping each byte to a character, with a mixed clock value standing in for whatever bytes
 * the kernel does not deliver at once.
 */
#include "engine/storage/RandomName.h"

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>

namespace bb {

std::string RandomName(size_t length) {
    static constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string bytes(length, '\0');
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::getrandom(bytes.data() + got, length - got, GRND_NONBLOCK);
        if (n <= 0) break;
        got += size_t(n);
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
    // sizeof counts the closing zero too, so one is taken off to leave 36: byte 37 gives index 1,
    // 'b'.
    for (char b : bytes) out += kAlphabet[static_cast<unsigned char>(b) % (sizeof kAlphabet - 1)];
    return out;
}

}  // namespace bb
