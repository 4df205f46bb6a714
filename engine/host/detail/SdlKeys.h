// SDL's keys as the engine's key codes.
#pragma once

#include <SDL.h>

#include "engine/input/KeyCode.h"

namespace engine::detail {

/// The engine key for an SDL key, KeyCode::None for keys the engine does not name.
[[nodiscard]] KeyCode keyCodeOf(SDL_Keycode key) noexcept;

}  // namespace engine::detail
