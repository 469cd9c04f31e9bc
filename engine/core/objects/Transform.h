#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace bb {

class SceneObject;

// Placement of a scene object relative to its parent. World values are
// computed from the parent chain on demand; setting a world value solves for
// the local one. Every change is reported to the world so that systems such as
// physics push only what moved.
class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    // Stores a rotation that a batch of QuatBatch.h or SetLocalRotation has already
    // normalised, as it is: for code that normalises many rotations at once.
    // Inline, in SceneObject.h where the object can be asked whether anyone
    // follows its motion: a crowd's joints are written thousands of times a frame.
    inline void SetNormalizedLocalRotation(const glm::quat& unit);
    void SetLocalScale(const glm::vec3& s);
    // Local rotation as Euler angles in degrees (x, then y, then z; applied z-x-y like most editors).
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    // Matrix from this object's local space to its parent's.
    glm::mat4 LocalMatrix() const;
    // Matrix from this object's local space to world space.
    glm::mat4 WorldMatrix() const;

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    // World scale, ignoring any skew from rotated parents.
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);

    // World directions of the local axes: +z forward, +x right, +y up.
    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;

    glm::vec3 TransformPoint(const glm::vec3& local) const;
    // A point through a matrix, as every world position here is worked out:
    // for code that keeps a parent's matrix (or its inverse) for many children
    // and must give the same bits as Position and SetPosition.
    static glm::vec3 PointThrough(const glm::mat4& m, const glm::vec3& p) { return glm::vec3(m * glm::vec4(p, 1.0f)); }
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    SceneObject& Object() const { return *owner_; }

private:
    void Changed();

    SceneObject* owner_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
};

// Quaternion from Euler angles in degrees, applied z, then x, then y.
glm::quat QuatFromEuler(const glm::vec3& degrees);
// Euler angles in degrees (each in [0, 360)) of a quaternion, the inverse of QuatFromEuler.
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace bb
