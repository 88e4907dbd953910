/*
 * Checks that the world values a transform gives stay equal to ones computed afresh from the local
 * poses, whatever changes along its chain of parents. A list of changes is applied one after
 * another to a small hierarchy, and after each change the matrices, rotation and position of the
 * five objects are compared with a plain walk up the parents. The order of the steps matters,
 * since each starts from the poses and parents the previous ones left.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// The world values as a fresh walk of the chain gives them, with nothing kept between queries.
Matrix4x4 walkedMatrix(const Transform& t) {
    // Starts at the object and multiplies each parent in from the left. Float products depend on
    // how they are grouped, so a bitwise match needs the transform to group them the same way.
    Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}
Quaternion walkedRotation(const Transform& t) {
    Quaternion r = t.localRotation();
    for (const Transform* p = t.parent(); p; p = p->parent()) r = p->localRotation() * r;
    return r;
}

// Stricter than ==: 0 and -0 count as different, and a NaN equals an identical NaN. It compares
// raw bytes, so T must be a plain value type without padding.
template <typename T>
bool sameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every world query of every object must give, bit for bit, what a fresh walk of its chain gives,
// however its own pose or any pose above it changed since the last query.
TEST(Transform, WorldValuesFollowEveryChangeOnTheChain) {
    Runtime rt{Runtime::Options{}};
    rt.log().echo = false;
    // The chain is Root > A > B > C, with Other as a second root for B to move to.
    GameObject* root = rt.CreateGameObject("Root");
    GameObject* a = rt.CreateGameObject("A", &root->transform());
    GameObject* b = rt.CreateGameObject("B", &a->transform());
    GameObject* c = rt.CreateGameObject("C", &b->transform());
    GameObject* other = rt.CreateGameObject("Other");
    root->transform().setLocalPosition({10, 2, -3});
    root->transform().setLocalEulerAngles({0, 30, 0});
    a->transform().setLocalPosition({1, 0.5f, 2});
    // Uneven scale above a turned child gives shear, which a world position, rotation and scale
    // kept separately could not reproduce.
    a->transform().setLocalScale({2, 1, 0.5f});
    b->transform().setLocalEulerAngles({10, 0, 20});
    c->transform().setLocalPosition({0.3f, 0.1f, 1.7f});
    other->transform().setLocalPosition({-5, 0, 5});
    other->transform().setLocalEulerAngles({0, -45, 5});

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing changed", [] {}},
        {"the root moves",
         [&] {
             root->transform().setLocalPosition({11, 2, -3});
         }},
        {"the same position again",
         [&] {
             // Writing an unchanged value must leave the results right, whether or not the
             // transform treats it as a change.
             root->transform().setLocalPosition({11, 2, -3});
         }},
        {"a middle object turns",
         [&] {
             a->transform().Rotate({0, 15, 0});
         }},
        {"a middle object scales",
         [&] {
             a->transform().setLocalScale({1, 3, 1});
         }},
        {"the leaf moves in world space",
         [&] {
             // The world position has to be turned into a local one through the parents, which
             // relies on their values being current after the earlier steps.
             c->transform().setPosition({4, 5, 6});
         }},
        {"the leaf turns in world space", [&] { c->transform().setRotation(Quaternion::Euler(5, 6, 7)); }},
        {"a branch moves to another parent, keeping its pose",
         [&] { b->transform().SetParent(&other->transform(), true); }},
        {"the new parent turns",
         [&] {
             other->transform().setLocalEulerAngles({0, 90, 0});
         }},
        {"the branch moves back, keeping its local pose",
         [&] { b->transform().SetParent(&a->transform(), false); }},
        {"the branch becomes a root", [&] { b->transform().SetParent(nullptr, true); }},
        {"it goes back under the root", [&] { b->transform().SetParent(&root->transform(), true); }},
        {"the root turns about a point",
         [&] {
             root->transform().RotateAround({0, 0, 0}, {0, 1, 0}, 40);
         }},
        // The newest change is now the root's, above both the old and the new parent of the leaf.
        {"the leaf moves up to its grandparent, keeping its local pose",
         [&] { c->transform().SetParent(&a->transform(), false); }},
        {"the leaf becomes a root, keeping its local pose",
         [&] { c->transform().SetParent(nullptr, false); }},
    };
    // Objects a step does not touch are compared too, so a change that wrongly spills into another
    // branch shows up.
    GameObject* objects[] = {root, a, b, c, other};
    for (const Step& s : steps) {
        s.change();
        // The first pass may have to compute a value and the second can return the stored one;
        // both must match the walk.
        for (int pass = 0; pass < 2; ++pass) {  // computed, then kept
            for (GameObject* o : objects) {
                const Transform& t = o->transform();
                const Matrix4x4 m = walkedMatrix(t);
                EXPECT_TRUE(sameBits(t.localToWorldMatrix(), m)) << s.what << ": " << o->name;
                // The inverse is taken of the complete world matrix. Multiplying the inverses of
                // the single levels would be equal on paper but could differ in the last bits.
                EXPECT_TRUE(sameBits(t.worldToLocalMatrix(), m.inverse())) << s.what << ": " << o->name;
                EXPECT_TRUE(sameBits(t.rotation(), walkedRotation(t))) << s.what << ": " << o->name;
                // Expected as the parent's matrix applied to the local position, with a root
                // simply giving its local position unchanged.
                const Vector3 p = t.parent() ? walkedMatrix(*t.parent()).MultiplyPoint3x4(t.localPosition())
                                             : t.localPosition();
                EXPECT_TRUE(sameBits(t.position(), p)) << s.what << ": " << o->name;
            }
        }
    }
}

}  // namespace
