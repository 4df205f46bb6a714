// ALSA's own messages on stderr, silenced before SDL opens its audio.
#pragma once

namespace engine::detail {

/// Gives ALSA's library (when the machine has it) an error handler that prints nothing, so a
/// machine without a sound card does not get ALSA's "ALSA lib ... Unknown PCM default" lines
/// each time SDL looks for a device: the host says once, in its own words, that it has no sound.
/// SDL loads the same library later and finds the handler set. Idempotent; does nothing where
/// ALSA is not installed.
void silenceAlsaMessages() noexcept;

}  // namespace engine::detail
