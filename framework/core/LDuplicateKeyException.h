// LDuplicateKeyException: adding a key that a dictionary already holds where that is an error.
#pragma once

#include <string>

#include "engine/log/Error.h"

namespace lframe {

/// Thrown by `LOrderDictionary<TKeyFirst, TKeySecond, TValue>::Add` when either key is already
/// present; the dictionary is left unchanged.
class LDuplicateKeyException : public engine::Error {
public:
    using engine::Error::Error;
};

}  // namespace lframe
