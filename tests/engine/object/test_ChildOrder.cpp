// A transform's children keep their order and each knows its place however they leave (from
// the front, the back or the middle) or move; components are found by their own type, a base
// type or an interface that sits at an offset inside the object.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

class ChildOrderTest : public EngineFixture {
protected:
    // The children's names in order; fails the test where a child's place is not its index.
    static std::string order(const engine::Transform& parent) {
        std::string names;
        for (std::size_t i = 0; i < parent.childCount(); ++i) {
            const engine::Transform& child = parent.child(i);
            EXPECT_EQ(child.siblingIndex(), i) << child.sceneObject().name();
            EXPECT_EQ(parent.children()[i], &child);
            names += child.sceneObject().name();
        }
        return names;
    }
};

struct Step {
    const char* action;  // "detach X", "first X", "last X" or "index X N"
    const char* after;   // the children's names in order afterwards
};

TEST_F(ChildOrderTest, DetachingAndMovingKeepOrderAndPlaces) {
    const std::vector<Step> steps{
        {"detach a", "bcdefgh"}, {"detach h", "bcdefg"}, {"detach c", "bdefg"},
        {"detach f", "bdeg"},    {"first g", "gbde"},    {"last b", "gdeb"},
        {"index d 0", "dgeb"},   {"index g 9", "debg"},  {"detach d", "ebg"},
        {"detach e", "bg"},      {"detach g", "b"},      {"detach b", ""},
    };
    auto parent = engine::SceneObject::create("Parent");
    std::vector<engine::Ref<engine::SceneObject>> kids;
    for (char c = 'a'; c <= 'h'; ++c)
        kids.push_back(engine::SceneObject::create(std::string(1, c), parent.get()));
    engine::Transform& p = parent->transform();
    ASSERT_EQ(order(p), "abcdefgh");
    for (const Step& step : steps) {
        const std::string action = step.action;
        engine::Transform& child =
            kids[static_cast<std::size_t>(action[action.find(' ') + 1] - 'a')]->transform();
        if (action.rfind("detach", 0) == 0) {
            child.setParent(nullptr, false);
            EXPECT_EQ(child.parent(), nullptr);
        } else if (action.rfind("first", 0) == 0) {
            child.setAsFirstSibling();
        } else if (action.rfind("last", 0) == 0) {
            child.setAsLastSibling();
        } else {
            child.setSiblingIndex(static_cast<std::size_t>(std::stoi(action.substr(8))));
        }
        EXPECT_EQ(order(p), step.after) << action;
    }
    // Re-attached after all that, a child goes last again.
    kids[0]->transform().setParent(&p, false);
    kids[7]->transform().setParent(&p, false);
    EXPECT_EQ(order(p), "ah");
}

// Two bases: the interface is not at the start of the object, so the place kept for the
// type must be where it is inside each object, not the object's address.
class Tagged {
public:
    virtual ~Tagged() = default;
    virtual int tag() const = 0;
};
class Part : public engine::Component {
public:
    int size = 0;
};
class TaggedPart : public Part, public Tagged {
public:
    int tag() const override { return id; }
    int id = 0;
};

TEST_F(ChildOrderTest, ComponentsAreFoundByTheirTypeABaseOrAnInterfaceInside) {
    for (int round = 0; round < 2; ++round) {  // the second finds every answer kept
        auto a = engine::SceneObject::create("A");
        auto b = engine::SceneObject::create("B");
        a->addComponent<Part>();
        auto tagged = a->addComponent<TaggedPart>();
        tagged->id = 7;
        auto other = b->addComponent<TaggedPart>();
        other->id = 9;
        EXPECT_EQ(a->getComponent<TaggedPart>(), tagged.get());
        EXPECT_EQ(a->getComponent<Tagged>(), dynamic_cast<Tagged*>(tagged.get()));
        EXPECT_EQ(a->getComponent<Tagged>()->tag(), 7);
        EXPECT_EQ(b->getComponent<Tagged>()->tag(), 9);
        EXPECT_EQ(b->getComponent<Part>(), other.get());
        EXPECT_EQ(a->getComponents<Part>().size(), 2u);
        EXPECT_EQ(b->getComponent<engine::Behaviour>(), nullptr);
        engine::destroyImmediate(*tagged);
        EXPECT_EQ(a->getComponent<Tagged>(), nullptr) << "a destroyed component is not found";
        EXPECT_EQ(a->components().size(), 1u);
        engine::destroyImmediate(*a);
        engine::destroyImmediate(*b);
    }
}

}  // namespace
}  // namespace lframe::test
