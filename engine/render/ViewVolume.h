#pragma once
#include <array>
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace bb {

class Camera;
struct RenderSettings;

// What a camera can show: its frustum from the near plane to the depth where
// the fog hides everything, or to its far plane when there is no fog or the
// far plane comes first. Whatever lies wholly outside it cannot be seen, so
// work done only to be seen (animating a crowd) may stop there.
class ViewVolume {
public:
    // For a picture of this aspect (width / height) drawn with this look.
    ViewVolume(const Camera& camera, float aspect, const RenderSettings& look);
    // The main camera's, drawn with the installed renderer's look (the
    // default look when nothing draws, as in a headless run); none without a camera.
    static std::optional<ViewVolume> OfMainCamera(float aspect);

    // The least and greatest world coordinate of the volume along an axis (0 x, 1 y, 2 z).
    glm::vec2 Extent(int axis) const;

private:
    std::array<glm::vec3, 8> corners_{};
};

}  // namespace bb
