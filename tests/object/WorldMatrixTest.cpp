/*
 * Checks the world matrix a transform keeps against one multiplied out afresh from the local
 * matrices. A small tree is built and read once, one change is applied, and then its four objects
 * are read again and compared element by element. A change high in the tree must reach the objects
 * below it, a new parent must replace the old chain, and a read between two changes must not hide
 * the second one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/object/Engine.h"

using namespace engine;

namespace {

// The world matrix worked out from scratch, parent by parent: what the kept one must equal.
Affine2 Walked(const Transform& t) {
    Affine2 m = t.LocalMatrix();
    // Parents multiply from the left, so a point passes through the child's own matrix first and
    // the root's last. Swapping the factors would apply the parent's move before the child's
    // rotation.
    for (const Transform* p = t.parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

void ExpectNear(const Affine2& got, const Affine2& want, const std::string& what) {
    const float g[6] = {got.a, got.b, got.c, got.d, got.tx, got.ty};
    const float w[6] = {want.a, want.b, want.c, want.d, want.tx, want.ty};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(g[i], w[i], 1e-4f) << what << ", element " << i;
}

// A chain root > mid > leaf, with a sibling of mid, each read once so every cache is filled
// before the change under test.
struct Chain {
    explicit Chain(Engine& e)
        : root(e.CreateObject("root")), mid(e.CreateObject("mid")), leaf(e.CreateObject("leaf")),
          other(e.CreateObject("other")) {
        root->transform().SetLocalPosition({1, 2});
        mid->transform().SetParent(&root->transform(), false);
        mid->transform().SetLocalPosition({3, 0});
        mid->transform().SetLocalRotation(30);
        leaf->transform().SetParent(&mid->transform(), false);
        leaf->transform().SetLocalPosition({0, 1});
        other->transform().SetLocalPosition({-4, 0});
        // mid's origin now lies at world (4, 2), that is (1, 2) + (3, 0). Without these reads a
        // change that fails to outdate a kept matrix could go unnoticed.
        for (SceneObject* o : {root, mid, leaf, other}) (void)o->transform().WorldMatrix();
    }
    SceneObject *root, *mid, *leaf, *other;
};

TEST(WorldMatrix, KeptValueFollowsEveryChangeAboveOrAtTheTransform) {
    struct Case {
        const char* change;
        std::function<void(Chain&)> apply;
    };
    const Case cases[] = {
        {"root moved", [](Chain& c) { c.root->transform().SetLocalPosition({5, -1}); }},
        {"root turned", [](Chain& c) { c.root->transform().SetLocalRotation(90); }},
        {"root scaled", [](Chain& c) { c.root->transform().SetLocalScale({2, 0.5f}); }},
        {"mid moved by world position", [](Chain& c) { c.mid->transform().SetPosition({0, 0}); }},
        {"leaf turned", [](Chain& c) { c.leaf->transform().SetLocalRotation(-45); }},
        {"mid re-parented keeping world", [](Chain& c) { c.mid->transform().SetParent(&c.other->transform()); }},
        {"mid re-parented keeping local",
         [](Chain& c) { c.mid->transform().SetParent(&c.other->transform(), false); }},
        {"mid detached", [](Chain& c) { c.mid->transform().SetParent(nullptr, false); }},
        {"root moved twice between reads",
         [](Chain& c) {
             c.root->transform().SetLocalPosition({7, 7});
             (void)c.leaf->transform().WorldMatrix();
             // The read just before filled the kept matrices again, so this second move has to
             // outdate them anew.
             c.root->transform().SetLocalPosition({-7, 3});
         }},
        {"mid moved after the leaf was read alone",
         [](Chain& c) {
             c.root->transform().SetLocalPosition({0, 9});
             (void)c.leaf->transform().WorldMatrix();  // fills mid and leaf again
             c.mid->transform().SetLocalPosition({1, 1});
         }},
    };
    for (const Case& k : cases) {
        // A new engine for each case keeps one change from carrying over into the next.
        Engine e;
        Chain chain(e);
        k.apply(chain);
        for (SceneObject* o : {chain.root, chain.mid, chain.leaf, chain.other})
            ExpectNear(o->transform().WorldMatrix(), Walked(o->transform()), std::string(k.change) + ": " + o->name());
    }
}

TEST(WorldMatrix, MovedParentMovesTheChildsPoints) {
    Engine e;
    Chain chain(e);
    const Vec2 before = chain.leaf->transform().position();
    chain.root->transform().SetLocalPosition({11, 2});  // 10 to the right
    const Vec2 after = chain.leaf->transform().position();
    // root neither turns nor scales, so its shift from x 1 to x 11 reaches leaf, two levels down,
    // as 10 in x and 0 in y whatever mid's rotation is.
    EXPECT_NEAR(after.x - before.x, 10, 1e-4f);
    EXPECT_NEAR(after.y, before.y, 1e-4f);
    EXPECT_NEAR(chain.leaf->transform().TransformPoint({0, 0}).x, after.x, 1e-4f);
}

}  // namespace
