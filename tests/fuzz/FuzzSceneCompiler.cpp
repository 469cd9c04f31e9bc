// The scene and template compiler on any text: it compiles, or it fails with
// one ContentError naming the file; templates come from the shipped content
// folder, so a scene may use the game's real ones.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/ContentError.h"
#include "engine/content/JsonReader.h"
#include "engine/core/runtime/Log.h"
#include "engine/scene/Blueprint.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The compiler's warnings would drown the fuzzer's own lines.
    bb::EngineLog().SetMinimumLevel(bb::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const nlohmann::json doc = bb::JsonReader::Parse(text, "scenes/Fuzz.json");
        std::vector<std::string> templates;
        const bb::Blueprint bp = bb::Blueprint::Compile(doc, "scenes/Fuzz.json", templates);
        (void)bp;
    } catch (const bb::ContentError&) {}
    return 0;
}
