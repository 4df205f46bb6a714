// UISetting: the UI layer table and the depth arithmetic of layer canvases.
#pragma once

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"
#include "settings/UILayer.h"

namespace lframe {

/// Read through LSetting::Form().
///
/// \code
///   // layerDistance 100, layers of sortIndex 0, 1 and 3:
///   form->farClipPlane();      // 400
///   form->getPlaneDistance(1); // 150
///   form->getSortingOrder(3);  // 50
/// \endcode
struct UISetting {
    /// Depth distance between two UI layers.
    int layerDistance = 0;
    std::vector<UILayer> uiLayers;

    /// (sortIndex + 0.5) x layerDistance.
    [[nodiscard]] float getPlaneDistance(int sortIndex) const;
    /// layerDistance x (largest sortIndex + 1); the largest counts as 0 when there are no layers
    /// or all are negative.
    [[nodiscard]] int farClipPlane() const;
    /// farClipPlane - the plane distance truncated toward zero.
    [[nodiscard]] int getSortingOrder(int sortIndex) const;
    /// The first layer whose uiLayer is `formLayer`; else logs "GetLayerInfo Error layer = {0}"
    /// and returns a default layer.
    [[nodiscard]] UILayer GetLayerInfo(int formLayer) const;
    /// Each distinct layerName once, in order of first appearance.
    [[nodiscard]] std::vector<std::string> GetLayerNames() const;

    ENGINE_JSON_FIELDS(UISetting, layerDistance, uiLayers)
};

}  // namespace lframe
