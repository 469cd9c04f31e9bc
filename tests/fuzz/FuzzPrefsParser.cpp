// The preference store's file format: any bytes read to some keys (with the
// bad lines named), and what a clean read holds is written back to a text
// that reads clean to the very same keys and values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/PrefsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int32_t> values;
    std::string error;
    const bool clean = bb::PrefsStore::Parse(text, values, error);
    if (clean != error.empty()) {
        std::fprintf(stderr, "a read is clean exactly when it names no error: %d, '%s'\n", int(clean), error.c_str());
        std::abort();
    }
    // Whatever was read, good lines of a bad file included, is written and read back unchanged.
    std::map<std::string, int32_t> again;
    if (!bb::PrefsStore::Parse(bb::PrefsStore::Format(values), again, error) || again != values) {
        std::fprintf(stderr, "the store's own text does not read back: %s\n", error.c_str());
        std::abort();
    }
    return 0;
}
