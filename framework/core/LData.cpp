// The data registry's restart clean-up and its cache.
#include "core/LData.h"

#include "core/FrameLife.h"

#include "settings/LPrefsData_Serialize.h"
#include "settings/LSerialize.h"

namespace lframe {

void LData::Cleanup() {
    auto& datas = Instance().mDatas;
    // By index, re-reading Count: a record created by another's CleanUp is cleaned up as well.
    for (int i = 0; i < datas.Count(); ++i) datas[i]->CleanUp();
    LSerialize::Save<LPrefsData_Serialize>(true);
}

LDataCache& LData::Cache() {
    return FrameLife::State<LDataCache>();
}

}  // namespace lframe
