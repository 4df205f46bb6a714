#include "engine/text/detail/FreeType.h"

#include "engine/log/Log.h"

namespace engine::detail {

FT_Library freeTypeLibrary() noexcept {
    static FT_Library library = [] {
        FT_Library made = nullptr;
        if (FT_Init_FreeType(&made) != 0) {
            Log::error("Font: FreeType could not start");
            return FT_Library{};
        }
        return made;
    }();
    return library;
}

}  // namespace engine::detail
