// SDL for the host's own sources: its subsystems held while something uses them. Nothing
// outside engine/host includes this header.
#pragma once

#include <cstdint>
#include <string>

#include <SDL.h>

namespace engine::detail {

/// Holds SDL subsystems (SDL_INIT_VIDEO, SDL_INIT_AUDIO) for as long as it lives; SDL counts
/// each subsystem's users itself, so holders may nest and overlap.
class SdlSubsystems {
public:
    explicit SdlSubsystems(std::uint32_t flags);
    ~SdlSubsystems();
    SdlSubsystems(const SdlSubsystems&) = delete;
    SdlSubsystems& operator=(const SdlSubsystems&) = delete;

    [[nodiscard]] bool ok() const noexcept { return ok_; }
    /// SDL's reason when ok() is false.
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

private:
    std::uint32_t flags_;
    bool ok_ = false;
    std::string error_;
};

/// SDL's last error as text.
[[nodiscard]] std::string sdlError();

}  // namespace engine::detail
