/*
 * Gives an edition's lower-case name; any value but Thistle yields "emberfolk".
 */
#include "front/Edition.h"

namespace front {

std::string_view editionName(Edition edition) noexcept {
    return edition == Edition::Thistle ? "thistle" : "emberfolk";
}

}  // namespace front
