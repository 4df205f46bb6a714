// Test support: packaged data built from asset files with the real bundle builder.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace lframe::test {

/// Builds bundles from asset files (path below the asset folder, text) in `workDir` and makes
/// them the packaged data under `packagedDir`: the bundles in AssetData/Bundle (replacing what
/// was there), and "File.zip" holding their BundleMap.json, which the resource start-up unpacks.
/// A failed build fails the calling test.
void PackageBundles(const std::filesystem::path& packagedDir, const std::filesystem::path& workDir,
                    const std::vector<std::pair<std::string, std::string>>& assets);

}  // namespace lframe::test
