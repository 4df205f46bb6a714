// Building bundles from an asset folder: one bundle per top-level folder, the manifest bundle,
// and the asset-to-bundle map, written so that the same input always gives the same bytes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/Result.h"

namespace engine {

struct BundleBuildOptions {
    /// The asset folder. Each top-level folder is one bundle, named after it with ".b"
    /// ("ui/" makes "ui.b"); files directly in the asset folder, names starting with '.', and
    /// ".meta" files are not assets.
    std::filesystem::path assetDir;
    /// Bundles go to outDir/"Bundle": "<name>.b" and the manifest bundle "Bundle.b". Other ".b"
    /// files there are removed, so the folder mirrors the asset folder, and so are the
    /// temporary files that a killed build left there ("<name>.b.XXXXXX" of the zip writer,
    /// those of the atomic writer). The folder is the builder's: one build at a time.
    std::filesystem::path outDir;
    /// After each bundle is written: how many are done, how many there are, its name.
    std::function<void(std::size_t done, std::size_t total, const std::string& bundle)> progress;
};

struct BuiltBundle {
    std::string name;
    std::filesystem::path file;
    /// Asset names, sorted.
    std::vector<std::string> assets;
    /// Bundles whose assets this bundle's assets refer to, sorted.
    std::vector<std::string> dependencies;
};

/// What a build made.
struct BundleBuildReport {
    /// Sorted by name; the manifest bundle is not among them.
    std::vector<BuiltBundle> bundles;
    std::filesystem::path manifestFile;
    /// Asset name -> bundle name, sorted by asset name.
    std::vector<std::pair<std::string, std::string>> assetMap;
    /// Bundles that depend on each other in a cycle, each as the path "a.b", "b.b", "a.b".
    std::vector<std::vector<std::string>> cycles;
    /// What the build could not check but built anyway: a component type this program's
    /// registry does not know, with its file and JSON path.
    std::vector<std::string> warnings;
};

/// Builds every bundle and the manifest bundle of `options.assetDir`.
///
/// An asset's name is its path below the asset folder without extension ("ui/Login"); a name
/// used twice (ui/Icon.png and ui/Icon.jpg) fails the build, as do two scenes of one file name.
/// Templates and scenes (and the other JSON kinds of AssetTypes.h) are read for their
/// {"asset": name} references: a template or scene that is not JSON, or a reference to an asset
/// that does not exist, fails the build; a reference into another bundle makes that bundle a
/// dependency. Bundles that depend on each other in a cycle are built and reported.
///
/// Templates and scenes are also checked against the component registry of the program that
/// builds, so that a file the game could not load fails here: a member the reader does not know,
/// a component type that cannot be made from data, a field its type does not have, a call bound
/// to an operation its target's type does not have or with an argument it does not take, a call
/// target that is not a component of the file, an id used twice. The error names the file and
/// the JSON path ("ui/Login.template: root.children[2].components[1].fields.onClick[0]
/// .operation: Image has no operation Press"). Field values are not checked. A component type
/// the program does not register (its code is not linked in) is a warning, and its fields and
/// the calls bound to it go unchecked: build with a program that links the game's components.
///
/// Models (AssetTypes.h's kind "model") are checked by loading them, without engine objects: a
/// model that does not load, or names a file that is missing, fails the build; the files a
/// model names (its buffers and images) are packed beside it and are not assets of their own. A
/// reference to a part of an asset ("models/Door#Wood") needs the asset, and for a model, the
/// part.
///
/// Output is deterministic: entries in name order, every entry stamped 1980-01-01 00:00, images,
/// sound, video and models (with their files) stored, everything else deflated.
///
/// Returns what was built, or the failure: the reason names the file, and for a reference or a
/// checked member its JSON path. A failure found before writing (every check comes first) leaves
/// the bundles in the output folder as they were; one while writing (a full disk) leaves the
/// bundles written so far, each whole.
///
/// \code
///   auto report = engine::buildBundles({.assetDir = "Assets/BundleData", .outDir = "Build"});
///   if (!report) std::fprintf(stderr, "%s\n", report.error().c_str());
///   else for (const auto& bundle : report->bundles) list(bundle.name);
/// \endcode
[[nodiscard]] Result<BundleBuildReport> buildBundles(const BundleBuildOptions& options);

/// Packs every file below `folder` into `archive` (entry names relative to the folder, '/'
/// separated, ".meta" files left out, deflate level 6) with the builder's fixed order and times,
/// so that the same files give the same archive. A temporary "<archive>.XXXXXX" that a killed
/// pack left beside the archive is removed first. Fails (the reason names the file) when the
/// folder or a file in it cannot be read or the archive cannot be written.
[[nodiscard]] Result<void> packFolder(const std::filesystem::path& folder,
                                      const std::filesystem::path& archive);

}  // namespace engine
