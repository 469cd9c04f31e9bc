#pragma once
#include <memory>
#include <string>

namespace bb {
class Input;
struct InputFrame;
}  // namespace bb

namespace bb::game {
class GameMechanicHandler;
}

namespace bb::app {

// Whether a bot of this name exists ("sine", "greedy").
bool KnownBot(const std::string& name);
// The input device of a bot: it presses start by itself and steers the
// player as a person would, by dragging or with the keys. Null for an unknown name.
// With shops, the bot visits the coin shop on the home screen before each
// run and buys (and so wears) the dearest outfit its coins pay for.
std::unique_ptr<Input> MakeBot(const std::string& name, bool shops = false);
// Steers the player toward targetX as a hand would, with the scheme the settings
// choose: a held key, or a drag that closes the gap over closeOverFrames frames.
void SteerToward(const game::GameMechanicHandler& player, float targetX, float closeOverFrames, InputFrame& out);

}  // namespace bb::app
