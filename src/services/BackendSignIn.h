#pragma once
#include "engine/core/objects/Component.h"
#include "engine/core/runtime/Routine.h"

namespace bb::game {

// Signs the player in to the backend anonymously, two seconds after start,
// and logs how it went. Nothing of the user is kept; a failure is logged
// and the game goes on unsigned.
class BackendSignIn : public Component {
public:
    void OnStart() override;

private:
    Routine SignIn();
};

}  // namespace bb::game
