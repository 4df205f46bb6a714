// The store's one cache of records by type.
#include "settings/LSerialize.h"

#include "core/FrameLife.h"

namespace lframe {

namespace {

struct SerializeDic {
    LOrderDictionary<std::type_index, std::shared_ptr<LBase_Serialize>> records{8};
};

}  // namespace

LSerialize::Cache& LSerialize::Dic() {
    // Made on first use in each life, so that a record loaded during static start-up still finds
    // it and the next engine's records are read from its own directories.
    return FrameLife::State<SerializeDic>().records;
}

}  // namespace lframe
