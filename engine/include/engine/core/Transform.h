// The pose of an object: local position, rotation and scale relative to its parent, and its ordered
// children. World values are computed through the parent chain and kept until a pose on that chain
// changes, so objects that stand still cost a check of their parents per query.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner), version_(nextVersion()) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(const Vector3& p) { assign(localPosition_, p); }
    void setLocalRotation(const Quaternion& r) { assign(localRotation_, r.normalized()); }
    void setLocalScale(const Vector3& s) { assign(localScale_, s); }
    void setLocalEulerAngles(const Vector3& e) { assign(localRotation_, Quaternion::Euler(e)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void setPosition(const Vector3& p);
    void setRotation(const Quaternion& r);
    void setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& r) {
        setPosition(p);
        setRotation(r);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return rotation().inverse() * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& d, bool relativeToSelf = true);
    void Rotate(const Vector3& eulers, bool relativeToSelf = true);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    Transform* parent() const { return parent_; }
    // Reparents; with worldPositionStays the world pose is kept, otherwise the local pose is.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    // Child by path "a/b/c" below this transform; "Name#2" picks the second sibling of that name.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform* other) const;
    // Changes whenever the world pose or scale may have changed (a local value here or on a parent, a
    // new parent); while it stays the same, world values are what they were.
    uint64_t worldStamp() const { return chainVersion(); }

  private:
    friend class GameObject;
    friend class Runtime;
    // A world value computed from the chain as it was at `stamp` (0: never computed).
    template <typename T>
    struct Cached {
        T value{};
        uint64_t stamp = 0;
    };
    static uint64_t nextVersion();
    // Writes a local value and marks the change only when the bits differ, so components that write
    // the same pose every frame keep the cached world values of everything below.
    template <typename T>
    void assign(T& field, const T& value) {
        if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
        field = value;
        version_ = nextVersion();
    }
    // The newest change on the chain from here to the root. Versions only grow, so a cached value whose
    // stamp equals it was computed from the chain as it is now.
    uint64_t chainVersion() const;
    void detachFromParent();
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    uint64_t version_;
    mutable Cached<Matrix4x4> localToWorld_;
    mutable Cached<Matrix4x4> worldToLocal_;
    mutable Cached<Quaternion> rotation_;
};

}  // namespace engine
