/*
 * Turns asset texts into packaged data in one pass: the texts are written to a source folder,
 * built into bundles, and the bundles copied under the packaged directory. The builder's asset map
 * then becomes BundleMap.json, which is packed into File.zip.
 */
#include "support/BundlePackaging.h"

#include <gtest/gtest.h>

#include "engine/assets/BundleBuilder.h"
#include "engine/data/JsonRecord.h"
#include "support/TempDir.h"

namespace lframe::test {

void PackageBundles(const std::filesystem::path& packagedDir, const std::filesystem::path& workDir,
                    const std::vector<std::pair<std::string, std::string>>& assets) {
    namespace fs = std::filesystem;
    const fs::path source = workDir / "bundle-source";
    const fs::path out = workDir / "bundle-out";
    for (const auto& [name, text] : assets) writeText(source / name, text);
    auto report = engine::buildBundles({source, out, {}});
    // Leaves only this function, so the caller runs on after a failure; the packaged data has not
    // been touched yet.
    ASSERT_TRUE(report.ok()) << report.error();
    const fs::path bundles = packagedDir / "AssetData" / "Bundle";
    // Clears bundles of an earlier call, since copy_file throws when the target exists.
    fs::remove_all(bundles);
    fs::create_directories(bundles);
    for (const auto& entry : fs::directory_iterator(out / "Bundle"))
        fs::copy_file(entry.path(), bundles / entry.path().filename());
    engine::OrderedJson maps = engine::OrderedJson::array();
    for (const auto& [asset, bundle] : report->assetMap)
        maps.push_back({{"a", asset}, {"b", bundle}});
    writeText(out / "File" / "BundleMap.json", engine::dumpJson({{"mMaps", maps}}, true));
    fs::remove(packagedDir / "File.zip");
    const auto packed = engine::packFolder(out / "File", packagedDir / "File.zip");
    ASSERT_TRUE(packed) << packed.error();
}

}  // namespace lframe::test
