// LBase_Module: the tick protocol and the resource-id mapping.
#include "core/LBase_Module.h"

#include <typeinfo>

#include "core/TypeName.h"
#include "engine/log/Log.h"

namespace lframe {

void LBase_Module::InternalTick(STimeInfo timeInfo) {
    Tick(timeInfo);
    // Read after Tick has run, so a Tick that switches the logic off or changes its scale already
    // affects TickLogic in the same frame.
    if (mIsTickLogicActive) {
        STimeInfo logic = timeInfo;
        logic.TickScale = _tickLogicScale;
        TickLogic(logic);
    }
}

std::string LBase_Module::GetResPath(int resId) {
    // With several mappings combined, each one runs and the last one's path is returned.
    if (ResIdToResPath) return ResIdToResPath.Invoke(resId);
    engine::Log::error("GetResPath not override module = {0} resId = {1} ",
                       SimpleTypeName(typeid(*this)), resId);
    return {};
}

}  // namespace lframe
