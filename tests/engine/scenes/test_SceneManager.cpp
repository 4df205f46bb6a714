// The scene manager on real scene files: in bundles, in the packaged scene list and in the
// development asset folder; the order of a load and of an unload; what is refused.
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/TextAsset.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Scene.h"
#include "engine/object/SceneObject.h"
#include "engine/scenes/SceneManager.h"
#include "support/EngineFixture.h"

namespace lframe::test {

namespace fs = std::filesystem;
using lframe::test::writeText;

// Runs the scene manager on real files and checks the order of what happens. Component callbacks,
// type preparation, the scene listeners and the completion of loads each add a line to this one
// journal, which tests compare as a whole. The fixture empties it and adds the listeners; tests
// clear it again after set-up whose lines they do not want. Scene files are written as bundle
// sources, as packaged data with a scene list, or into the development asset folder, and a
// requested load then ends in a later frame.
std::vector<std::string> gJournal;

/// Journals its created and destroyed callbacks; with `spawn` set, makes an object without a
/// parent when created.
class Witness : public engine::Behaviour {
public:
    // A scene file fills this in before the created callback, giving "created hero". A label
    // assigned after addComponent comes too late for that line and shows up just in the destroyed
    // one.
    std::string label;
    bool spawn = false;
    // Filled from an asset reference in the scene file; stays empty when the name is found
    // nowhere.
    engine::Ref<engine::TextAsset> note;

protected:
    void onCreated() override {
        gJournal.push_back("created " + label);
        // Names no scene on purpose: where the object ends up shows which scene receives new
        // objects during a load.
        if (spawn) engine::SceneObject::create("Spawned by " + label);
    }
    void onDestroyed() override { gJournal.push_back("destroyed " + label); }
};

// The strings here are the field names that the scene files in these tests use, so both have to
// change together.
ENGINE_COMPONENT(Witness) {
    type.field("label", &Witness::label)
        .field("spawn", &Witness::spawn)
        .field("note", &Witness::note);
}

/// Its preparation journals where it ran.
class Heavy : public engine::Component {};
// Has to be set by the test before the load starts, since the preparation compares its own thread
// with it.
std::thread::id gMainThread;

ENGINE_COMPONENT(Heavy) {
    type.preparedBy([] {
        // This may run on a worker and the journal has no lock, so a test must wait for the
        // workers before it touches the journal.
        gJournal.push_back(std::this_thread::get_id() == gMainThread ? "prepared on the main thread"
                                                                     : "prepared on a worker");
    });
}

// Gives a scene with one object that carries one Witness, both named by the label. The label is
// pasted in without escaping, so it must not hold quotes or backslashes.
std::string sceneText(const std::string& label, bool spawn = false) {
    return R"({"objects": [{"name": ")" + label + R"(", "components": [{"type": "Witness",
        "fields": {"label": ")" +
           label + R"(", "spawn": )" + (spawn ? "true" : "false") + "}}]}]}";
}

class SceneManagerTest : public lframe::test::EngineFixture {
protected:
    SceneManagerTest() {
        gJournal.clear();
        // The listeners belong to the scene manager of the current engine. A test that makes a new
        // engine gets no "loaded" or "active" lines from it unless it adds them again.
        scenes().addSceneLoaded([](engine::Scene& scene, engine::LoadSceneMode mode) {
            gJournal.push_back("loaded " + scene.name() +
                               (mode == engine::LoadSceneMode::Single ? " single" : " additive"));
        });
        scenes().addActiveSceneChanged([](engine::Scene& previous, engine::Scene& next) {
            // The previous scene may already be unloaded when this is called. Its name can still
            // be read, and "(gone)" records that state in the journal.
            gJournal.push_back("active " + previous.name() + (previous.isLoaded() ? "" : "(gone)") +
                               " -> " + next.name());
        });
    }

    // Asks engine_ on each call, so it stays right after a test has replaced the engine.
    engine::SceneManager& scenes() { return engine_->sceneManager(); }

    /// Builds the folder `assets` into bundles and opens the one named `bundle`.
    engine::Ref<engine::AssetBundle> openBundle(const std::string& bundle) {
        // Each folder directly under assets becomes a bundle in these tests: levels/Level1.scene
        // ends up in levels.b.
        auto report = engine::buildBundles({root_.path() / "assets", root_.path() / "out", {}});
        // A failed build is reported without leaving the function, so callers check the returned
        // bundle themselves.
        EXPECT_TRUE(report.ok()) << report.error();
        return engine::AssetBundle::open(root_.path() / "out" / "Bundle" / bundle);
    }
    // The first folder in the name decides which bundle the file goes into.
    void writeAsset(const std::string& name, const std::string& text) {
        writeText(root_.path() / "assets" / name, text);
    }
    fs::path packaged() const { return root_.path() / "packaged"; }

    /// Waits for the workers (scene-list files are read there), then runs a frame.
    void frame() {
        // The order matters: stepping before the file has been read could leave the load
        // unfinished, and the result would depend on thread timing.
        engine_->workers().waitIdle();
        step();
    }
    std::shared_ptr<engine::SceneLoadOperation> load(
        const std::string& name, engine::LoadSceneMode mode = engine::LoadSceneMode::Additive) {
        auto op = scenes().loadSceneAsync(name, mode);
        // The name is captured by value because the callback runs in a later frame, when the
        // caller's string may be gone.
        op->onCompleted([name] { gJournal.push_back("done " + name); });
        return op;
    }
};

TEST_F(SceneManagerTest, AnAdditiveLoadCreatesObjectsThenReportsLoadedThenDoneAFrameLater) {
    writeAsset("levels/Level1.scene", sceneText("hero", true));
    ASSERT_TRUE(openBundle("levels.b"));
    step();
    auto op = load("Level1");
    EXPECT_FALSE(op->isDone());
    // A load does not end inside the call that asks for it. Progress waits at 0.9 until a frame
    // creates the objects.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_TRUE(gJournal.empty());

    // A scene from an open bundle needs no file read on a worker, so a plain step is enough here.
    step();
    EXPECT_EQ(gJournal,
              (std::vector<std::string>{"created hero", "loaded Level1 additive", "done Level1"}));
    // Stops the test on a failed load, since the scene is dereferenced next.
    ASSERT_TRUE(op->succeeded());
    engine::Scene& level = *op->scene();
    EXPECT_EQ(level.name(), "Level1");
    // The object made by the created callback went into the scene being loaded.
    ASSERT_EQ(level.rootObjects().size(), 2u);
    EXPECT_EQ(level.rootObjects()[1]->name(), "Spawned by hero");
    EXPECT_EQ(engine_->activeScene().name(), "Main");  // additive: the active scene stays
    EXPECT_EQ(scenes().findScene("Level1"), &level);
}

TEST_F(SceneManagerTest, AnUnloadEndsAtTheEndOfTheFrameAndHandsTheActiveSceneOn) {
    writeAsset("levels/Level1.scene", sceneText("hero"));
    ASSERT_TRUE(openBundle("levels.b"));
    auto op = load("Level1");
    step();
    // Kept as a reference so the test can see it turn empty once the unload has ended.
    engine::Ref<engine::Scene> level = *op->scene();
    // The scene has to be the active one, or its unload would have no active scene to hand on.
    ASSERT_TRUE(scenes().setActiveScene(*level));
    gJournal.clear();

    auto unload = scenes().unloadSceneAsync(*level);
    ASSERT_NE(unload, nullptr);
    unload->onCompleted([] { gJournal.push_back("unloaded"); });
    EXPECT_EQ(scenes().unloadSceneAsync(*level), unload);  // asked again: the same unload
    EXPECT_TRUE(level);
    EXPECT_TRUE(gJournal.empty());

    step();
    // Objects are destroyed first, then the active scene changes, and the operation completes
    // last.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"destroyed hero", "active Level1(gone) -> Main",
                                                  "unloaded"}));
    EXPECT_FALSE(level);
    EXPECT_EQ(&engine_->activeScene(), scenes().findScene("Main"));
    EXPECT_EQ(scenes().loadedSceneCount(), 1u);
}

TEST_F(SceneManagerTest, ASingleLoadReplacesTheOtherScenesButTheKeptAliveOne) {
    writeAsset("levels/Level1.scene", sceneText("hero"));
    ASSERT_TRUE(openBundle("levels.b"));
    auto kept = engine::SceneObject::create("Kept");
    kept->addComponent<Witness>()->label = "kept";
    // Moves the object out of Main into the kept-alive scene, which a single load does not unload.
    kept->keepAliveAcrossScenes();
    engine::SceneObject::create("Old")->addComponent<Witness>()->label = "old";
    engine::Scene& extra = scenes().createScene("Extra");  // no scene-loaded for it
    engine::SceneObject::create("Extra", extra)->addComponent<Witness>()->label = "extra";
    // Drops the "created" lines of the set-up, which were written before the labels were assigned.
    gJournal.clear();

    auto op = load("Level1", engine::LoadSceneMode::Single);
    step();
    // The new objects exist before the old ones are destroyed, and the loaded report comes after
    // the active scene has changed. No "destroyed kept" line may appear.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"created hero", "destroyed old",
                                                  "destroyed extra", "active Main(gone) -> Level1",
                                                  "loaded Level1 single", "done Level1"}));
    EXPECT_EQ(&engine_->activeScene(), op->scene().get());
    // The kept-alive scene still holds its object but is not part of this count.
    EXPECT_EQ(scenes().loadedSceneCount(), 1u);
    EXPECT_EQ(engine_->keptAliveScene().rootObjects().size(), 1u);
}

TEST_F(SceneManagerTest, TheFirstListedSceneIsOpenedAfterTheStartUpHooksBeforeTheFirstFrame) {
    // Has to be written before start(), which reads it. The second entry leads out of the packaged
    // folder, so it is refused with an error while the entries around it stay.
    writeText(packaged() / "SceneList.json",
              R"({"scenes": ["Scenes/Boot.scene", "../Outside.scene", "Scenes/Second.scene"]})");
    writeText(packaged() / "Scenes" / "Boot.scene", sceneText("boot"));
    writeText(packaged() / "Scenes" / "Second.scene", sceneText("second"));
    engine_->addStartupHook([] { gJournal.push_back("hook"); });

    // The first scene is opened inside this call: its lines are in the journal without any frame
    // having run.
    engine_->start();
    EXPECT_EQ(gJournal,
              (std::vector<std::string>{"hook", "created boot", "active Main(gone) -> Boot",
                                        "loaded Boot single"}));
    EXPECT_EQ(engine_->activeScene().name(), "Boot");
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "../Outside.scene"));
    // Two of the three entries are left, so Second has moved up to index 1.
    ASSERT_EQ(scenes().sceneList().size(), 2u);
    EXPECT_EQ(scenes().sceneList()[1].name, "Second");

    // The other listed scenes load by name, their files read on a worker.
    gJournal.clear();
    auto op = load("Second");
    frame();
    EXPECT_EQ(gJournal, (std::vector<std::string>{"created second", "loaded Second additive",
                                                  "done Second"}));
    EXPECT_TRUE(op->succeeded());
}

TEST_F(SceneManagerTest, AListedSceneFileIsReadAndItsComponentTypesPreparedOnAWorker) {
    // Set before the load so that the preparation can tell the two threads apart.
    gMainThread = std::this_thread::get_id();
    writeText(packaged() / "SceneList.json",
              R"({"scenes": ["Scenes/Boot.scene", "Scenes/Heavy.scene"]})");
    writeText(packaged() / "Scenes" / "Boot.scene", sceneText("boot"));
    // Heavy sits on a child object, so the search for types to prepare has to go below the roots.
    // The Witness marks when objects are created.
    writeText(packaged() / "Scenes" / "Heavy.scene", R"({"objects": [{"name": "Big", "children": [
        {"name": "Part", "components": [{"type": "Heavy"}]}]}, {"name": "Mark", "components": [
        {"type": "Witness", "fields": {"label": "heavy"}}]}]})");
    engine_->start();
    gJournal.clear();
    auto op = load("Heavy");
    frame();
    // The preparation is finished before the first object is created.
    EXPECT_EQ(gJournal, (std::vector<std::string>{"prepared on a worker", "created heavy",
                                                  "loaded Heavy additive", "done Heavy"}));
    EXPECT_TRUE(op->succeeded());
}

TEST_F(SceneManagerTest, ListedScenesFindTheirAssetsInOpenBundlesThenInThePackagedData) {
    // The asset is named without its file extension: "Notes/Hello" stands for the file
    // Notes/Hello.txt.
    const auto noteScene = [](const std::string& label, const std::string& asset) {
        return R"({"objects": [{"name": ")" + label +
               R"(", "components": [{"type": "Witness", "fields": {"label": ")" + label +
               R"(", "note": {"asset": ")" + asset + R"("}}}]}]})";
    };
    writeText(packaged() / "SceneList.json",
              R"({"scenes": ["Scenes/Boot.scene", "Scenes/Later.scene", "Scenes/Lost.scene"]})");
    writeText(packaged() / "Scenes" / "Boot.scene", noteScene("boot", "Notes/Hello"));
    writeText(packaged() / "Scenes" / "Lost.scene", noteScene("lost", "Notes/Nowhere"));
    writeText(packaged() / "Scenes" / "Later.scene", noteScene("later", "Notes/Hello"));
    writeText(packaged() / "Notes" / "Hello.txt", "packaged");
    // The same asset name with another text, so the text read shows which source answered.
    writeAsset("Notes/Hello.txt", "bundled");

    // The first scene is built before any bundle is open: the packaged file answers.
    engine_->start();
    // Takes the scene's name, not the label, and gives null when the scene is not loaded or has no
    // objects. It looks at the first root object alone.
    auto findWitness = [this](const std::string& scene) -> Witness* {
        engine::Scene* s = scenes().findScene(scene);
        return s == nullptr || s->rootObjects().empty()
                   ? nullptr
                   : s->rootObjects().front()->getComponent<Witness>();
    };
    Witness* boot = findWitness("Boot");
    ASSERT_NE(boot, nullptr);
    ASSERT_TRUE(boot->note);
    EXPECT_EQ(boot->note->text(), "packaged");

    // Once a bundle holding the name is open, it comes first.
    ASSERT_TRUE(openBundle("Notes.b"));
    auto later = load("Later");
    frame();
    ASSERT_TRUE(later->succeeded());
    Witness* second = findWitness("Later");
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->note);
    EXPECT_EQ(second->note->text(), "bundled");

    // A name neither has reads as absent, with a warning that says where it was looked for.
    auto lost = load("Lost");
    frame();
    // An asset that is not found does not fail the load. The object is created with an empty
    // reference.
    ASSERT_TRUE(lost->succeeded());
    Witness* none = findWitness("Lost");
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->note);
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning,
                                      "no open bundle holds it, and the packaged data has no "
                                      "such file"));
}

TEST_F(SceneManagerTest, SourcesAreAskedInOrderAndLoadsEndInTheOrderAsked) {
    // The same name in a bundle and in the list: the bundle's. The asset folder only counts in
    // development mode.
    writeAsset("levels/Arena.scene", sceneText("bundled"));
    writeText(packaged() / "SceneList.json",
              R"({"scenes": ["Scenes/Arena.scene", "Scenes/Listed.scene"]})");
    writeText(packaged() / "Scenes" / "Arena.scene", sceneText("listed arena"));
    writeText(packaged() / "Scenes" / "Listed.scene", sceneText("listed"));
    // Lies outside both the bundles and the scene list, so the first engine cannot find it and the
    // authoring one can.
    writeText(root_.path() / "working" / "Assets" / "BundleData" / "dev" / "Dev.scene",
              sceneText("dev"));
    // Opens the listed Arena as the first scene. The later load by the same name still goes
    // through and takes the bundle's file.
    engine_->start();
    ASSERT_TRUE(openBundle("levels.b"));
    gJournal.clear();

    auto listed = load("Listed");  // read on a worker: the bundle load behind it waits for it
    auto arena = load("Arena");
    auto dev = load("Dev");
    frame();
    // Dev fails, yet its completion waits its turn behind the two loads asked for earlier. It
    // leaves no created or loaded line.
    EXPECT_EQ(gJournal, (std::vector<std::string>{
                            "created listed", "loaded Listed additive", "done Listed",
                            "created bundled", "loaded Arena additive", "done Arena", "done Dev"}));
    EXPECT_FALSE(dev->succeeded());

    auto config = defaultConfig();
    config.app.isAuthoring = true;
    // The new engine's scene manager does not have the fixture's listeners, which is why the
    // journal below shows created and done lines alone.
    makeEngine(config);
    gJournal.clear();
    engine_->start();
    load("Dev");
    frame();
    // The start opens the first listed scene; no bundle is open now.
    EXPECT_EQ(gJournal,
              (std::vector<std::string>{"created listed arena", "created dev", "done Dev"}));
}

TEST_F(SceneManagerTest, ALoadThatCannotBeDoneCompletesWithAnErrorAndChangesNothing) {
    writeAsset("levels/Level1.scene", sceneText("hero"));
    writeText(packaged() / "SceneList.json",
              R"({"scenes": ["Scenes/Boot.scene", "Scenes/Broken.scene", "Scenes/Missing.scene",
                             "Scenes/Alien.scene"]})");
    writeText(packaged() / "Scenes" / "Boot.scene", sceneText("boot"));
    writeText(packaged() / "Scenes" / "Broken.scene", R"({"objects": [)");
    writeText(packaged() / "Scenes" / "Alien.scene",
              R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})");
    engine_->start();
    // The handle is kept because the test unloads this bundle while a load from it is still
    // waiting.
    auto bundle = openBundle("levels.b");
    gJournal.clear();

    struct Case {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"Nowhere", "no open bundle holds it and the scene list does not name it"},
        {"Broken", "Scenes/Broken.scene"},
        {"Missing", "Scenes/Missing.scene cannot be read"},
        {"Alien", "NoSuchType"},
        {"Level1", "its bundle was unloaded before the load ended"},
    };
    std::vector<std::shared_ptr<engine::SceneLoadOperation>> ops;
    // Asks the manager directly and not through load(), whose "done" lines would fill the journal
    // that has to stay empty.
    for (const Case& c : cases) ops.push_back(scenes().loadSceneAsync(c.name));
    // Comes after the requests on purpose: Level1 was found in the bundle when asked for and loses
    // it before the frame that would create its objects.
    bundle->unload(true);
    frame();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        // Adds the case's name to a failure message, since the checks below are the same for each
        // case.
        SCOPED_TRACE(cases[i].name);
        // A failed load counts as done too, so code that waits on isDone() does not hang and has
        // to look at succeeded().
        EXPECT_TRUE(ops[i]->isDone());
        EXPECT_FALSE(ops[i]->succeeded());
        EXPECT_FALSE(ops[i]->scene());
        EXPECT_NE(ops[i]->error().find(cases[i].reason), std::string::npos) << ops[i]->error();
        EXPECT_TRUE(
            log_.containsFragment(engine::LogType::Error,
                                  std::string("The scene ") + cases[i].name + " cannot be loaded"));
    }
    EXPECT_TRUE(gJournal.empty());  // no objects, no callbacks
    EXPECT_EQ(scenes().loadedSceneCount(), 1u);
    EXPECT_EQ(engine_->activeScene().name(), "Boot");
}

TEST_F(SceneManagerTest, RefusalsLeaveTheScenesAsTheyAre) {
    engine::Scene& main = engine_->activeScene();
    engine::SceneObject::create("Stays");
    EXPECT_EQ(scenes().unloadSceneAsync(main), nullptr);
    EXPECT_EQ(scenes().unloadSceneAsync(engine_->keptAliveScene()), nullptr);
    EXPECT_FALSE(scenes().setActiveScene(engine_->keptAliveScene()));
    EXPECT_FALSE(scenes().setActiveScene(engine_->templateScene()));

    // With a second scene, one of the two may go, not both.
    engine::Scene& other = scenes().createScene("Other");
    // Main stays until the end of the frame but already counts as leaving, so Other is now the
    // last scene and its unload is refused.
    ASSERT_NE(scenes().unloadSceneAsync(main), nullptr);
    EXPECT_EQ(scenes().unloadSceneAsync(other), nullptr);
    step();
    EXPECT_EQ(&engine_->activeScene(), &other);
    // One error for each refusal: two unloads and two activations above, and the unload of Other.
    // The accepted unload of Main adds none.
    EXPECT_EQ(log_.count(engine::LogType::Error), 5);
    EXPECT_TRUE(log_.contains(engine::LogType::Error,
                              "The scene Main cannot be unloaded: it is the only loaded scene"));
    // The object in Main has no Witness, so its destruction leaves no line, and creating Other
    // reports no loaded scene.
    EXPECT_TRUE(gJournal == (std::vector<std::string>{"active Main(gone) -> Other"}));
}

}  // namespace lframe::test
