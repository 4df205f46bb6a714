// The bundle manifest: which bundle depends directly on which, kept in the manifest bundle.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/data/JsonRecord.h"

namespace engine {

/// What the bundle builder writes into "Bundle.b": every bundle it built and, for each, the
/// bundles holding assets that its assets refer to.
///
/// \code
///   auto manifest = manifestBundle->loadAsset<engine::BundleManifest>("BundleManifest");
///   for (const std::string& dep : manifest->directDependencies("ui.b")) startLoading(dep);
///   manifestBundle->unload(false);   // the manifest stays
/// \endcode
class BundleManifest : public Asset {
public:
    /// One built bundle.
    struct Entry {
        std::string name;                       ///< its file name ("ui.b")
        std::vector<std::string> dependencies;  ///< the bundles it depends on directly
        /// Stored as JSON by these names (engine/data/JsonRecord.h).
        ENGINE_JSON_FIELDS(Entry, name, dependencies)
    };
    /// The manifest's file, as the builder writes it.
    struct Document {
        std::vector<Entry> bundles;  ///< every bundle built
        /// Stored as JSON by these names (engine/data/JsonRecord.h).
        ENGINE_JSON_FIELDS(Document, bundles)
    };

    /// The asset name the builder gives the manifest in "Bundle.b".
    static constexpr std::string_view kAssetName = "BundleManifest";

    /// The manifest asset `name` with the builder's `document`.
    BundleManifest(std::string name, Document document)
        : Asset(std::move(name)), document_(std::move(document)) {}

    /// Every bundle name, in the builder's order (sorted by name).
    [[nodiscard]] std::vector<std::string> allBundles() const;
    /// The bundle's direct dependencies; empty for a bundle the manifest does not know.
    [[nodiscard]] std::vector<std::string> directDependencies(std::string_view bundle) const;

private:
    Document document_;
};

}  // namespace engine
