// Bundles side by side with their limits: opening a bundle and loading one 1 MiB asset against a
// raw libzip open and read of the same entry, and building 1,000 small assets in 50 bundles
// against `zip -r -q` of the same tree. Prints both ratios at the end.
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"

#include "engine/Engine.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/assets/TextAsset.h"
#include "engine/log/Log.h"

namespace {

namespace fs = std::filesystem;
using bench::printRatio;
using bench::RatioReporter;
using bench::runTool;

// Both sides of the size check use this value: it fixes the length of the blob written here and is
// what the load benchmark compares against after each load.
constexpr std::size_t kBigAsset = 1024 * 1024;
// 50 bundles of 20 give the 1,000 assets. Keep the second number even, since each bundle gets half
// forms and half texts: 21 would still write only 10 of each.
constexpr int kBundles = 50;
constexpr int kAssetsPerBundle = 20;

// The parent directories come first because an ofstream does not create them. The stream is a
// temporary, so it is flushed and closed before the function returns.
void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// Made once: a bundle with a 1 MiB text asset, and a tree of 1,000 small assets.
struct Data {
    // Everything the benchmarks write lies below this directory, so one recursive removal cleans
    // up.
    fs::path root;
    fs::path bigBundle;
    fs::path smallTree;
    std::unique_ptr<engine::Engine> engine;

    Data() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        // mkdtemp replaces the X's in place, so this must be a writable array, and root can be
        // taken from it only after the call.
        char pattern[] = "/tmp/lframe-bench-bundle-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
        root = pattern;
        // The fixed seed gives the same bytes on every run, which keeps runs comparable.
        std::mt19937_64 random(7);
        // Half noise, half words: deflate has real work on both.
        std::string big(kBigAsset, '\0');
        const std::string words = "bundle asset scene form sprite audio clip ";
        // Even positions take the low byte of a random number, odd ones a character of the
        // 42-character word string. Position 1 gives 'u', and so does position 43, so the odd half
        // repeats every 42 bytes.
        for (std::size_t i = 0; i < big.size(); ++i)
            big[i] = i % 2 == 0 ? static_cast<char>(random()) : words[i % words.size()];
        writeFile(root / "big/data/Blob.bytes", big);
        auto report = engine::buildBundles({root / "big", root / "bigout", {}});
        if (!report.ok()) throw std::runtime_error(report.error());
        bigBundle = root / "bigout/Bundle/data.b";

        smallTree = root / "small";
        // The forms make a ring across the bundles: b0/Form3 refers to Text3 in b1, and the forms
        // of b49 refer back to b0. Every bundle therefore has references into another one.
        for (int b = 0; b < kBundles; ++b) {
            const std::string bundle = "b" + std::to_string(b);
            const std::string next = "b" + std::to_string((b + 1) % kBundles);
            for (int a = 0; a < kAssetsPerBundle / 2; ++a) {
                const std::string ref = next + "/Text" + std::to_string(a);
                writeFile(smallTree / bundle / ("Form" + std::to_string(a) + ".template"),
                          R"({"root": {"name": "Form", "components": [{"type": "Image", )"
                          R"("fields": {"sprite": {"asset": ")" +
                              ref + R"("}}}]}})");
                std::string text(1024, 'x');
                for (char& c : text) c = words[random() % words.size()];
                writeFile(smallTree / bundle / ("Text" + std::to_string(a) + ".txt"), text);
            }
        }
        engine = std::make_unique<engine::Engine>();
    }
    ~Data() {
        // The engine goes before the files. The removal reports failure through ec instead of
        // throwing out of the destructor.
        engine.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

Data& data() {
    // Built on the first call, which each benchmark makes before its timed loop, and kept for
    // later calls, so the set-up is neither timed nor repeated.
    static Data d;
    return d;
}

void bundleOpenAndLoad(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        auto bundle = engine::AssetBundle::open(d.bigBundle);
        auto blob = bundle->loadAsset<engine::TextAsset>("data/Blob");
        if (!blob || blob->bytes().size() != kBigAsset) state.SkipWithError("wrong asset");
        benchmark::DoNotOptimize(blob->bytes().data());
        // Unloading is part of the measured time, and the next iteration opens the bundle again.
        bundle->unload(true);
    }
}
BENCHMARK(bundleOpenAndLoad)->Unit(benchmark::kMicrosecond);

void rawLibzipOpenAndRead(benchmark::State& state) {
    Data& d = data();
    std::string out;
    for (auto _ : state) {
        int code = 0;
        zip_t* archive = zip_open(d.bigBundle.c_str(), ZIP_RDONLY, &code);
        zip_int64_t index = zip_name_locate(archive, "assets/data/Blob.bytes", 0);
        zip_stat_t st;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &st);
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        // The buffer is declared outside the loop, so after the first iteration its storage is
        // reused and resizing costs next to nothing.
        out.resize(st.size);
        zip_fread(file, out.data(), st.size);
        zip_fclose(file);
        // Closes the archive without writing anything back.
        zip_discard(archive);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(rawLibzipOpenAndRead)->Unit(benchmark::kMicrosecond);

void buildThousandAssets(benchmark::State& state) {
    Data& d = data();
    for (auto _ : state) {
        auto report = engine::buildBundles({d.smallTree, d.root / "smallout", {}});
        if (!report.ok() || report->bundles.size() != kBundles) state.SkipWithError("build failed");
    }
}
// The fixed count becomes part of the reported name, "/iterations:5", which main uses to find the
// result. Change both together.
BENCHMARK(buildThousandAssets)->Unit(benchmark::kMillisecond)->Iterations(5);

void zipThousandAssets(benchmark::State& state) {
    Data& d = data();
    const std::string archive = (d.root / "small.zip").string();
    for (auto _ : state) {
        std::error_code ec;
        // zip adds to an archive that already exists, so the old one must go for each iteration to
        // build from nothing.
        fs::remove(archive, ec);
        // Changing directory first keeps the entry names relative to the tree. The archive lies
        // outside the tree, so zip does not meet its own output.
        runTool({"sh", "-c", "cd '" + d.smallTree.string() + "' && zip -r -q '" + archive + "' ."});
    }
}
BENCHMARK(zipThousandAssets)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios can be printed only after the run, since they come from the times the reporter
    // collected.
    printRatio(reporter, "bundleOpenAndLoad", "rawLibzipOpenAndRead",
               "bundle open + 1 MiB asset load vs raw libzip open + read");
    printRatio(reporter, "buildThousandAssets/iterations:5", "zipThousandAssets/iterations:5",
               "build of 1,000 assets in 50 bundles vs zip -r -q");
    benchmark::Shutdown();
    return 0;
}
