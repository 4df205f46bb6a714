// UILayer: one row of the settings' UI layer table.
#pragma once

#include <string>

#include "engine/data/JsonRecord.h"

namespace lframe {

struct UILayer {
    /// The layer id that forms name (their FormLayer).
    int uiLayer = 0;
    /// Depth position: higher values lie farther from the UI camera and are drawn earlier.
    int sortIndex = 0;
    /// Forms on this layer survive the form manager's close-all.
    bool isHold = false;
    /// The layer's canvas is named "Group_" followed by it.
    std::string layerName;

    ENGINE_JSON_FIELDS(UILayer, uiLayer, sortIndex, isHold, layerName)
};

}  // namespace lframe
