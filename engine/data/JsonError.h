// The exception the JSON record reader throws for text that is not the JSON of its record.
#pragma once

#include "engine/log/Error.h"

namespace engine {

/// Malformed JSON text, or a member whose value does not fit its field (a string where a number
/// is stored, an array where an object is). The message names the member, e.g.
/// "mFormSetting.uiLayers[2].sortIndex: expected an integer, found string".
///
/// \code
///   try {
///       auto options = engine::fromJsonText<Options>(text);
///   } catch (const engine::JsonError& e) {
///       engine::Log::warning("options.json: {0}", e.what());   // keep the defaults
///   }
/// \endcode
class JsonError : public Error {
public:
    using Error::Error;
};

}  // namespace engine
