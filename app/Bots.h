#pragma once
#include <memory>
#include <string>

namespace bb {
class Input;
}

namespace bb::app {

// Whether a bot of this name exists ("sine", "greedy").
bool KnownBot(const std::string& name);
// The input device of a bot: it presses start by itself and steers the
// player as a person would, by dragging or with the keys. Null for an unknown name.
std::unique_ptr<Input> MakeBot(const std::string& name);

}  // namespace bb::app
