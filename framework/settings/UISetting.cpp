// Depth arithmetic of the UI layer table.
#include "settings/UISetting.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/log/Log.h"

namespace lframe {
namespace {

// Settings are authored by hand: keep absurd values from overflowing into undefined behaviour.
int ClampToInt(double value) {
    // A double holds both int limits exactly, so the cast after clamping is always in range.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // NaN passes through clamp unchanged, and converting it to int is undefined.
    if (std::isnan(value)) return 0;
    return static_cast<int>(std::clamp(value, lowest, highest));
}

}  // namespace

float UISetting::getPlaneDistance(int sortIndex) const {
    return (static_cast<float>(sortIndex) + 0.5f) * static_cast<float>(layerDistance);
}

int UISetting::farClipPlane() const {
    int largest = 0;
    for (const auto& layer : uiLayers) largest = std::max(largest, layer.sortIndex);
    // Multiplied as double, since int could overflow: distance 100000 with largest index 29999
    // gives 3000000000, clamped to 2147483647.
    return ClampToInt(static_cast<double>(layerDistance) * (static_cast<double>(largest) + 1.0));
}

// Farther layers get lower orders, so they are drawn first. With distance 25 and largest index 1,
// index 1 has plane 37.5, cut to 37, and order 50 - 37 = 13; index 0 gets 50 - 12 = 38.
int UISetting::getSortingOrder(int sortIndex) const {
    const int plane = ClampToInt(std::trunc(static_cast<double>(getPlaneDistance(sortIndex))));
    return ClampToInt(static_cast<double>(farClipPlane()) - plane);
}

UILayer UISetting::GetLayerInfo(int formLayer) const {
    const auto found = std::find_if(uiLayers.begin(), uiLayers.end(), [&](const UILayer& layer) {
        return layer.uiLayer == formLayer;
    });
    if (found != uiLayers.end()) return *found;
    engine::Log::error("GetLayerInfo Error layer = {0}", formLayer);
    return UILayer{};
}

std::vector<std::string> UISetting::GetLayerNames() const {
    std::vector<std::string> names;
    for (const auto& layer : uiLayers) {
        // A linear search instead of a set keeps the table's order.
        if (std::find(names.begin(), names.end(), layer.layerName) == names.end())
            names.push_back(layer.layerName);
    }
    return names;
}

}  // namespace lframe
