/*
 * Answers manifest queries by walking the stored entries in order and returning copies, so a
 * result stays usable after the manifest itself is gone.
 */
#include "engine/assets/BundleManifest.h"

namespace engine {

std::vector<std::string> BundleManifest::allBundles() const {
    std::vector<std::string> out;
    out.reserve(document_.bundles.size());
    for (const Entry& entry : document_.bundles) out.push_back(entry.name);
    return out;
}

std::vector<std::string> BundleManifest::directDependencies(std::string_view bundle) const {
    for (const Entry& entry : document_.bundles)
        if (entry.name == bundle) return entry.dependencies;
    return {};
}

}  // namespace engine
