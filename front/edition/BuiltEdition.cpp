// Compiled once per edition target, with LFRAME_EDITION naming the edition (Thistle, Emberfolk).
#include "front/Edition.h"

#ifndef LFRAME_EDITION
#error "LFRAME_EDITION must name the edition this target is built as"
#endif

namespace front {

Edition builtEdition() noexcept {
    return Edition::LFRAME_EDITION;
}

}  // namespace front
