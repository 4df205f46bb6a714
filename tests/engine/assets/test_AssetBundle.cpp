// Resource bundles built from a real asset folder: opening (now and on a worker), loading by
// name and type, references across bundles, unloading with and without objects, bad files.
#include <filesystem>
#include <map>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "TestComponents.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetFolder.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/data/ZipArchive.h"
#include "engine/object/Scene.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::readText;
using lframe::test::writeText;

// Names three assets without their extensions. ui/Note and ui/Item land in the panel's own bundle,
// while art/Logo lands in art.b, so one template covers references inside a bundle and across
// bundles.
constexpr const char* kPanel = R"({"root": {"name": "Panel", "components": [
    {"type": "Probe", "fields": {"label": "panel", "icon": {"asset": "art/Logo"},
                                 "note": {"asset": "ui/Note"}, "prefab": {"asset": "ui/Item"}}}]}})";
constexpr const char* kItem = R"({"root": {"name": "Item", "components": [{"type": "Probe"}]}})";
// A scene lists its top objects under "objects", where a template has a single "root". The
// reference to art/Logo makes levels.b depend on art.b.
constexpr const char* kLevel = R"({"objects": [{"name": "Hero", "components": [
    {"type": "Probe", "fields": {"label": "hero", "icon": {"asset": "art/Logo"}}}]}]})";

// Each test gets its own asset folder under root_ and builds it into out_ before the body runs. A
// top folder of the assets becomes one bundle: art, levels and ui give art.b, levels.b and ui.b,
// and the build adds Bundle.b, which holds the manifest.
class AssetBundleTest : public lframe::test::EngineFixture {
protected:
    AssetBundleTest() {
        writeText(assets_ / "ui" / "Panel.template", kPanel);
        writeText(assets_ / "ui" / "Item.template", kItem);
        writeText(assets_ / "ui" / "Note.txt", "hello");
        writeText(assets_ / "levels" / "Level1.scene", kLevel);
        // copy_file does not create the folder it copies into, so art has to exist first.
        fs::create_directories(assets_ / "art");
        fs::copy_file(fs::path(LFRAME_DATA_DIR) / "BundleData" / "common" / "Logo.png",
                      assets_ / "art" / "Logo.png");
        // A constructor cannot use the ASSERT macros, which return from the function. A failed
        // build is therefore recorded here and the test body still runs.
        auto report = engine::buildBundles({assets_, out_, {}});
        EXPECT_TRUE(report.ok()) << report.error();
    }
    fs::path bundle(const std::string& name) const { return out_ / "Bundle" / name; }

    // Both paths are initialised after the base class's root_, which they read, and before the
    // constructor body, which writes to them.
    fs::path assets_ = root_.path() / "assets";
    fs::path out_ = root_.path() / "out";
};

TEST_F(AssetBundleTest, AssetsLoadByNameAndTypeWithReferencesAcrossBundles) {
    auto art = engine::AssetBundle::open(bundle("art.b"));
    auto ui = engine::AssetBundle::open(bundle("ui.b"));
    ASSERT_TRUE(art && ui);
    // An asset's name is its path below the asset folder without the extension, so
    // ui/Panel.template is ui/Panel.
    EXPECT_EQ(ui->assetNames(), (std::vector<std::string>{"ui/Item", "ui/Note", "ui/Panel"}));
    EXPECT_EQ(ui->assetType("ui/Panel"), "template");
    // Just the reference that leaves the bundle is listed. The panel also names ui/Note and
    // ui/Item, but those sit in ui.b itself.
    EXPECT_EQ(ui->references("ui/Panel"), (std::vector<std::string>{"art/Logo"}));

    auto panel = ui->loadAsset<engine::SceneObject>("ui/Panel");
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isTemplate());
    auto* probe = panel->getComponent<Probe>();
    ASSERT_TRUE(probe->icon);
    // The logo is 32 by 16 pixels. With no settings beside the image, the sprite covers the whole
    // texture and has its pivot in the middle.
    EXPECT_EQ(probe->icon->textureSize(), glm::vec2(32, 16));
    EXPECT_EQ(probe->icon->rect(), (engine::Rect{0, 0, 32, 16}));
    EXPECT_EQ(probe->icon->pivot(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(probe->note->text(), "hello");
    // Following the reference and asking by name must end at one object, or two copies of ui/Item
    // would exist.
    EXPECT_EQ(probe->prefab.get(), ui->loadAsset<engine::SceneObject>("ui/Item").get());
    // Asked again: the same objects. Untyped: the image's main object, its texture.
    EXPECT_EQ(ui->loadAsset<engine::SceneObject>("ui/Panel").get(), panel.get());
    // One image asset yields two objects, a texture and a sprite, and the requested type picks
    // between them.
    EXPECT_EQ(art->loadAsset("art/Logo").get(), probe->icon->texture().get());
    EXPECT_EQ(art->loadAsset<engine::Sprite>("art/Logo").get(), probe->icon.get());
    // A name that exists but holds another type gives an empty reference, the same result as an
    // unknown name on the next line.
    EXPECT_FALSE(ui->loadAsset<engine::Sprite>("ui/Panel"));
    EXPECT_FALSE(ui->loadAsset("ui/Nothing"));
    // Writing the loaded panel turns the sprite object back into the asset name it came from, so
    // the reference survives a round trip.
    EXPECT_EQ(engine::writeTemplate(*panel).find("\"asset\": \"art/Logo\"") != std::string::npos,
              true);
}

// Sets up one object of each sort that can outlive a bundle, a copy and a scene object, and then
// unloads the bundles their assets came from.
TEST_F(AssetBundleTest, UnloadWithObjectsKillsAssetsButNotCopiesOrScenes) {
    auto art = engine::AssetBundle::open(bundle("art.b"));
    auto ui = engine::AssetBundle::open(bundle("ui.b"));
    auto levels = engine::AssetBundle::open(bundle("levels.b"));
    auto panel = ui->loadAsset<engine::SceneObject>("ui/Panel");
    auto copy = engine::instantiate(*panel);
    // The scene is found by its bare file name, Level1, not by the asset name levels/Level1, and
    // without saying which bundle holds it.
    engine::Ref<engine::SceneAsset> level = engine::AssetBundle::findScene("Level1");
    ASSERT_TRUE(level);
    engine::Scene& scene = engine_->createScene(level->sceneName());
    ASSERT_TRUE(level->loadInto(scene));
    Probe* hero = scene.rootObjects().at(0)->getComponent<Probe>();
    ASSERT_TRUE(hero->icon);
    // A separate reference taken while the sprite is alive. It shows below that the object itself
    // is gone, not just the field in the copy.
    auto sprite = copy->getComponent<Probe>()->icon;
    ASSERT_TRUE(sprite);

    // Passing true destroys the objects loaded from the bundle as well. The references held by the
    // copy and by the hero then read as empty instead of dangling.
    art->unload(true);
    EXPECT_FALSE(art);
    EXPECT_FALSE(sprite);
    EXPECT_FALSE(hero->icon);
    EXPECT_FALSE(copy->getComponent<Probe>()->icon);
    ui->unload(true);
    // The template dies with its bundle, but the copy made from it is an independent object and
    // keeps its own field values.
    EXPECT_FALSE(panel);
    EXPECT_TRUE(copy);
    EXPECT_EQ(copy->getComponent<Probe>()->label, "panel");
    // Loading the panel also brought in ui/Item through the prefab field. A count of zero shows
    // that both templates left the template scene.
    EXPECT_EQ(engine_->templateScene().objectCount(), 0u);
    EXPECT_EQ(engine::AssetBundle::openBundles().size(), 1u);  // levels.b
    // Runs a frame while the copy and the hero are still alive with their sprites gone.
    step();
}

// Passing false closes the bundle and leaves its loaded objects alive. The manifest is the case
// where this matters: it is read after Bundle.b is closed.
TEST_F(AssetBundleTest, UnloadWithoutObjectsKeepsTheManifestAndAnotherBundlesAssetReadsAbsent) {
    auto manifestBundle = engine::AssetBundle::open(bundle("Bundle.b"));
    ASSERT_TRUE(manifestBundle);
    auto manifests = manifestBundle->loadAllAssets<engine::BundleManifest>();
    ASSERT_EQ(manifests.size(), 1u);
    engine::Ref<engine::BundleManifest> manifest = manifests[0];
    manifestBundle->unload(false);
    EXPECT_FALSE(manifestBundle);
    ASSERT_TRUE(manifest);
    // The manifest lists the content bundles and leaves out Bundle.b, the one that holds it.
    EXPECT_EQ(manifest->allBundles(), (std::vector<std::string>{"art.b", "levels.b", "ui.b"}));
    EXPECT_EQ(manifest->directDependencies("ui.b"), (std::vector<std::string>{"art.b"}));
    EXPECT_EQ(manifest->directDependencies("levels.b"), (std::vector<std::string>{"art.b"}));
    // An unknown bundle name gives an empty list, the same answer as for a bundle without
    // dependencies.
    EXPECT_TRUE(manifest->directDependencies("missing.b").empty());

    // art.b is not open: the panel loads, its sprite reads absent with a warning.
    auto ui = engine::AssetBundle::open(bundle("ui.b"));
    // The missing dependency does not fail the load: the panel arrives with that one field empty.
    auto panel = ui->loadAsset<engine::SceneObject>("ui/Panel");
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->getComponent<Probe>()->icon);
    EXPECT_TRUE(log_.containsFragment(
        engine::LogType::Warning, "the asset art/Logo reads as absent: no open bundle holds it"));
}

TEST_F(AssetBundleTest, AsyncOpenRunsOnAWorkerAndCompletesOnTheMainThread) {
    auto operation = engine::openBundleAsync(bundle("ui.b"));
    // A path that does not exist still returns an operation. The failure shows as a finished
    // operation without a bundle, plus a warning.
    auto missing = engine::openBundleAsync(root_.path() / "nowhere.b");
    // A default id stands for no thread, so the comparison below also fails if the callback never
    // ran.
    std::thread::id completedOn;
    operation->onCompleted([&] { completedOn = std::this_thread::get_id(); });
    // Waits until the workers have nothing left to do. Their results are handed over in step(),
    // which is why the operation is not done in between.
    engine_->workers().waitIdle();
    EXPECT_FALSE(operation->isDone());  // posted, not yet delivered
    step();
    ASSERT_TRUE(operation->isDone());
    EXPECT_EQ(completedOn, std::this_thread::get_id());
    ASSERT_TRUE(operation->bundle());
    EXPECT_TRUE(operation->bundle()->contains("ui/Note"));
    ASSERT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->bundle());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "nowhere.b cannot be opened"));
}

// The bundle opened on a worker prepares the types its templates name, there and before the
// main thread gets it; a bundle that names none of them runs no preparation.
TEST_F(AssetBundleTest, OpeningOnAWorkerPreparesTheComponentTypesItsTemplatesName) {
    using lframe::test::Prepared;
    // The Prepared component sits on a child object, so the build has to collect type names below
    // the root too. Plain.template names Gauge alone.
    writeText(assets_ / "gear" / "Cog.template", R"({"root": {"name": "Cog", "children": [
        {"name": "Teeth", "components": [{"type": "Gauge"}, {"type": "Prepared"}]}]}})");
    writeText(assets_ / "gear" / "Plain.template",
              R"({"root": {"name": "Plain", "components": [{"type": "Gauge"}]}})");
    // Builds again into the same output folder, because the fixture's build ran before the gear
    // folder existed.
    ASSERT_TRUE(engine::buildBundles({assets_, out_, {}}).ok());
    // The counter is static and may have been raised by an earlier test in this process, so the
    // checks compare with this value and not with zero.
    const int before = Prepared::preparations;

    // The templates in ui.b name Probe and not Prepared, so opening it must leave the counter
    // alone.
    auto plain = engine::openBundleAsync(bundle("ui.b"));
    engine_->workers().waitIdle();
    step();
    ASSERT_TRUE(plain->isDone());
    EXPECT_EQ(Prepared::preparations, before);

    auto gear = engine::openBundleAsync(bundle("gear.b"));
    // Starts at -1 so that a callback that never runs cannot pass for a count.
    int preparedWhenDelivered = -1;
    // Reads the counter at the moment of delivery. Reading it after step() would not show that the
    // preparation came first.
    gear->onCompleted([&] { preparedWhenDelivered = Prepared::preparations; });
    engine_->workers().waitIdle();
    step();
    ASSERT_TRUE(gear->isDone() && gear->bundle());
    // Exactly one more run: opening the bundle prepares the type once, although no asset has been
    // loaded yet.
    EXPECT_EQ(preparedWhenDelivered, before + 1);
    // The test thread is the main thread here, so a different id means the preparation ran on a
    // worker.
    EXPECT_NE(Prepared::preparedOn.load(), std::this_thread::get_id());
    // The index says which asset names it.
    engine::ZipReader reader(bundle("gear.b"));
    std::string index;
    // Looks for the index by name instead of relying on its position in the archive. The inner
    // loop reads 4096 bytes at a time until a read returns 0.
    for (std::size_t i = 0; i < reader.entryCount(); ++i) {
        if (reader.entryName(i) != "index.json") continue;
        auto entry = reader.openEntry(i);
        char buffer[4096];
        while (std::size_t n = entry.read(buffer, sizeof buffer)) index.append(buffer, n);
    }
    const auto json = nlohmann::json::parse(index);
    // Keyed by asset name, so the checks do not depend on the order of assets in the index.
    std::map<std::string, nlohmann::json> components;
    for (const auto& asset : json["assets"]) components[asset["name"]] = asset["components"];
    // Gauge and Prepared come from the child Teeth, yet they are listed under the asset gear/Cog
    // as a whole.
    EXPECT_EQ(components["gear/Cog"], nlohmann::json({"Gauge", "Prepared"}));
    EXPECT_EQ(components["gear/Plain"], nlohmann::json({"Gauge"}));
}

// Opens one path twice before the file is replaced and once after, to show that a bundle's content
// is fixed when it is opened.
TEST_F(AssetBundleTest, AnOpenBundleKeepsReadingTheFileItOpened) {
    auto first = engine::AssetBundle::open(bundle("ui.b"));
    auto second = engine::AssetBundle::open(bundle("ui.b"));
    ASSERT_TRUE(first && second);
    // An update replaces the file (written beside it and renamed over it).
    writeText(assets_ / "ui" / "Note.txt", "updated");
    // The new bundles go into a separate folder, so the file being read is not written to. The
    // rename then swaps it in under the old path.
    auto rebuilt = engine::buildBundles({assets_, root_.path() / "next", {}});
    ASSERT_TRUE(rebuilt.ok());
    fs::rename(root_.path() / "next" / "Bundle" / "ui.b", bundle("ui.b"));
    // The note is first loaded after the swap, so the old text must come from the file opened
    // earlier and not from an object already in memory.
    EXPECT_EQ(first->loadAsset<engine::TextAsset>("ui/Note")->text(), "hello");
    // Unloading one of the two must not take the file away from the other, which loads its own
    // note on the next line.
    first->unload(true);
    EXPECT_EQ(second->loadAsset<engine::TextAsset>("ui/Note")->text(), "hello");
    auto third = engine::AssetBundle::open(bundle("ui.b"));
    EXPECT_EQ(third->loadAsset<engine::TextAsset>("ui/Note")->text(), "updated");
}

/// A bundle file written by hand: an index and entries.
void writeBundle(const fs::path& path, const std::string& index,
                 const std::vector<std::pair<std::string, std::string>>& entries) {
    engine::ZipWriter zip(path);
    zip.addBytes("index.json", index, 0, 6);
    for (const auto& [name, bytes] : entries) zip.addBytes(name, bytes, 0, 0);
    // A zip's directory sits at the end of the file, so the archive has to be finished before a
    // test opens it.
    zip.close();
}

// Builds an index with one asset. The arguments go into the JSON without escaping, so they must
// not contain quotes or backslashes.
std::string indexOf(const std::string& name, const std::string& type, const std::string& entry) {
    return R"({"bundle": "bad.b", "assets": [{"name": ")" + name + R"(", "type": ")" + type +
           R"(", "entry": ")" + entry + R"("}]})";
}

// Each case writes one bad file and expects no bundle and a warning with the reason. These faults
// are found while opening, before an asset is asked for.
TEST_F(AssetBundleTest, BadFilesOpenAsNoBundleWithTheReason) {
    // Real bundle bytes for the truncated case. The first half lacks the directory at the end of
    // the zip, so it is reported just like plain text.
    const std::string good = readText(bundle("ui.b"));
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", [&](const fs::path& p) { writeText(p, good.substr(0, good.size() / 2)); },
         "Not a zip archive"},
        {"not a zip", [](const fs::path& p) { writeText(p, "just text"); }, "Not a zip archive"},
        {"no index", [](const fs::path& p) { writeBundle(p, "", {}); }, "the index does not parse"},
        {"missing entry",
         [](const fs::path& p) { writeBundle(p, indexOf("a/B", "text", "assets/a/B.txt"), {}); },
         "the index names the entry assets/a/B.txt, which the file lacks"},
        {"unsafe entry",
         [](const fs::path& p) {
             // The archive really holds an entry of this name, so the refusal is about the name
             // and not about a missing entry.
             writeBundle(p, indexOf("a/B", "text", "../B.txt"), {{"../B.txt", "x"}});
         },
         "the unsafe entry name \"../B.txt\""},
        {"absolute entry",
         [](const fs::path& p) {
             // The archive stores the entry without the leading slash. The warning must still be
             // about the name in the index, not about an entry the file lacks.
             writeBundle(p, indexOf("a/B", "text", "/etc/B.txt"), {{"etc/B.txt", "x"}});
         },
         "the unsafe entry name \"/etc/B.txt\""},
    };
    for (const Case& c : cases) {
        // The log is cleared for each case, because two cases share a message and an earlier
        // warning could satisfy a later check.
        log_.clear();
        const fs::path path = root_.path() / "bad.b";
        c.make(path);
        EXPECT_FALSE(engine::AssetBundle::open(path)) << c.what;
        EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, c.message))
            << c.what << ": "
            << (log_.texts(engine::LogType::Warning).empty()
                    ? ""
                    : log_.texts(engine::LogType::Warning).front());
    }
}

// The counterpart to the bad files above: the index is sound and its entries exist, so the bundle
// opens, and each asset fails by itself when it is loaded.
TEST_F(AssetBundleTest, AssetsThatDoNotLoadAreAbsentAndLeaveNothing) {
    const fs::path path = root_.path() / "bad.b";
    // Five different failures: JSON that stops early, an unknown component type, an image that
    // does not decode, a sound file that is just its first four bytes, and a kind without a
    // loader.
    writeBundle(path,
                R"({"bundle": "bad.b", "assets": [
                    {"name": "a/Broken", "type": "template", "entry": "assets/a/Broken.template"},
                    {"name": "a/Wrong", "type": "template", "entry": "assets/a/Wrong.template"},
                    {"name": "a/Picture", "type": "sprite", "entry": "assets/a/Picture.png"},
                    {"name": "a/Clip", "type": "audioclip", "entry": "assets/a/Clip.wav"},
                    {"name": "a/Movie", "type": "videoclip", "entry": "assets/a/Movie.mp4"}]})",
                {{"assets/a/Broken.template", R"({"root": {)"},
                 {"assets/a/Wrong.template", R"({"root": {"components": [{"type": "Nope"}]}})"},
                 {"assets/a/Picture.png", "not a picture"},
                 {"assets/a/Clip.wav", "RIFF"},
                 {"assets/a/Movie.mp4", "not a video"}});
    auto bad = engine::AssetBundle::open(path);
    ASSERT_TRUE(bad);  // the bytes are only read when an asset is asked for
    EXPECT_FALSE(bad->loadAsset("a/Broken"));
    EXPECT_FALSE(bad->loadAsset("a/Wrong"));
    EXPECT_FALSE(bad->loadAsset<engine::Sprite>("a/Picture"));
    EXPECT_FALSE(bad->loadAsset("a/Clip"));
    EXPECT_FALSE(bad->loadAsset("a/Movie"));
    // Failed loads are logged as errors, while a bundle that cannot be opened gives a warning. The
    // text names the bundle, the asset and the reason.
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error,
                                      "bad.b: a/Broken cannot be loaded: invalid JSON"));
    EXPECT_TRUE(log_.contains(engine::LogType::Error,
                              "bad.b: a/Wrong cannot be loaded: root.components[0].type: unknown "
                              "component type Nope"));
    EXPECT_TRUE(log_.containsFragment(
        engine::LogType::Error, "bad.b: a/Picture cannot be loaded: the image does not decode"));
    EXPECT_TRUE(
        log_.contains(engine::LogType::Error, "bad.b: a/Clip cannot be loaded: not a sound file"));
    EXPECT_TRUE(log_.contains(engine::LogType::Error,
                              "bad.b: a/Movie cannot be loaded: no loader is registered for assets "
                              "of the kind videoclip"));
    // A template that fails partway must not leave a half-made object behind in the template
    // scene.
    EXPECT_EQ(engine_->templateScene().objectCount(), 0u);
}

TEST_F(AssetBundleTest, ADamagedEntryFailsItsLoadOnly) {
    // The image is stored as it is: flip bytes inside it, after the index.
    std::string bytes = readText(bundle("art.b"));
    // Finds the image by its PNG signature, which works because the entry is stored without
    // compression. The hex escape ends before the P, which is not a hex digit.
    const std::size_t png = bytes.find("\x89PNG");
    ASSERT_NE(png, std::string::npos);
    // XOR with a nonzero value changes each of the eight bytes and keeps the length, so the
    // offsets in the zip directory still hold and the file opens. The 8-byte signature and 25-byte
    // header chunk end at 33, so the damage lies beyond them.
    for (std::size_t i = 40; i < 48; ++i) bytes[png + i] ^= 0x5A;
    writeText(root_.path() / "damaged.b", bytes);
    auto damaged = engine::AssetBundle::open(root_.path() / "damaged.b");
    ASSERT_TRUE(damaged);
    // The failure is reported as an entry that cannot be read, unlike the picture in the test
    // above, whose bytes are read but do not decode.
    EXPECT_FALSE(damaged->loadAsset<engine::Sprite>("art/Logo"));
    EXPECT_TRUE(
        log_.containsFragment(engine::LogType::Error, "damaged.b: art/Logo cannot be read"));
}

TEST_F(AssetBundleTest, LooseFilesLoadLikeBundleAssets) {
    engine::AssetFolder folder(assets_);
    // The extension is given with the name here. References inside the panel carry none, and the
    // folder still finds Logo.png and Note.txt for them.
    auto panel = folder.loadAsset<engine::SceneObject>("ui/Panel", {".template"});
    ASSERT_TRUE(panel);
    Probe* probe = panel->getComponent<Probe>();
    ASSERT_TRUE(probe->icon);
    EXPECT_EQ(probe->icon->textureSize(), glm::vec2(32, 16));
    EXPECT_EQ(folder.loadAsset("ui/Note").get(), probe->note.get());
    // The extension list limits the search: ui/Note exists as .txt, so asking for .png finds
    // nothing.
    EXPECT_FALSE(folder.loadAsset("ui/Note", std::vector<std::string_view>{".png"}));
    // A name that climbs out of the folder is refused with an error, whether or not such a file
    // exists.
    EXPECT_FALSE(folder.loadAsset("../secret"));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, "is not a safe relative name"));
    // Unloading the folder destroys what it loaded, as unload(true) does for a bundle.
    folder.unloadAll();
    EXPECT_FALSE(panel);
}

TEST_F(AssetBundleTest, TheBuildRefusesWhatTheReaderWouldAndNamesTheFileAndPath) {
    // What the build refuses, the reader refuses with the same words; what it lets through
    // reads (field values are the reader's alone to check).
    const struct {
        const char* text;
        const char* message;  // empty: builds
    } cases[] = {
        {R"({"root": {"components": [{"type": "Probe", "id": 2, "fields": {
            "onPoke": [{"target": {"ref": 2}, "operation": "Add", "argument": 3},
                       {"target": {"ref": 3}, "operation": "Poke"}],
            "onValue": [{"target": {"ref": 2}, "operation": "Grow", "dynamic": true}]}}],
            "children": [{"components": [{"type": "Probe", "id": 3}]}]}})",
         ""},
        {R"({"root": {"components": [{"type": "Probe", "fields": {"count": "many"}}]}})", ""},
        {R"({"root": {"components": [{"type": "Probe", "id": 2, "fields": {"onPoke": [
            {"target": {"ref": 2}, "operation": "Jump"}]}}]}})",
         "root.components[0].fields.onPoke[0].operation: Probe has no operation Jump"},
        {R"({"root": {"components": [{"type": "Probe", "id": 2, "fields": {"onPoke": [
            {"target": {"ref": 2}, "operation": "Say"}]}}]}})",
         "root.components[0].fields.onPoke[0]: Probe.Say takes a text, not nothing"},
        {R"({"root": {"components": [{"type": "Probe", "id": 2, "fields": {"onValue": [
            {"target": {"ref": 2}, "operation": "Say", "dynamic": true}]}}]}})",
         "root.components[0].fields.onValue[0]: Probe.Say takes a text, not a number"},
        {R"({"root": {"components": [{"type": "Probe", "id": 2, "fields": {"onValue": [
            {"target": {"ref": 2}, "operation": "Grow", "dynamic": true, "argument": 1}]}}]}})",
         "root.components[0].fields.onValue[0].argument: a dynamic call takes no argument"},
        {R"({"root": {"components": [{"type": "Probe", "id": 2, "fields": {"onPoke": [
            {"target": {"ref": 2}, "operation": "Poke", "when": 1}]}}]}})",
         "root.components[0].fields.onPoke[0].when: no such member"},
        {R"({"root": {"id": 1, "components": [{"type": "Probe", "fields": {"onPoke": [
            {"target": {"ref": 1}, "operation": "Poke"}]}}]}})",
         "root.components[0].fields.onPoke[0].target: the id 1 is not a component"},
        {R"({"root": {"components": [{"type": "Probe", "fields": {"onPoke": [
            {"target": {"ref": 9}, "operation": "Poke"}]}}]}})",
         "root.components[0].fields.onPoke[0].target: no object or component of this file has "
         "the id 9"},
        {R"({"root": {"children": [{"components": [{"type": "Probe", "fields": {"sped": 1}}]}]}})",
         "root.children[0].components[0].fields.sped: Probe has no field sped"},
        {R"({"root": {"components": [{"type": "Raycaster"}]}})",
         "root.components[0].type: Raycaster is abstract and cannot be made from data"},
        {R"({"root": {"id": 1, "children": [{"id": 1}]}})",
         "root.children[0].id: the id 1 is used twice in this file"},
        {R"({"root": {"transform": {"spin": 1}}})", "root.transform.spin: no such member"},
        {R"({"objects": []})", "objects: no such member"},
    };
    // Runs each text through both the build and the reader. A fresh folder per case keeps the
    // template as the sole input, so a report can concern nothing else.
    for (const auto& c : cases) {
        lframe::test::TempDir dir;
        writeText(dir / "assets/ui/P.template", c.text);
        const auto report = engine::buildBundles({dir / "assets", dir / "out", {}});
        // Cleared after the build, so an error found below must come from the reader.
        log_.clear();
        const bool reads =
            static_cast<bool>(engine::readTemplate(c.text, {.fileName = "ui/P.template"}));
        // The texts that build stop here without a check on the reader, because a count of "many"
        // passes the build though the field is an int.
        if (std::string(c.message).empty()) {
            EXPECT_TRUE(report.ok()) << report.error();
            EXPECT_TRUE(report->warnings.empty()) << c.text;
            continue;
        }
        // Both sides start with the file's path below the asset folder. The misspelled field, for
        // example, gives "ui/P.template: root.children[0].components[0].fields.sped: Probe has no
        // field sped".
        const std::string expected = std::string("ui/P.template: ") + c.message;
        EXPECT_FALSE(report.ok()) << c.text;
        EXPECT_EQ(report.error(), expected);
        EXPECT_FALSE(reads) << c.text;
        EXPECT_TRUE(log_.containsFragment(engine::LogType::Error, expected)) << c.text;
    }
}

TEST_F(AssetBundleTest, TheBuildChecksScenesAndWarnsOfTypesItsProgramDoesNotKnow) {
    lframe::test::TempDir dir;
    writeText(dir / "assets/levels/Start.scene",
              R"({"objects": [{"components": [{"type": "Probe", "fields": {"sped": 1}}]}]})");
    auto report = engine::buildBundles({dir / "assets", dir / "out", {}});
    // In a scene the path to the fault starts at objects[0], where a template's starts at root.
    EXPECT_EQ(report.error(),
              "levels/Start.scene: objects[0].components[0].fields.sped: Probe has no field sped");

    // Overwrites the faulty scene. Elsewhere is not registered in this program, so neither its
    // field x nor the operation Anything, called on id 4, can be checked.
    writeText(dir / "assets/levels/Start.scene",
              R"({"objects": [{"components": [{"type": "Elsewhere", "id": 4, "fields": {"x": 1}},
                  {"type": "Probe", "fields": {"onPoke": [{"target": {"ref": 4},
                                                          "operation": "Anything"}]}}]}]})");
    report = engine::buildBundles({dir / "assets", dir / "out", {}});
    EXPECT_TRUE(report.ok()) << report.error();
    // Comparing the whole list shows that the unknown type gives one warning, and that the call
    // bound to it adds no second one.
    EXPECT_EQ(report->warnings,
              std::vector<std::string>{
                  "levels/Start.scene: objects[0].components[0].type: unknown component type "
                  "Elsewhere; its fields and the calls bound to it are not checked"});
}

TEST_F(AssetBundleTest, LooseFilesOfOneNameAreChosenInTheLoadersExtensionOrder) {
    const fs::path data = fs::path(LFRAME_DATA_DIR) / "BundleData";
    // Puts a .jpg beside the fixture's Logo.png, so the name art/Logo now fits two files.
    fs::copy_file(data / "common" / "Backdrop.jpg", assets_ / "art" / "Logo.jpg");
    // Copies two different sounds under one name, giving Tone.wav and Tone.ogg.
    for (const char* extension : {".wav", ".ogg"})
        fs::copy_file(
            data / "audio" / (std::string(extension) == ".wav" ? "Click.wav" : "Theme.ogg"),
            assets_ / "art" / (std::string("Tone") + extension));
    engine::AssetFolder folder(assets_);
    const struct {
        const char* asset;
        const char* first;  // what a name without extension finds
    } cases[] = {{"art/Logo", ".png"}, {"art/Tone", ".ogg"}};
    for (const auto& c : cases) {
        auto chosen = folder.loadAsset(c.asset);
        ASSERT_TRUE(chosen) << c.asset;
        // Asking with the expected extension must return the very object that the bare name gave,
        // which shows which file was chosen.
        EXPECT_EQ(chosen.get(),
                  folder.loadAsset(c.asset, std::vector<std::string_view>{c.first}).get())
            << c.asset;
    }
    // A reference finds the same file.
    auto panel = folder.loadAsset<engine::SceneObject>("ui/Panel", {".template"});
    ASSERT_TRUE(panel);
    // 32 by 16 is the size of Logo.png, so the panel's reference also took the .png.
    EXPECT_EQ(panel->getComponent<Probe>()->icon->textureSize(), glm::vec2(32, 16));
}

}  // namespace
}  // namespace lframe::test
