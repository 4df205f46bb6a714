#include "engine/host/detail/Sdl.h"

namespace engine::detail {

SdlSubsystems::SdlSubsystems(std::uint32_t flags) : flags_(flags) {
    ok_ = SDL_InitSubSystem(flags) == 0;
    if (!ok_) error_ = sdlError();
}

SdlSubsystems::~SdlSubsystems() {
    if (ok_) SDL_QuitSubSystem(flags_);
}

std::string sdlError() {
    const char* text = SDL_GetError();
    return text != nullptr && *text != '\0' ? std::string(text) : std::string("unknown SDL error");
}

}  // namespace engine::detail
