// The input timeline's parser on any text: a script, or one InputScriptError
// naming the source, the event and the field.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/input/ScriptedInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        const bb::ScriptedInput script =
            bb::ScriptedInput::FromText(std::string(reinterpret_cast<const char*>(data), size), "fuzz-input.json");
        (void)script;
    } catch (const bb::InputScriptError&) {}
    return 0;
}
