/*
 * Keeps a tree of local positions, rotations and scales and derives world values by walking the
 * parent links up to the root. World rotation and both matrices are cached with a stamp, the
 * highest version number on the chain, so a change anywhere above makes the stamp differ and the
 * next read recomputes; children are not notified. World setters convert through the parent and
 * store local values. Reparenting, sibling order and path lookup use the parent pointer and the
 * parent's ordered child list, which must agree.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <atomic>
#include <charconv>

#include "Internal.h"
#include "engine/core/GameObject.h"

namespace engine {

uint64_t Transform::nextVersion() {
    // Objects may be built on a loading thread while the game runs.
    static std::atomic<uint64_t> counter{0};
    // Numbers start at 1 and rise, and no two objects share one. Relaxed order is enough because
    // the counter guards no other data.
    return counter.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint64_t Transform::chainVersion() const {
    // The maximum is enough to detect a change, because a fresh number exceeds those issued
    // before: versions 5, 9 and 7 give 9, and altering the 5 raises it to 10 or more. This holds
    // as long as each edit of a local value or parent link draws a new version.
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_);
}

// The cached values are computed exactly as the uncached chain walk would (same order of products),
// so caching changes no result bit.
Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    uint64_t now = chainVersion();
    if (rotation_.stamp != now) {
        Quaternion r = localRotation_;
        for (const Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
        rotation_ = {r, now};
    }
    return rotation_.value;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    // Scales multiply axis by axis and rotations are left out, so below a rotated parent with
    // uneven scale the result only approximates the matrix.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(p->localScale_, s);
    return s;
}

void Transform::setPosition(const Vector3& p) {
    assign(localPosition_, parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quaternion& r) {
    assign(localRotation_, parent_ ? (parent_->rotation().inverse() * r).normalized() : r.normalized());
}

Matrix4x4 Transform::localToWorldMatrix() const {
    uint64_t now = chainVersion();
    if (localToWorld_.stamp != now) {
        Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        for (const Transform* p = parent_; p; p = p->parent_)
            m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
        localToWorld_ = {m, now};
    }
    return localToWorld_.value;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    uint64_t now = chainVersion();
    if (worldToLocal_.stamp != now) worldToLocal_ = {localToWorldMatrix().inverse(), now};
    return worldToLocal_.value;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return localToWorldMatrix().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return worldToLocalMatrix().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& d, bool relativeToSelf) {
    setPosition(position() + (relativeToSelf ? TransformDirection(d) : d));
}

void Transform::Rotate(const Vector3& eulers, bool relativeToSelf) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeToSelf)
        assign(localRotation_, (localRotation_ * q).normalized());
    else
        setRotation(q * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Turns the offset from the pivot: 180 degrees about the up axis through (1,0,0) takes (3,0,0)
    // to (-1,0,0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    version_ = nextVersion();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;  // would make a cycle
    // World values are read before any link changes, since they come from the old chain.
    Vector3 p = position();
    Quaternion r = rotation();
    Vector3 s = lossyScale();
    bool wasRoot = parent_ == nullptr;
    detachFromParent();
    parent_ = newParent;
    version_ = nextVersion();
    if (newParent) newParent->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(p);
        setRotation(r);
        if (newParent) {
            Vector3 ps = newParent->lossyScale();
            // Divides out the parent's scale: world 2 under parent 4 gives local 0.5. A zero
            // parent axis keeps the world value instead of dividing by zero.
            assign(localScale_, Vector3{ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y,
                                        ps.z != 0 ? s.z / ps.z : s.z});
        } else {
            assign(localScale_, s);
        }
    }
    gameObject_->onParentChanged(wasRoot);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void splitIndexed(std::string_view part, std::string_view& name, int& index) {
    index = 1;
    name = part;
    size_t hash = part.rfind('#');
    if (hash != std::string_view::npos && hash + 1 < part.size()) {
        int v = 0;
        auto r = std::from_chars(part.data() + hash + 1, part.data() + part.size(), v);
        // The whole suffix must be a number from 1 up: "Wheel#2" gives "Wheel" and 2, while
        // "Wheel#0" and "Wheel#2b" stay one name with index 1.
        if (r.ec == std::errc() && r.ptr == part.data() + part.size() && v >= 1) {
            name = part.substr(0, hash);
            index = v;
        }
    }
}

Transform* findChildIndexed(const std::vector<Transform*>& children, std::string_view part) {
    std::string_view name;
    int index = 1;
    splitIndexed(part, name, index);
    // The index counts down on name matches alone, so "Wheel#2" returns the second child named
    // Wheel in sibling order.
    for (Transform* c : children)
        if (c->gameObject()->name == name && --index == 0) return c;
    // A name that itself contains '#'.
    if (name != part)
        for (Transform* c : children)
            if (c->gameObject()->name == part) return c;
    return nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Empty parts and "." stay on the current node, so "a//b" equals "a/b" and an empty path
        // returns this object.
        if (!part.empty() && part != ".") {
            cur = findChildIndexed(cur->children_, part);
            if (!cur) return nullptr;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // Clamped after the removal, so the index counts the remaining siblings: moving A to 1 in A,
    // B, C gives B, A, C.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// The walk starts at the object itself, so an object counts as its own child; null gives false.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

}  // namespace engine
