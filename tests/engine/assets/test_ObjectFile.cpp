// Object templates and scene files: reading, writing back, and the errors of broken files.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectFile.h"
#include "engine/object/Scene.h"
#include "support/EngineFixture.h"

namespace lframe::test {
namespace {

// Reads object templates and scenes from JSON text, writes templates back out, and checks what
// broken input reports. The tests go through the fixture's read helper, except for scenes, which
// readScene fills in place. A successful read gives a tree with its ids resolved to pointers; a
// failed one gives an empty result, logs an error and must leave no objects behind. Round trips
// compare written text with written text, never with the hand-written source, whose layout may
// differ.
class ObjectFileTest : public lframe::test::EngineFixture {
protected:
    // All templates are read under one file name, which is why the expected messages start with
    // ui/Panel.template. With keepUnknown off, an unknown component type fails the read; with it
    // on, the type becomes a missing entry.
    engine::Ref<engine::SceneObject> read(const std::string& text, bool keepUnknown = false) {
        return engine::readTemplate(
            text, {.fileName = "ui/Panel.template", .keepUnknownComponents = keepUnknown});
    }
};

// The root's probe refers to ids 20 and 21 before the children that carry them appear, so
// references can only be resolved once the whole file is read. Id 20 serves both target and gauge:
// the type of the field decides whether the object or its component is taken.
constexpr const char* kPanel = R"({"root": {
    "name": "Panel", "layer": 5, "tag": "Menu",
    "transform": {"position": {"x": 1, "y": 2, "z": 3}, "rotation": {"x": 0, "y": 90, "z": 0}},
    "components": [
        {"type": "Probe", "id": 10, "fields": {
            "flag": true, "count": 7, "speed": 2.5, "label": "hello", "mood": 2,
            "size": {"x": 3, "y": 4}, "offset": {"x": 1, "y": 0, "z": -1},
            "tint": "#FF8000", "numbers": [1, 2, 3],
            "links": [{"ref": 20}, null],
            "stats": {"level": 4, "title": "boss", "marker": {"ref": 20}},
            "history": [{"level": 2}],
            "target": {"ref": 20}, "partner": {"ref": 21}, "gauge": {"ref": 20},
            "onPoke": [{"target": {"ref": 21}, "operation": "Add", "argument": 3},
                       {"target": {"ref": 21}, "operation": "Poke"}],
            "onValue": [{"target": {"ref": 21}, "operation": "Grow", "dynamic": true}]}}],
    "children": [
        {"name": "Knob", "id": 20, "active": false,
         "components": [{"type": "Gauge", "fields": {"level": 0.25}}]},
        {"name": "Other", "components": [{"type": "Probe", "id": 21, "enabled": false}]}]}})";

TEST_F(ObjectFileTest, TemplateReadsEveryKindOfFieldAndRunsNoCallbacks) {
    auto root = read(kPanel);
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->isTemplate());
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(root->tag(), "Menu");
    // The angle is compared with a tolerance because it may round on its way through the stored
    // rotation.
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.0f, 1e-3f);
    auto* probe = root->getComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    engine::SceneObject* knob = root->findChild("Knob");
    Probe* other = root->findChild("Other")->getComponent<Probe>();
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    // An enum is given in the file by its number, here 2.
    EXPECT_EQ(probe->mood, Mood::Angry);
    EXPECT_EQ(probe->size, glm::vec2(3, 4));
    EXPECT_EQ(probe->offset, glm::vec3(1, 0, -1));
    // The middle pair of #FF8000 is hexadecimal 80, which is 128 of 255, about 0.502.
    EXPECT_FLOAT_EQ(probe->tint.g, 128.0f / 255.0f);
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(probe->links.size(), 2u);
    EXPECT_EQ(probe->links[0].get(), knob);
    // A null in a list stays as an empty item, so the list keeps its length and the positions of
    // the others.
    EXPECT_FALSE(probe->links[1]);
    EXPECT_EQ(probe->stats.marker.get(), knob);
    EXPECT_EQ(probe->stats.title, "boss");
    EXPECT_EQ(probe->history.at(0).level, 2);
    EXPECT_EQ(probe->target.get(), knob);
    EXPECT_EQ(probe->partner.get(), other);
    EXPECT_EQ(probe->gauge.get(), knob->getComponent<Gauge>());  // an object's id: its Gauge
    EXPECT_FLOAT_EQ(knob->getComponent<Gauge>()->level(), 0.25f);
    EXPECT_FALSE(knob->activeSelf());
    EXPECT_FALSE(other->enabled());
    // A template is data only: its components are filled in, but their created callback does not
    // run.
    EXPECT_EQ(probe->created, 0);

    // The persistent calls work on a template's components as well, even though the receiving
    // probe is disabled. onPoke runs Add with the 3 from the file and then Poke.
    probe->onPoke.invoke();
    // This call is marked dynamic in the file, so Grow receives the 4 passed here instead of a
    // fixed argument.
    probe->onValue.invoke(4.0f);
    EXPECT_EQ(other->added, 3);
    EXPECT_EQ(other->pokes, 1);
    EXPECT_FLOAT_EQ(other->grown, 4.0f);
}

TEST_F(ObjectFileTest, WrittenTemplateReadsBackToTheSameText) {
    auto root = read(kPanel);
    ASSERT_TRUE(root);
    const std::string written = engine::writeTemplate(*root);
    auto again = read(written);
    ASSERT_TRUE(again);
    // Writing the tree that was read back must give the same text, so nothing the writer puts out
    // may get lost or changed by the reader.
    EXPECT_EQ(engine::writeTemplate(*again), written);
    Probe* copy = again->getComponent<Probe>();
    // The pointer must lead to the probe of the new tree, which shows that the writer gave it an
    // id the reader could resolve.
    EXPECT_EQ(copy->partner.get(), again->findChild("Other")->getComponent<Probe>());
    EXPECT_EQ(copy->onPoke.persistentCalls().size(), 2u);
}

TEST_F(ObjectFileTest, WrittenRotationsRewriteByteForByteAfterAHandWrittenFileIsNormalisedOnce) {
    // Angles and quaternions of any length, as hand-written files have them: the first write
    // may normalise them; from then on write, read, write gives the same bytes.
    const char* rotations[] = {
        R"({"x": 30, "y": 45, "z": 60})",
        R"({"x": -12.5, "y": 170, "z": 0.1})",
        R"({"x": 89.9, "y": 0, "z": -33})",
        R"({"x": 0, "y": 0, "z": 0})",
        R"({"x": 1, "y": 2, "z": 3, "w": 4})",
        R"({"x": 0.5, "y": 0.5, "z": 0.5, "w": 0.5})",
        R"({"x": 0.3, "y": -0.1, "z": 0.9, "w": 0.2})",
    };
    // Three members are angles, four are a quaternion. (1, 2, 3, 4) has a length of about 5.48 and
    // (0.3, -0.1, 0.9, 0.2) about 0.97, so both must be brought to length 1; the one made of
    // halves already has it.
    for (const char* rotation : rotations) {
        // The rotation stands on both the root and a child, so a nested transform is tested as
        // well.
        const std::string hand =
            std::string(R"({"root": {"name": "Turned", "transform": {"rotation": )") + rotation +
            R"(}, "children": [{"name": "Child", "transform": {"rotation": )" + rotation + "}}]}}";
        auto first = read(hand);
        ASSERT_TRUE(first) << rotation;
        // The first write is the reference for the rest; it may differ from the hand-written
        // numbers.
        const std::string written = engine::writeTemplate(*first);
        std::string again = written;
        // Each cycle reads the output of the one before, so even a drift in the last digit would
        // show up or add up.
        for (int cycle = 0; cycle < 3; ++cycle) {
            auto copy = read(again);
            ASSERT_TRUE(copy) << rotation;
            again = engine::writeTemplate(*copy);
        }
        EXPECT_EQ(again, written) << rotation;
    }
}

TEST_F(ObjectFileTest, BrokenFilesNameTheFileAndPathAndLeaveNothing) {
    // A text to read and the fragment its error must contain.
    struct Case {
        const char* text;
        const char* message;
    };
    // Messages give the file, then the path to the faulty member, with list positions counted from
    // 0. In the case where gauge refers to id 1, that id exists but belongs to an object with only
    // a Probe, so the complaint is about the type, not a missing id.
    const Case cases[] = {
        {R"({"root": {"components": [{"type": "Nope"}]}})",
         "ui/Panel.template: root.components[0].type: unknown component type Nope"},
        {R"({"root": {"components": [{"type": "Probe", "fields": {"sped": 1}}]}})",
         "ui/Panel.template: root.components[0].fields.sped: Probe has no field sped"},
        {R"({"root": {"components": [{"type": "Probe", "fields": {"target": {"ref": 9}}}]}})",
         "ui/Panel.template: root.components[0].fields.target: no object or component of this "
         "file has the id 9"},
        {R"({"root": {"children": [{"components": [{"type": "Probe",
              "fields": {"count": "many"}}]}]}})",
         "ui/Panel.template: root.children[0].components[0].fields.count: expected an integer, "
         "found a string"},
        {R"({"root": {"id": 1, "children": [{"id": 1}]}})",
         "ui/Panel.template: root.children[0].id: the id 1 is used twice in this file"},
        {R"({"root": {"id": 1, "components": [{"type": "Probe", "fields": {"gauge": {"ref": 1}}}]}})",
         "ui/Panel.template: root.components[0].fields.gauge: the id 1 is not a component of "
         "the wanted type"},
        {R"({"root": {"id": 1, "components": [{"type": "Probe", "fields": {"onPoke": [
              {"target": {"ref": 2}, "operation": "Jump"}]}, "id": 2}]}})",
         "ui/Panel.template: root.components[0].fields.onPoke[0].operation: Probe has no "
         "operation Jump"},
        {R"({"root": {"components": [{"type": "Probe", "id": 2, "fields": {"onPoke": [
              {"target": {"ref": 2}, "operation": "Say"}]}}]}})",
         "ui/Panel.template: root.components[0].fields.onPoke[0]: Probe.Say takes a text, not "
         "nothing"},
        {R"({"root": {"layer": 40}})", "ui/Panel.template: root.layer: a layer is 0 to 31"},
        {R"({"root": {"nmae": "x"}})", "ui/Panel.template: root.nmae: no such member"},
        {R"({"objects": []})", "ui/Panel.template: objects: no such member"},
        {R"({"root": )", "ui/Panel.template: invalid JSON"},
    };
    for (const Case& c : cases) {
        // Without this, a message left by an earlier case could satisfy the check for this one.
        log_.clear();
        EXPECT_FALSE(read(c.text)) << c.text;
        // Looks for a fragment because a message may say more, such as where the JSON broke off.
        EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, c.message))
            << c.text << "\n"
            << (log_.texts(engine::LogType::Error).empty()
                    ? std::string("(no error)")
                    : log_.texts(engine::LogType::Error).front());
        // Whatever was created before the error was met must be gone again.
        EXPECT_EQ(engine_->templateScene().objectCount(), 0u) << c.text;
    }
}

TEST_F(ObjectFileTest, UnknownTypesCanBeKeptAsMissingEntries) {
    auto root = read(R"({"root": {"components": [{"type": "Gone"}, {"type": "Gauge"}]}})", true);
    ASSERT_TRUE(root);
    // The entries keep the file's order: an empty place for Gone, then the Gauge. The lost type's
    // name is kept apart, in missingComponentTypes.
    auto entries = root->componentEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], nullptr);
    EXPECT_EQ(root->missingComponentTypes(), (std::vector<std::string>{"Gone"}));
    // A warning here, whereas the same kind of entry is an error when unknown types are not kept.
    EXPECT_EQ(log_.count(engine::LogType::Warning), 1);
}

TEST_F(ObjectFileTest, AComponentItsNeighbourRequiredIsTheFilesOwnEntry) {
    // The dial adds its gauge first; the file's gauge entry then sets that one.
    auto root = read(R"({"root": {"components": [
        {"type": "Dial", "fields": {"ticks": 3}},
        {"type": "Gauge", "fields": {"level": 0.75}}]}})");
    ASSERT_TRUE(root);
    // Two and not three: the file's gauge entry takes over the one the dial brought along instead
    // of adding another.
    EXPECT_EQ(root->components().size(), 2u);
    EXPECT_FLOAT_EQ(root->getComponent<Gauge>()->level(), 0.75f);
    EXPECT_EQ(root->getComponent<Dial>()->ticks, 3);
}

TEST_F(ObjectFileTest, SceneFileFillsASceneAndCallbacksSeeEveryValue) {
    engine::Scene& scene = engine_->createScene("Level");
    ASSERT_TRUE(engine::readScene(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "fields": {"label": "ready",
                                                                  "partner": {"ref": 5}}}]},
        {"name": "B", "active": false, "components": [{"type": "Probe", "id": 5}]}]})",
                                  scene, {.fileName = "Level.scene"}));
    ASSERT_EQ(scene.rootObjects().size(), 2u);
    Probe* a = scene.rootObjects()[0]->getComponent<Probe>();
    // A's callback ran once and, as the next line shows, after its label was set.
    EXPECT_EQ(a->created, 1);
    EXPECT_EQ(a->labelAtCreate, "ready");
    // A refers to a component of a later root object, so ids hold across the whole scene file.
    EXPECT_EQ(a->partner.get(), scene.rootObjects()[1]->getComponent<Probe>());
    EXPECT_FALSE(scene.rootObjects()[1]->activeSelf());
    // B is inactive, so its callback has not run, though references to its component already work.
    EXPECT_EQ(a->partner->created, 0);

    // C is valid and comes before the faulty object, which makes it the one that could be left
    // behind.
    EXPECT_FALSE(engine::readScene(R"({"objects": [{"name": "C"}, {"name": 5}]})", scene,
                                   {.fileName = "Level.scene"}));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error,
                                      "Level.scene: objects[1].name: expected a string"));
    // Still A and B: the failed read took C back and did not touch what the scene already held.
    EXPECT_EQ(scene.rootObjects().size(), 2u);
}

TEST_F(ObjectFileTest, AssetReferencesWithoutASourceReadAsAbsentWithAWarning) {
    auto root = read(R"({"root": {"components": [{"type": "Probe",
        "fields": {"target": {"asset": "ui/Button"}}}]}})");
    // An asset that cannot be looked up does not fail the read, unlike an id the file lacks; the
    // field is simply left empty.
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->getComponent<Probe>()->target);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning,
                                      "root.components[0].fields.target: the asset ui/Button"));
}

}  // namespace
}  // namespace lframe::test
