// The resource module beside the engine's own bundle calls, where the limit is that the
// framework's bookkeeping (bundle map, bundle table, dependency links and counts, polled
// requests) adds little: a 1 MiB object template in a bundle with two dependencies, through
// LoadAssetAsync and through the engine's open + load; and 1,000 requests for assets spread
// over 100 bundles, both ways. Prints the ratios at the end.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "engine/Engine.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/ComponentRegistration.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"
#include "resources/LBundleMap.h"
#include "resources/LResource.h"

namespace {

namespace fs = std::filesystem;
using bench::printRatio;
using bench::RatioReporter;

// checkTemplate compares the loaded root's child count with this number, so a truncated template
// is caught.
constexpr int kChildren = 4600;  // a little over 1 MiB of template
constexpr int kManyBundles = 100;
// manyAssets is filled bundle by bundle, so asset i belongs to bundle i / kAssetsPerBundle;
// engineThousandLoads relies on that.
constexpr int kAssetsPerBundle = 10;

/// A component that refers to texts of other bundles, so that the template's bundle depends
/// on theirs.
class Note : public engine::Component {
public:
    engine::Ref<engine::TextAsset> text;
    std::string label;
};
// The field names here are the keys bigTemplate writes under "fields", so the two must change
// together.
ENGINE_COMPONENT(Note) {
    type.field("text", &Note::text).field("label", &Note::label);
}

// Creates missing parent folders first. The stream is a temporary, closed at the end of its
// statement, so the bytes are written out before the function returns.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string bigTemplate() {
    std::string children;
    for (int i = 0; i < kChildren; ++i) {
        if (i > 0) children += ",\n";
        // Even rows refer to left/Text and odd rows to right/Text, which gives the template's
        // bundle its two dependencies: Row0 takes left, Row1 takes right.
        const char* dep = i % 2 == 0 ? "left/Text" : "right/Text";
        children +=
            R"({"name": "Row)" + std::to_string(i) + R"(", "transform": {"position": {"x": )" +
            std::to_string(i) +
            R"(, "y": 1.5, "z": -2}}, "components": [{"type": "Note", "fields": {"text": {"asset": ")" +
            dep + R"("}, "label": "row )" + std::to_string(i) +
            R"( of the big form, with some words to carry"}}]})";
    }
    return R"({"root": {"name": "Big", "children": [)" + children + "]}}";
}

/// A packaged tree, written once: the big template's three bundles, and 100 bundles of texts.
struct Data {
    fs::path root;
    std::unique_ptr<engine::Engine> engine;
    engine::Ref<engine::SceneObject> holder;
    // Plain pointer to the component added to holder's object; it is not owned here.
    lframe::LResource* resource = nullptr;
    std::vector<std::string> manyAssets;
    // In the same order as manyAssets, with one path for every kAssetsPerBundle names there.
    std::vector<fs::path> manyBundles;
    std::size_t templateBytes = 0;

    // The order matters: sources are written, bundles built from them and the bundle map saved
    // before the engine starts and the manifest is requested. Any step that fails throws, so no
    // benchmark runs on a half-built tree.
    Data() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        // mkdtemp writes the chosen name over the six X's, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/lframe-bench-resource-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        const fs::path assets = root / "assets";
        const std::string big = bigTemplate();
        templateBytes = big.size();
        writeFile(assets / "big/Form.template", big);
        writeFile(assets / "left/Text.txt", "left");
        writeFile(assets / "right/Text.txt", "right");
        for (int b = 0; b < kManyBundles; ++b) {
            const std::string bundle = "many" + std::to_string(b);
            manyBundles.push_back(root / "persistent/AssetData/Bundle" / (bundle + ".b"));
            for (int a = 0; a < kAssetsPerBundle; ++a) {
                const std::string name = bundle + "/Text" + std::to_string(a);
                manyAssets.push_back(name);
                // Every text is 512 copies of one letter, from 'a' for Text0 to 'j' for Text9.
                writeFile(assets / (name + ".txt"), std::string(512, 'a' + a));
            }
        }
        const fs::path out = root / "persistent/AssetData";
        const auto report = engine::buildBundles({assets, out, {}});
        if (!report.ok()) throw std::runtime_error(report.error());
        // The builder's asset-to-bundle pairs are copied into the framework's own map type and
        // saved below the same AssetData folder as the bundles.
        lframe::LBundleMap map;
        for (const auto& [asset, bundle] : report->assetMap) map.mMaps.push_back({asset, bundle});
        map.Save((out / "File/BundleMap.json").string(), false);

        engine::EngineConfig config;
        // The parent of the AssetData folder the bundles were built into.
        config.app.persistentDataPath = root / "persistent";
        config.app.packagedDataPath = root / "packaged";
        config.app.cachePath = root / "cache";
        config.app.workingDirectory = root;
        config.app.appDataPath = root / "Assets";
        config.clock = std::make_shared<engine::ManualClock>();
        engine = std::make_unique<engine::Engine>(config);
        engine->start();
        holder = engine::SceneObject::create("LResource");
        resource = holder->addComponent<lframe::LResource>().get();
        // The load runs as a coroutine, so frames are stepped for it before the check below.
        resource->LoadAssetCoroutine(resource->LoadManifest());
        frame();
        frame();
        if (!resource->mAssetBundleManifest) throw std::runtime_error("no manifest");
    }
    // The engine goes before the folder it was configured with. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    ~Data() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Waiting for the workers first means the step finds their queued work finished, so polling
    // loops don't spin through frames while a worker is still busy.
    void frame() const {
        engine->workers().waitIdle();
        engine->step(1.0 / 60.0);
    }
    fs::path bundle(const std::string& name) const {
        return root / "persistent/AssetData/Bundle" / name;
    }
};

Data& data() {
    // Built on the first call and shared by all four benchmarks. Each calls data() before its
    // timing loop, so the set-up is not measured.
    static Data d;
    return d;
}

// The tests run left to right: child(1) is touched only once the root is a scene object with all
// its children. That child is an odd row, so its text also proves that the reference into the
// right bundle resolved.
void checkTemplate(benchmark::State& state, const engine::Ref<engine::Object>& form) {
    const auto* root = dynamic_cast<const engine::SceneObject*>(form.get());
    if (root == nullptr || root->transform().childCount() != kChildren ||
        !root->transform().child(1).sceneObject().getComponent<Note>()->text)
        state.SkipWithError("the template did not load whole");
}

void frameworkTemplate(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        const auto request = d.resource->LoadAssetAsync("big/Form");
        while (!request->IsDone()) d.frame();
        const engine::Ref<engine::Object> form = request->LoadAsset<engine::Object>();
        checkTemplate(state, form);
        // One release for each LoadAssetAsync, inside the timed loop, as the unloads are in
        // engineTemplate.
        d.resource->ReleaseAsset("big/Form");
    }
    // Counts the template's JSON source size, not the size of the bundle file.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.templateBytes));
}
BENCHMARK(frameworkTemplate)->Unit(benchmark::kMillisecond);

void engineTemplate(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        // What the framework works out from its tables is spelled out by hand here: both
        // dependencies are opened beside the template's bundle, and all three must be open before
        // the asset is loaded.
        const auto left = engine::openBundleAsync(d.bundle("left.b"));
        const auto right = engine::openBundleAsync(d.bundle("right.b"));
        const auto big = engine::openBundleAsync(d.bundle("big.b"));
        while (!left->isDone() || !right->isDone() || !big->isDone()) d.frame();
        const engine::Ref<engine::Object> form = big->bundle()->loadAsset("big/Form");
        checkTemplate(state, form);
        for (const auto& open : {big, left, right}) open->bundle()->unload(true);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * d.templateBytes));
}
BENCHMARK(engineTemplate)->Unit(benchmark::kMillisecond);

void frameworkThousandRequests(benchmark::State& state) {
    Data& d = data();
    std::vector<std::shared_ptr<lframe::LAssetRequest>> requests;
    requests.reserve(d.manyAssets.size());
    for (auto _ : state) {
        requests.clear();
        for (const std::string& name : d.manyAssets)
            requests.push_back(d.resource->LoadAssetAsync(name));
        // IsDone stands before the && so that every request is polled in each pass, even after an
        // unfinished one. The break leaves before the loop's d.frame(), so no extra frame is timed
        // once all are done.
        for (bool done = false; !done; d.frame()) {
            done = true;
            for (const auto& request : requests) done = request->IsDone() && done;
            if (done) break;
        }
        for (const auto& request : requests)
            if (!request->LoadAsset<engine::TextAsset>()) state.SkipWithError("missing text");
        for (const std::string& name : d.manyAssets) d.resource->ReleaseAsset(name);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.manyAssets.size()));
}
BENCHMARK(frameworkThousandRequests)->Unit(benchmark::kMillisecond);

// Opens each of the 100 bundles once and then loads the 1,000 texts directly, where the framework
// side makes a request per text.
void engineThousandLoads(benchmark::State& state) {
    Data& d = data();
    std::vector<std::shared_ptr<engine::BundleOpenOperation>> opens;
    for (auto _ : state) {
        opens.clear();
        for (const fs::path& path : d.manyBundles) opens.push_back(engine::openBundleAsync(path));
        for (bool done = false; !done; d.frame()) {
            done = true;
            for (const auto& open : opens) done = open->isDone() && done;
            if (done) break;
        }
        // For example, i = 37 gives opens[3], the bundle many3, and the name many3/Text7.
        for (std::size_t i = 0; i < d.manyAssets.size(); ++i)
            if (!opens[i / kAssetsPerBundle]->bundle()->loadAsset<engine::TextAsset>(
                    d.manyAssets[i]))
                state.SkipWithError("missing text");
        for (const auto& open : opens) open->bundle()->unload(true);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(d.manyAssets.size()));
}
BENCHMARK(engineThousandLoads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions, or printRatio prints nothing. The times are
    // in each benchmark's own unit, so both of a pair must keep the same Unit. A result of 1.10
    // means the framework took a tenth longer.
    printRatio(
        reporter, "frameworkTemplate", "engineTemplate",
        "LoadAssetAsync of a 1 MiB template with two dependencies vs the engine's open + load");
    printRatio(reporter, "frameworkThousandRequests", "engineThousandLoads",
               "1,000 requests over 100 bundles vs the engine's opens + loads");
    benchmark::Shutdown();
    return 0;
}
