/*
 * Reads an alignment's number as row times three plus column, so MiddleRight (5) gives 1 across (5
 * % 3 = 2) and 0.5 down (5 / 3 = 1).
 */
#include "engine/text/TextSettings.h"

namespace engine {

float horizontalShare(TextAlignment alignment) noexcept {
    switch (static_cast<int>(alignment) % 3) {
        case 1: return 0.5f;
        case 2: return 1.0f;
        default: return 0.0f;
    }
}

float verticalShare(TextAlignment alignment) noexcept {
    switch (static_cast<int>(alignment) / 3) {
        case 1: return 0.5f;
        case 2: return 1.0f;
        default: return 0.0f;
    }
}

}  // namespace engine
