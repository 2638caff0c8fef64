#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/object/Engine.h"

using namespace engine;

namespace {

// A side interface, as UI controls carry one next to Component.
class Tappable {
public:
    virtual ~Tappable() = default;
    virtual int Tap() = 0;
};

class Shape : public Component {};
class Square : public Shape, public Tappable {
public:
    int Tap() override { return 4; }
};
class Circle : public Shape {};
class Label : public Component {};

std::vector<std::string> Names(const ComponentRegistry& registry) {
    std::vector<std::string> out;
    for (Component* c : registry.items()) out.push_back(c->name());
    return out;
}

TEST(Registry, HoldsTheEnabledComponentsOfAKindInCreationOrder) {
    std::vector<std::string> events;  // outlives the engine, whose closing scenes leave too
    Engine e;
    e.OpenScene(1, "s", false);
    auto* a = e.CreateObject("a")->AddComponent<Square>();
    e.CreateObject("label")->AddComponent<Label>();
    auto* b = e.CreateObject("b")->AddComponent<Circle>();
    ComponentRegistry& shapes = e.Registry<Shape>();  // made late: finds those already enabled
    shapes.onJoin = [&](Component& c) { events.push_back("+" + c.name()); };
    shapes.onLeave = [&](Component& c) { events.push_back("-" + c.name()); };
    EXPECT_EQ(Names(shapes), (std::vector<std::string>{"a", "b"}));

    a->SetEnabled(false);
    auto* c = e.CreateObject("c")->AddComponent<Square>();
    a->SetEnabled(true);  // back in its place by creation, not at the end
    EXPECT_EQ(Names(shapes), (std::vector<std::string>{"a", "b", "c"}));

    b->gameObject()->SetActive(false);
    EXPECT_EQ(Names(shapes), (std::vector<std::string>{"a", "c"}));
    e.Destroy(c->gameObject());
    EXPECT_EQ(shapes.size(), 2u) << "a destroyed object leaves at the end of the frame";
    e.RunFrame(1.0 / 60);
    EXPECT_EQ(Names(shapes), (std::vector<std::string>{"a"}));
    EXPECT_EQ(events, (std::vector<std::string>{"-a", "+c", "+a", "-b", "-c"}));
    EXPECT_EQ(&e.Registry<Shape>(), &shapes);
}

TEST(ComponentType, LookupsAnswerAsADynamicCastWould) {
    Engine e;
    SceneObject* o = e.CreateObject("o");
    o->AddComponent<Label>();
    auto* square = o->AddComponent<Square>();
    auto* circle = e.CreateObject("p")->AddComponent<Circle>();
    for (int round = 0; round < 2; ++round) {  // the first ask is worked out, the second remembered
        EXPECT_EQ(o->GetComponent<Shape>(), square);
        EXPECT_EQ(o->GetComponent<Circle>(), nullptr);
        ASSERT_EQ(square->As<Tappable>(), dynamic_cast<Tappable*>(square));  // a side base: shifted
        EXPECT_EQ(square->As<Tappable>()->Tap(), 4);
        EXPECT_EQ(circle->As<Tappable>(), nullptr);
        EXPECT_EQ(e.FindObjectOfType<Circle>(), circle);
    }
    std::vector<Shape*> shapes;
    e.FindObjectsOfType(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{square, circle}));
}

// Finding by name and tag keeps scene order (open scenes in order, survivors last) and creation
// order within a scene, through renames, retags, moves between scenes and destruction.
TEST(FindByNameAndTag, FollowsRenamesRetagsAndSceneOrder) {
    Engine e;
    e.OpenScene(1, "main", false);
    SceneObject* survivor = e.CreateObject("x");
    e.DontDestroyOnLoad(survivor);
    Scene& added = e.OpenScene(2, "added", true);
    SceneObject* inAdded = e.CreateObjectIn(added, "y");
    SceneObject* first = e.CreateObject("y");  // main scene, made later but searched first
    SceneObject* second = e.CreateObject("z");
    EXPECT_EQ(e.Find("y"), first);
    EXPECT_EQ(e.Find("x"), survivor);
    second->SetName("y");
    first->SetActive(false);
    EXPECT_EQ(e.Find("y"), second);
    EXPECT_EQ(e.Find("z"), nullptr);

    for (SceneObject* o : {inAdded, survivor, second}) o->SetTag("Pickup");
    std::vector<SceneObject*> found;
    e.FindGameObjectsWithTag("Pickup", found);
    EXPECT_EQ(found, (std::vector<SceneObject*>{second, inAdded, survivor}));
    second->SetTag("Gone");
    EXPECT_EQ(e.FindWithTag("Pickup"), inAdded);
    EXPECT_EQ(e.FindWithTag("Untagged"), nullptr) << "the only untagged object is inactive";
    first->SetActive(true);
    EXPECT_EQ(e.FindWithTag("Untagged"), first);

    e.Destroy(inAdded);
    EXPECT_EQ(e.FindWithTag("Pickup"), survivor) << "marked for destruction: no longer found";
    e.RunFrame(1.0 / 60);
    found.clear();
    e.FindGameObjectsWithTag("Pickup", found);
    EXPECT_EQ(found, (std::vector<SceneObject*>{survivor}));
}

}  // namespace
