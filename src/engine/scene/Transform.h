// Position, rotation and scale of a game object, and its place in the hierarchy.
//
// Every game object has exactly one Transform, its first component. Local values are relative to
// the parent; world values are derived and cached (a change marks the subtree for recomputation).
// Children are kept in order; SetParent appends. Euler angles are in degrees (see Math.h).
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane {

enum class Space { World, Self };

class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    // World placement.
    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    /// World rotation as Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const { return Math::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Math::Euler(degrees)); }
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    /// Product of the scales up the hierarchy (exact for unrotated or uniformly scaled parents).
    Vec3 LossyScale() const;

    // Local placement.
    const Vec3& LocalPosition() const { return localPosition; }
    void SetLocalPosition(const Vec3& position);
    const Quat& LocalRotation() const { return localRotation; }
    void SetLocalRotation(const Quat& rotation);
    Vec3 LocalEulerAngles() const { return Math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Math::Euler(degrees)); }
    const Vec3& LocalScale() const { return localScale; }
    void SetLocalScale(const Vec3& scale);

    // Directions of the local axes in world space.
    Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
    Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
    Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

    // Conversions between local and world space.
    const Mat4& LocalToWorldMatrix() const;
    /// The inverse of LocalToWorldMatrix(), kept until the placement changes.
    const Mat4& WorldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& point) const;
    Vec3 InverseTransformPoint(const Vec3& point) const;
    /// Rotates a direction (no scale).
    Vec3 TransformDirection(const Vec3& direction) const { return Rotation() * direction; }
    Vec3 InverseTransformDirection(const Vec3& direction) const { return glm::inverse(Rotation()) * direction; }
    /// Rotates and scales a vector (no translation).
    Vec3 TransformVector(const Vec3& vector) const;

    // Movement.
    void Translate(const Vec3& translation, Space relativeTo = Space::Self);
    /// Rotates by Euler angles in degrees, about the local axes (Self) or the world axes.
    void Rotate(const Vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const Vec3& axis, float degrees, Space relativeTo = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    /// Turns so that Forward() points at the target, with Up() toward worldUp.
    void LookAt(const Vec3& target, const Vec3& worldUp = Vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return parent; }
    /// Moves this object under `newParent` (null: to the root), appended as the last child.
    /// With worldPositionStays the world placement is kept, else the local values are.
    /// A parent inside this object's own subtree is refused (logged).
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children.size()); }
    /// The child at an index in [0, ChildCount()).
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    /// The direct child with this name, or a path "a/b" of names; null when there is none.
    Transform* Find(std::string_view path) const;
    /// The top of this hierarchy.
    Transform& Root();
    bool IsChildOf(const Transform& other) const;

    /// Set whenever the world placement changes; cleared by whoever consumes it (physics).
    bool HasChanged() const { return hasChanged; }
    void ClearHasChanged() { hasChanged = false; }
    /// Appends this transform to `list` each time HasChanged() goes from clear to set (null: to
    /// no list), so that its consumer need not look at every transform it watches. The list's
    /// owner sets null again before the list goes away; entries may outlive their transforms.
    void ReportChangesTo(std::vector<Transform*>* list) { changeList = list; }

private:
    friend class GameObject;
    friend class World;
    void MarkDirty();
    void Recompute() const;

    Vec3 localPosition{0.0f};
    Quat localRotation{1, 0, 0, 0};
    Vec3 localScale{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    std::vector<Transform*>* changeList = nullptr;
    mutable Mat4 localToWorld{1.0f};
    mutable Quat worldRotation{1, 0, 0, 0};
    mutable Mat4 worldToLocal{1.0f};  // valid unless inverseStale
    mutable bool dirty = true;
    mutable bool inverseStale = true;
    bool hasChanged = true;
};

}  // namespace starlane
