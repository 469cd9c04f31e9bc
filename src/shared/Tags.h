#pragma once

// The tags the code finds objects by. Scenes and templates carry the same
// strings; a tag the code relies on is written here and nowhere else.
namespace bb::game::tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kInputManager = "InputManager";
inline constexpr const char* kCamFollower = "CamFollower";
inline constexpr const char* kFinalSmallNPC = "FinalSmallNPC";
inline constexpr const char* kRagdollIgnore = "RagdollIgnore";
inline constexpr const char* kProgressSlider = "ProgressSlider";
inline constexpr const char* kEndLevelPoint = "EndLevelPoint";
inline constexpr const char* kScreenFX = "ScreenFX";
inline constexpr const char* kDesignCamera = "Design_Camera";

}  // namespace bb::game::tags
