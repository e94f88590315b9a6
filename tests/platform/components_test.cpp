#include <gtest/gtest.h>

#include "platform/box_collider.h"
#include "platform/component.h"
#include "test_scene.h"

namespace cornered {
namespace {

using testing::LoadBuiltScene;
using testing::OptionsWithResources;

// An interface some components implement besides Component.
class Greeter {
public:
    virtual ~Greeter() = default;
    virtual int Greeting() const = 0;
};

class Hello : public ClonableComponent<Hello, Behaviour>, public Greeter {
public:
    explicit Hello(int greeting) : value(greeting) {}
    int Greeting() const override { return value; }

private:
    int value;
};

TEST(Components, GetComponentAnswersTheFirstOfAKindAndSeesComponentsAddedLater) {
    HeadlessSession session(OptionsWithResources());
    LoadBuiltScene(session, "Empty");
    SceneObject& object = session.CurrentScene().CreateObject("Object");

    // Asked before there is one, then again once it is added: a kept "none" must not stick.
    EXPECT_EQ(object.GetComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(object.GetComponent<Greeter>(), nullptr);
    BoxCollider& collider = object.AddComponent<BoxCollider>();
    EXPECT_EQ(object.GetComponent<BoxCollider>(), &collider);
    EXPECT_EQ(object.GetComponent<Component>(), &collider);
    EXPECT_EQ(object.GetComponent<Greeter>(), nullptr);

    // By base class and by interface; the first added wins, asked once or many times.
    Hello& first = object.AddComponent<Hello>(1);
    object.AddComponent<Hello>(2);
    for (int asked = 0; asked < 2; ++asked) {
        EXPECT_EQ(object.GetComponent<Hello>(), &first);
        EXPECT_EQ(object.GetComponent<Behaviour>(), &first);
        ASSERT_NE(object.GetComponent<Greeter>(), nullptr);
        EXPECT_EQ(object.GetComponent<Greeter>()->Greeting(), 1);
        EXPECT_EQ(object.GetComponent<Component>(), &collider);
    }

    // Another object answers for itself.
    const SceneObject& other = session.CurrentScene().CreateObject("Other");
    EXPECT_EQ(other.GetComponent<Hello>(), nullptr);
}

}  // namespace
}  // namespace cornered
