// The store's one cache of records by type.
#include "settings/LSerialize.h"

namespace lframe {

LSerialize::Cache& LSerialize::Dic() {
    // Made on first use, so that a record loaded during static start-up still finds it.
    static Cache mSerializeDic(8);
    return mSerializeDic;
}

}  // namespace lframe
