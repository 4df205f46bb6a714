// Internal: the index a bundle file carries, as the builder writes it and a bundle reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace engine::detail {

/// The archive entry that holds the index.
inline constexpr std::string_view kBundleIndexEntry = "index.json";
/// Where asset entries go: "assets/" + the asset's path under the asset folder.
inline constexpr std::string_view kAssetEntryFolder = "assets/";

struct BundleIndexEntry {
    std::string name;
    std::string type;
    std::string entry;
    /// Names of other bundles' assets this asset refers to.
    std::vector<std::string> references;
    /// The component types a template or scene names (their preparations run when the bundle
    /// opens); empty for other kinds and in bundles built before it was recorded.
    std::vector<std::string> components;
    ENGINE_JSON_FIELDS(BundleIndexEntry, name, type, entry, references, components)
};

struct BundleIndex {
    std::string bundle;
    std::vector<BundleIndexEntry> assets;
    ENGINE_JSON_FIELDS(BundleIndex, bundle, assets)
};

}  // namespace engine::detail
