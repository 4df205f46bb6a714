// A model asset side by side with its parser: a 50,000-triangle glTF (a .gltf with its .bin)
// opened from its bundle and loaded into meshes, materials and an object template, against
// tinygltf alone parsing the same bytes from memory. Prints the ratio of our time to tinygltf's,
// min, median and max over paired runs, with the machine's load.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "engine/log/Log.h"
#include "engine/model/ModelAsset.h"
#include "engine/model/detail/TinyGltf.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Mesh.h"

namespace {

namespace fs = std::filesystem;
using bench::printLoadAverage;

constexpr int kQuads = 159;  // 159 x 159 quads: 50,562 triangles

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <class T>
void append(std::string& bin, const std::vector<T>& values) {
    while (bin.size() % 4 != 0) bin.push_back('\0');
    bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

/// A wavy grid with positions, normals, texture coordinates, tangents and 32-bit indices.
void writeGrid(const fs::path& folder, std::string& gltf, std::string& bin) {
    const int n = kQuads + 1;
    std::vector<float> pos, nor, uv, tan;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float h = 0.1f * std::sin(0.3f * static_cast<float>(x)) *
                            std::cos(0.2f * static_cast<float>(y));
            pos.insert(pos.end(), {static_cast<float>(x) * 0.1f, h, static_cast<float>(y) * 0.1f});
            nor.insert(nor.end(), {0.0f, 1.0f, 0.0f});
            uv.insert(uv.end(), {static_cast<float>(x) / kQuads, static_cast<float>(y) / kQuads});
            tan.insert(tan.end(), {1.0f, 0.0f, 0.0f, 1.0f});
        }
    std::vector<std::uint32_t> idx;
    for (int y = 0; y < kQuads; ++y)
        for (int x = 0; x < kQuads; ++x) {
            const auto a = static_cast<std::uint32_t>(y * n + x);
            idx.insert(idx.end(),
                       {a, a + static_cast<std::uint32_t>(n), a + 1, a + 1,
                        a + static_cast<std::uint32_t>(n), a + static_cast<std::uint32_t>(n) + 1});
        }
    std::string views;
    std::string accessors;
    auto add = [&](const auto& values, const char* type, int component, std::size_t count,
                   const char* extra) {
        while (bin.size() % 4 != 0) bin.push_back('\0');
        const std::size_t offset = bin.size();
        append(bin, values);
        const std::size_t index =
            views.empty() ? 0
                          : static_cast<std::size_t>(std::count(views.begin(), views.end(), '{'));
        views += std::string(views.empty() ? "" : ",") +
                 "{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                 ",\"byteLength\":" + std::to_string(values.size() * sizeof(values[0])) + "}";
        accessors +=
            std::string(accessors.empty() ? "" : ",") + "{\"bufferView\":" + std::to_string(index) +
            ",\"componentType\":" + std::to_string(component) +
            ",\"count\":" + std::to_string(count) + ",\"type\":\"" + type + "\"" + extra + "}";
    };
    const auto vertices = static_cast<std::size_t>(n * n);
    add(pos, "VEC3", 5126, vertices, ",\"min\":[0,-1,0],\"max\":[16,1,16]");
    add(nor, "VEC3", 5126, vertices, "");
    add(uv, "VEC2", 5126, vertices, "");
    add(tan, "VEC4", 5126, vertices, "");
    add(idx, "SCALAR", 5125, idx.size(), "");
    gltf =
        std::string("{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0]}],") +
        "\"nodes\":[{\"name\":\"Grid\",\"mesh\":0}],\"meshes\":[{\"name\":\"Grid\",\"primitives\":["
        "{" +
        "\"attributes\":{\"POSITION\":0,\"NORMAL\":1,\"TEXCOORD_0\":2,\"TANGENT\":3},\"indices\":"
        "4," +
        "\"material\":0}]}],\"materials\":[{\"name\":\"Ground\"}],\"buffers\":[{\"uri\":\"Grid."
        "bin\"," +
        "\"byteLength\":" + std::to_string(bin.size()) + "}],\"bufferViews\":[" + views +
        "],\"accessors\":[" + accessors + "]}";
    writeFile(folder / "Grid.gltf", gltf);
    writeFile(folder / "Grid.bin", bin);
}

struct Data {
    fs::path root;
    fs::path bundle;
    std::string gltf;
    std::string bin;
    std::unique_ptr<engine::Engine> engine;

    Data() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        char pattern[] = "/tmp/lframe-bench-model-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        writeGrid(root / "assets" / "models", gltf, bin);
        auto report = engine::buildBundles({root / "assets", root / "out", {}});
        if (!report.ok()) throw std::runtime_error(report.error());
        bundle = root / "out" / "Bundle" / "models.b";
        engine = std::make_unique<engine::Engine>();
    }
    ~Data() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Data& data() {
    static Data d;
    return d;
}

/// Ours: the bundle opened, the model loaded (parts and template), the bundle unloaded and a
/// frame run, at whose end the template's destroyed objects (and so the mesh) are freed, as in
/// a game: without it every load would find fresh memory, and pay the system for each page.
bool loadOurs(const Data& d) {
    auto bundle = engine::AssetBundle::open(d.bundle);
    auto model = bundle->loadAsset<engine::Model>("models/Grid");
    const bool ok = model && model->meshes().size() == 1 &&
                    model->meshes()[0]->triangles.size() == std::size_t{kQuads} * kQuads * 6;
    bundle->unload(true);
    d.engine->runFrame();
    return ok;
}

// tinygltf reads the .bin beside the .gltf through these, from memory.
struct Files {
    const std::string* bin;
};
bool exists(const std::string&, void*) {
    return true;
}
std::string expand(const std::string& path, void*) {
    return path;
}
bool readWhole(std::vector<unsigned char>* out, std::string*, const std::string&, void* user) {
    const std::string& bin = *static_cast<Files*>(user)->bin;
    out->resize(bin.size());
    std::memcpy(out->data(), bin.data(), bin.size());
    return true;
}

/// The peer: tinygltf alone, the same .gltf and .bin bytes from memory.
bool parsePeer(const Data& d) {
    tinygltf::TinyGLTF loader;
    Files files{&d.bin};
    loader.SetFsCallbacks({&exists, &expand, &readWhole, nullptr, &files});
    tinygltf::Model model;
    std::string err, warn;
    const bool ok = loader.LoadASCIIFromString(&model, &err, &warn, d.gltf.data(),
                                               static_cast<unsigned int>(d.gltf.size()), "");
    benchmark::DoNotOptimize(model.buffers.data());
    return ok && model.buffers.size() == 1 && model.buffers[0].data.size() == d.bin.size();
}

void modelFromBundle(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state)
        if (!loadOurs(d)) state.SkipWithError("the model did not load");
}
BENCHMARK(modelFromBundle)->Unit(benchmark::kMillisecond);

void tinygltfAlone(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state)
        if (!parsePeer(d)) state.SkipWithError("tinygltf failed");
}
BENCHMARK(tinygltfAlone)->Unit(benchmark::kMillisecond);

double seconds(bool (*run)(const Data&), const Data& d) {
    const auto start = std::chrono::steady_clock::now();
    if (!run(d)) throw std::runtime_error("a run failed");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Ours and the peer's times taken in turns, so that both see the same moments of a busy
/// machine; the ratio of each pair.
void printPairedRatios(int pairs) {
    const Data& d = data();
    std::vector<double> ratios;
    std::vector<double> oursT;  // microseconds
    std::vector<double> peerT;
    for (int i = 0; i < pairs; ++i) {
        const double ours = seconds(loadOurs, d);
        const double peer = seconds(parsePeer, d);
        ratios.push_back(ours / peer);
        oursT.push_back(ours * 1e6);
        peerT.push_back(peer * 1e6);
    }
    std::sort(oursT.begin(), oursT.end());
    std::sort(peerT.begin(), peerT.end());
    std::printf("paired medians: ours %.0f us, tinygltf %.0f us\n", oursT[oursT.size() / 2],
                peerT[peerT.size() / 2]);
    std::sort(ratios.begin(), ratios.end());
    std::printf(
        "50k-triangle model from its bundle vs tinygltf alone on the same bytes (%d pairs): "
        "min %.2f, median %.2f, max %.2f x the time\n",
        pairs, ratios.front(), ratios[ratios.size() / 2], ratios.back());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    printLoadAverage("start");
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    bench::printRatio(reporter, "modelFromBundle", "tinygltfAlone",
                      "50k-triangle model from its bundle vs tinygltf alone");
    printPairedRatios(31);
    printLoadAverage("end");
    benchmark::Shutdown();
    return 0;
}
