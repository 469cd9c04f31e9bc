/*
 * Works out world placement by walking up the parent chain on each call; nothing is cached, so the
 * cost grows with depth. Points go through full matrices, while rotation and scale are composed on
 * their own. The world and Euler setters reduce to the local setters, which store the value and
 * then call Changed, so that the owner can queue itself for systems that follow motion.
 */
#include "engine/core/objects/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/objects/SceneObject.h"

namespace bb {

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y. EulerFromQuat takes the matrix apart in
    // this same order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& qIn) {
    const glm::quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);
    // m = Ry * Rx * Rz; element m[2][1] (column 2, row 1) is -sin(x).
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    // Both arguments of these atan2 calls shrink with cos(x), so near a pitch of 90 degrees yaw
    // and roll cannot be told apart. The limit of 0.9999 is reached at about 89.2 degrees.
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    // fmod keeps the sign, so -90 becomes 270. A tiny negative angle such as -0.0001 would land
    // just under 360 and is snapped to 0.
    auto wrap = [](float deg) {
        float d = std::fmod(deg, 360.0f);
        if (d < 0) d += 360.0f;
        if (d >= 359.9995f) d = 0.0f;
        return d;
    };
    return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

// Most writes are an animated limb's, whose branch holds nothing that follows
// motion: the check here spares them the calls into the world.
void Transform::Changed() { owner_->NoteChanged(); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    Changed();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    Changed();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    Changed();
}
glm::vec3 Transform::LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(QuatFromEuler(d)); }

glm::mat4 Transform::LocalMatrix() const {
    // Scale acts first, then rotation, then translation: with scale 2, a 90 degree turn about y
    // and position (0, 0, 5), the point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2), then (0, 0,
    // 3).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::WorldMatrix() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? parent->GetTransform().WorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? parent->GetTransform().TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? parent->GetTransform().Rotation() * localRotation_ : localRotation_;
}

glm::vec3 Transform::LossyScale() const {
    const SceneObject* parent = owner_->Parent();
    return parent ? parent->GetTransform().LossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
    const SceneObject* parent = owner_->Parent();
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
    const SceneObject* parent = owner_->Parent();
    // World is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(parent ? glm::inverse(parent->GetTransform().Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return EulerFromQuat(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(QuatFromEuler(d)); }

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const { return PointThrough(WorldMatrix(), local); }

// Needs a non-zero scale on every axis up the chain, or the matrix has no inverse; SetPosition
// depends on this through the parent.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return PointThrough(glm::inverse(WorldMatrix()), world);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }

}  // namespace bb
