/*
 * Holds one process-wide ordered list of layer names; setLayers() swaps it whole and valueOf()
 * turns a name into its index, which serves as the drawing rank.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>

namespace engine {
namespace {

constexpr std::string_view kDefault = "Default";

// Process-wide, main thread only, like the shader registry.
std::vector<std::string>& list() {
    static std::vector<std::string> names{std::string(kDefault)};
    return names;
}

}  // namespace

void SortingLayer::setLayers(std::vector<std::string> names) {
    if (std::find(names.begin(), names.end(), kDefault) == names.end())
        names.insert(names.begin(), std::string(kDefault));
    list() = std::move(names);
}

const std::vector<std::string>& SortingLayer::layers() {
    return list();
}

int SortingLayer::valueOf(std::string_view name) {
    const auto& names = list();
    auto it = std::find(names.begin(), names.end(), name);
    // This second search succeeds because setLayers() keeps "Default" listed: with {"Background",
    // "Default"}, an unknown "Fog" gives 1.
    if (it == names.end()) it = std::find(names.begin(), names.end(), kDefault);
    return static_cast<int>(it - names.begin());
}

}  // namespace engine
