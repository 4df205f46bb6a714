// Which edition of the app this program is: fixed when the program is built.
#pragma once

#include <string_view>

namespace front {

/// The two editions share every source; they differ in background art, fan page and the
/// subject of the registration mail.
enum class Edition { Thistle, Emberfolk };

/// The edition this program was built as. The build links exactly one edition target per
/// program: `lframe_edition_thistle` (the default edition) or `lframe_edition_emberfolk` (see
/// front/CMakeLists.txt); a program that links neither does not link.
[[nodiscard]] Edition builtEdition() noexcept;

/// "thistle" or "emberfolk".
[[nodiscard]] std::string_view editionName(Edition edition) noexcept;

}  // namespace front
