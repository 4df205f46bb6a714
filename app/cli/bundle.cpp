// `lframe bundle build ASSET_DIR OUT_DIR`: builds the bundles of an asset folder, the manifest
// bundle, the bundle map, the resource list and the packaged file archive.
//
// OUT_DIR mirrors the asset root of a version:
//   Bundle/<folder>.b, Bundle/Bundle.b      one bundle per top-level folder, and the manifest
//   File/BundleMap.json                     asset name -> bundle name ("mMaps": [{"a", "b"}])
//   File/VersionResList.json                every file of Bundle/ and File/ but itself, with MD5
//   File.zip                                the File folder, packed
// Everything is deterministic: the same asset folder gives the same bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "Progress.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/data/JsonRecord.h"
#include "tools/LTool_File.h"
#include "update/LAssetBundleVersionInfo.h"

namespace {

namespace fs = std::filesystem;

// The framework's bundle map, field for field.
struct BundleMapInfo {
    std::string a;
    std::string b;
    ENGINE_JSON_FIELDS(BundleMapInfo, a, b)
};
struct BundleMapFile {
    std::vector<BundleMapInfo> mMaps;
    ENGINE_JSON_FIELDS(BundleMapFile, mMaps)
};
// Returns false so that a caller can report and leave in one statement. The exit code is set by
// cli::fail, which is why build() itself returns nothing.
bool failBuild(const std::string& message) {
    cli::fail("bundle build", message);
    return false;
}

// The bundle map goes to disk first because the resource list holds its MD5, read back from the
// file. False means that the failure has been reported already.
bool writeMapAndList(const engine::BundleBuildReport& report, const fs::path& out,
                     const lframe::LVersionInfo& version) {
    const fs::path files = out / "File";
    std::error_code ec;
    fs::create_directories(files, ec);
    BundleMapFile map;
    for (const auto& [asset, bundle] : report.assetMap) map.mMaps.push_back({asset, bundle});
    const std::string mapPath = (files / "BundleMap.json").generic_string();
    lframe::LTool_File::WriteAllText(mapPath, engine::toJsonText(map, true));

    lframe::LAssetBundleVersionInfo list;
    list.mVersion = version;
    std::vector<std::string> listed;
    for (const auto& bundle : report.bundles) listed.push_back("Bundle/" + bundle.name);
    // The manifest is not among report.bundles, so it gets its own entry here and the extra 1 in
    // the closing status line.
    listed.push_back("Bundle/" + report.manifestFile.filename().string());
    listed.push_back("File/BundleMap.json");
    // Sorting fixes the order of the list whatever order the builder reports its bundles in.
    std::sort(listed.begin(), listed.end());
    for (const std::string& file : listed) {
        const std::string md5 = lframe::LTool_File::GetFileMD5((out / file).generic_string());
        // An empty MD5 stands for a file that could not be read; the function then leaves before
        // the list is written.
        if (md5.empty()) return failBuild("cannot read " + (out / file).generic_string());
        list.mUpdateAssetInfoList.push_back({file, md5});
    }
    lframe::LTool_File::WriteAllText((files / "VersionResList.json").generic_string(),
                                     list.ToJson(true));
    return true;
}

void build(const std::string& assetDir, const std::string& outDir, const std::string& versionText) {
    // A version given on the command line has passed versionNumber() already; parsing it again
    // yields the value that the list stores.
    lframe::LVersionInfo version;
    if (!lframe::LVersionInfo::TryParseVersion(versionText, version)) {
        failBuild("the version \"" + versionText + "\" is not four numbers joined by '.'");
        return;
    }
    cli::Progress progress("bundle build", cli::Progress::Unit::Items);
    engine::BundleBuildOptions options{
        assetDir, outDir,
        [&progress](std::size_t done, std::size_t total, const std::string& bundle) {
            // The two calls complement each other: update() draws on a terminal only, step()
            // prints only where stderr is not one.
            progress.update(done, total, bundle + " written");
            progress.step("bundle " + bundle + " (" + std::to_string(done) + "/" +
                          std::to_string(total) + ")");
        }};
    const engine::Result<engine::BundleBuildReport> built = engine::buildBundles(options);
    if (!built) {
        failBuild(built.error());
        return;
    }
    const engine::BundleBuildReport& report = *built;
    for (const std::string& warning : report.warnings)
        std::fprintf(stderr, "bundle build: warning: %s\n", warning.c_str());
    // A cycle is only warned about and the build goes on. The names are joined in order, so ui.b
    // and shared.b read "ui.b -> shared.b".
    for (const auto& cycle : report.cycles) {
        std::string path;
        for (const std::string& bundle : cycle) path += (path.empty() ? "" : " -> ") + bundle;
        cli::warn("bundle build", "bundles depend on each other in a cycle: " + path);
    }
    // Two kinds of failure end here: a false return, reported by the function itself, and an
    // exception, reported below.
    try {
        if (!writeMapAndList(report, outDir, version)) return;
    } catch (const std::exception& e) {
        failBuild(e.what());
        return;
    }
    // Packing comes last because File must hold both JSON files by then. The archive lies beside
    // the folder, not inside it, so it cannot pack itself.
    if (auto packed = engine::packFolder(fs::path(outDir) / "File", fs::path(outDir) / "File.zip");
        !packed) {
        failBuild(packed.error());
        return;
    }
    // Without this, status() would bring the progress line back after its own text.
    progress.clear();
    cli::status(std::to_string(report.bundles.size() + 1) + " bundles, " +
                std::to_string(report.assetMap.size()) + " assets -> " + outDir);
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* bundle = app.add_subcommand("bundle", "Resource bundles");
    bundle->require_subcommand(1);
    auto* cmd = bundle->add_subcommand(
        "build",
        "Build one bundle per top-level folder of ASSET_DIR, the manifest bundle Bundle.b, "
        "File/BundleMap.json, File/VersionResList.json and File.zip into OUT_DIR");
    // The installer returns before the command line is parsed, while the options keep references
    // to these strings. The shared pointers captured by the callback keep them alive until then.
    auto assetDir = std::make_shared<std::string>();
    auto outDir = std::make_shared<std::string>();
    auto version = std::make_shared<std::string>("0.0.0.0");
    cmd->add_option("ASSET_DIR", *assetDir, "The asset folder")
        ->required()
        ->check(CLI::ExistingDirectory);
    cmd->add_option("OUT_DIR", *outDir, "Where the asset root is written")->required();
    cmd->add_option("--version", *version,
                    "The version the resource list describes (four numbers, default 0.0.0.0)")
        ->check(cli::versionNumber());
    cmd->callback([assetDir, outDir, version] { build(*assetDir, *outDir, *version); });
});

}  // namespace
