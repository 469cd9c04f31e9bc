#pragma once

namespace bb::game {

// The final character as the player's punch sees it: launched with a force.
class LaunchableCharacter {
public:
    // Fires the launch effect, then goes limp with an impulse of (0, up, forward x force).
    virtual void Fly(float force) = 0;

protected:
    ~LaunchableCharacter() = default;
};

}  // namespace bb::game
