// LBase_Data: the default hooks of a data record.
#include "core/LBase_Data.h"

namespace lframe {

LBase_Data::~LBase_Data() = default;

bool LBase_Data::Init() {
    return true;
}

void LBase_Data::CleanUp() {}

bool LBase_Data::CleanupOnSceneChanged() {
    return true;
}

}  // namespace lframe
