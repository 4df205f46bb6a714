// LPrefs_S: one entry of the framework's preferences file, a key with four typed slots.
#pragma once

#include <string>

#include "engine/data/JsonRecord.h"

namespace lframe {

/// Every slot is stored whichever was set; reading a slot never set gives its default.
struct LPrefs_S {
    std::string key;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;

    ENGINE_JSON_FIELDS(LPrefs_S, key, boolValue, intValue, floatValue, stringValue)
};

}  // namespace lframe
