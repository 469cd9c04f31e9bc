#pragma once
#include <memory>

namespace bb {
class Input;
}

namespace bb::bench {

// A bot for the mixed crowd lane that plays to stay alive: it looks a few
// lane units ahead, keeps clear of every character larger than the player
// (with the reach of both bodies and a margin), and among the safe lanes
// takes the one nearest a character it can knock. It keeps the standing crowd
// sorted by lane position once, so a frame costs what lies ahead of the player.
std::unique_ptr<Input> MakeSurvivorBot();

}  // namespace bb::bench
