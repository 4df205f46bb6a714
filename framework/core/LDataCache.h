// LDataCache: shortcuts to the data records the framework itself uses.
#pragma once

#include <memory>

namespace lframe {

class LPrefsData;
class LPrefsData_Serialize;

/// Reached as LData::Cache(). Each shortcut is looked up on first read and then kept: a later
/// LSerialize::Load<LPrefsData_Serialize>(true) elsewhere does not change what it returns.
class LDataCache {
public:
    /// LData::GetData<LPrefsData>().
    [[nodiscard]] LPrefsData& PrefsData();
    /// LSerialize::Load<LPrefsData_Serialize>(false).
    [[nodiscard]] const std::shared_ptr<LPrefsData_Serialize>& PrefsData_Serialize();

private:
    LPrefsData* mPrefsData = nullptr;  // owned by LData's registry
    std::shared_ptr<LPrefsData_Serialize> mPrefsData_Serialize;
};

}  // namespace lframe
