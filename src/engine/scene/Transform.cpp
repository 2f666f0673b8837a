/*
 * Keeps each placement as local position, rotation and scale, and derives world values from them
 * on demand. Setters write the local values and call MarkDirty, which flags the subtree; the next
 * world read goes through Recompute, which refreshes the parents first. World-space setters
 * convert through the parent, so the local values remain the single source. A dirty transform has
 * only dirty descendants, and both marking and recomputing rely on that to stop early. SetParent
 * relinks the tree and can keep the world placement across the move.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace starlane {

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition(other.localPosition),
      localRotation(other.localRotation),
      localScale(other.localScale) {}

namespace {

// a * b with glm's own arithmetic, each column summed as ((a0 b0 + a1 b1) + a2 b2) + a3 b3, four
// lanes at a time where the machine has them: the same bits as glm's operator*, which the
// compiler leaves mostly scalar. Matrices are recomputed for every body at every physics step.
Mat4 Multiply(const Mat4& a, const Mat4& b) {
#if defined(__SSE2__)
    const __m128 a0 = _mm_loadu_ps(&a[0][0]);
    const __m128 a1 = _mm_loadu_ps(&a[1][0]);
    const __m128 a2 = _mm_loadu_ps(&a[2][0]);
    const __m128 a3 = _mm_loadu_ps(&a[3][0]);
    Mat4 result;
    for (int c = 0; c < 4; ++c) {
        // Column c of the product is a's four columns weighted by the entries of b's column c. The
        // additions stay in this order because float addition is not associative, and another
        // grouping could change the last bits.
        __m128 sum = _mm_mul_ps(a0, _mm_set1_ps(b[c][0]));
        sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_set1_ps(b[c][1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(b[c][2])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(b[c][3])));
        _mm_storeu_ps(&result[c][0], sum);
    }
    return result;
#else
    return a * b;
#endif
}

}  // namespace

// A transform enters the change list once until its consumer clears hasChanged; a new one starts
// with the flag set, so it is first reported after a clear. transformChanges counts calls, even
// those that stop at an already dirty transform.
void Transform::MarkDirty() {
    if (!hasChanged && changeList) changeList->push_back(this);
    hasChanged = true;
    ++GetWorld().transformChanges;
    if (dirty) return;  // then every descendant is dirty already
    dirty = true;
    for (Transform* child : children) child->MarkDirty();
}

void Transform::Recompute() const {
    if (!dirty) return;
    // Scale applies first, then rotation, then translation: with scale 2, no rotation and position
    // (1, 0, 0), the local point (1, 0, 0) ends at (3, 0, 0) in the parent's space.
    const Mat4 local = Multiply(Multiply(glm::translate(Mat4(1.0f), localPosition), glm::mat4_cast(localRotation)),
                                glm::scale(Mat4(1.0f), localScale));
    if (parent) {
        parent->Recompute();
        localToWorld = Multiply(parent->localToWorld, local);
        worldRotation = glm::normalize(parent->worldRotation * localRotation);
    } else {
        localToWorld = local;
        worldRotation = localRotation;
    }
    dirty = false;
    inverseStale = true;
}

const Mat4& Transform::LocalToWorldMatrix() const {
    Recompute();
    return localToWorld;
}

const Mat4& Transform::WorldToLocalMatrix() const {
    Recompute();
    // Children placed in world space ask for it at every move (physics writing back a body under
    // a parent that stays put), so it is worked out once per placement.
    if (inverseStale) {
        worldToLocal = glm::inverse(localToWorld);
        inverseStale = false;
    }
    return worldToLocal;
}

Vec3 Transform::Position() const {
    Recompute();
    return Vec3(localToWorld[3]);
}

void Transform::SetPosition(const Vec3& position) {
    // The parent's inverse matrix turns the world point into local coordinates, so the parent's
    // scale counts: under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as 2.
    localPosition = parent ? parent->InverseTransformPoint(position) : position;
    MarkDirty();
}

Quat Transform::Rotation() const {
    Recompute();
    return worldRotation;
}

void Transform::SetRotation(const Quat& rotation) {
    // Solves parent * local = rotation for local, hence the inverse on the left; quaternion
    // products do not commute.
    localRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const {
    Vec3 scale = localScale;
    for (const Transform* at = parent; at; at = at->parent) scale *= at->localScale;
    return scale;
}

void Transform::SetLocalPosition(const Vec3& position) {
    localPosition = position;
    MarkDirty();
}

void Transform::SetLocalRotation(const Quat& rotation) {
    localRotation = glm::normalize(rotation);
    MarkDirty();
}

void Transform::SetLocalScale(const Vec3& scale) {
    localScale = scale;
    MarkDirty();
}

Vec3 Transform::TransformPoint(const Vec3& point) const { return Vec3(LocalToWorldMatrix() * Vec4(point, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& point) const {
    return Vec3(WorldToLocalMatrix() * Vec4(point, 1.0f));
}

Vec3 Transform::TransformVector(const Vec3& vector) const { return Vec3(LocalToWorldMatrix() * Vec4(vector, 0.0f)); }

void Transform::Translate(const Vec3& translation, Space relativeTo) {
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vec3& eulerDegrees, Space relativeTo) {
    Quat turn = Math::Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::Rotate(const Vec3& axis, float degrees, Space relativeTo) {
    Quat turn = Math::AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat turn = Math::AngleAxis(degrees, axis);
    // The offset from the pivot is rotated and added back: a half turn about the y axis through
    // (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    Vec3 direction = target - Position();
    // Compares the squared distance, so a target closer than about 1e-6 units leaves the rotation
    // as it is, there being no usable direction.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(Math::LookRotation(direction, worldUp));
}

bool Transform::IsChildOf(const Transform& other) const {
    // Begins at this transform itself, so it counts as its own child; SetParent relies on that to
    // refuse a transform as its own parent.
    for (const Transform* at = this; at; at = at->parent) {
        if (at == &other) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* at = this;
    while (at->parent) at = at->parent;
    return *at;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    if (newParent && newParent->IsChildOf(*this)) {
        GetWorld().GetLog().Error("cannot put \"" + Name() + "\" under \"" + newParent->Name() +
                                  "\": that is inside its own subtree");
        return;
    }
    // Read before relinking, since afterwards these would be derived from the new parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotationNow = Rotation();
    const Vec3 worldScale = LossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    if (worldPositionStays) {
        if (parent) {
            localPosition = parent->InverseTransformPoint(worldPosition);
            localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRotationNow);
            Vec3 parentScale = parent->LossyScale();
            // Per axis, world scale 6 under a parent scale of 3 becomes 2. A zero parent scale
            // cannot be divided out, so the world scale is stored unchanged.
            for (int i = 0; i < 3; ++i)
                localScale[i] = parentScale[i] != 0.0f ? worldScale[i] / parentScale[i] : worldScale[i];
        } else {
            localPosition = worldPosition;
            localRotation = worldRotationNow;
            localScale = worldScale;
        }
    }
    dirty = false;  // force the propagation below to reach the whole subtree
    MarkDirty();
    GetGameObject().RefreshActive(parent ? parent->GetGameObject().ActiveInHierarchy() : true);
}

Transform& Transform::GetChild(int index) const {
    assert(index >= 0 && index < ChildCount() && "child index out of range: check ChildCount() first");
    return *children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent) return 0;
    auto at = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(at - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    std::vector<Transform*>& siblings = parent->children;
    std::erase(siblings, this);
    // The limit is the count without this transform, which was just taken out: moving A in A, B, C
    // to 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        // Without a slash, find returns npos and substr takes the whole rest as the last name. For
        // "a/b" the passes look for a, then for b below it.
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : at->children) {
            if (child->Name() == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

}  // namespace starlane
