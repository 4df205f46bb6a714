#include "engine/host/detail/Sdl.h"

namespace engine::detail {

SdlSubsystems::SdlSubsystems(std::uint32_t flags) : flags_(flags) {
    ok_ = SDL_InitSubSystem(flags) == 0;
    if (!ok_) error_ = sdlError();
}

SdlSubsystems::~SdlSubsystems() {
    // Video stays up once it was started: quitting it unloads the X, D-Bus and input-method
    // libraries SDL loaded, while threads they started may still run, and a later window would
    // load them all again.
    const std::uint32_t quit = flags_ & ~static_cast<std::uint32_t>(SDL_INIT_VIDEO);
    if (ok_ && quit != 0) SDL_QuitSubSystem(quit);
}

std::string sdlError() {
    const char* text = SDL_GetError();
    return text != nullptr && *text != '\0' ? std::string(text) : std::string("unknown SDL error");
}

}  // namespace engine::detail
