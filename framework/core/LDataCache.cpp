// The data cache's lazily filled shortcuts.
#include "core/LDataCache.h"

#include "core/LData.h"
#include "settings/LPrefsData.h"
#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"

namespace lframe {

LPrefsData& LDataCache::PrefsData() {
    // The registry holds each record by shared_ptr and never removes it, so this raw pointer stays
    // valid as more records are added.
    if (mPrefsData == nullptr) mPrefsData = &LData::GetData<LPrefsData>();
    return *mPrefsData;
}

const std::shared_ptr<LPrefsData_Serialize>& LDataCache::PrefsData_Serialize() {
    // Only a non-null result is kept; after a null one the next call would load again.
    if (!mPrefsData_Serialize) mPrefsData_Serialize = LSerialize::Load<LPrefsData_Serialize>(false);
    return mPrefsData_Serialize;
}

}  // namespace lframe
