// DemoUpdate: the demo's version update, run before the demo loads its first asset when the
// host names an asset server.
#pragma once

#include <string>

#include "engine/object/FrameTask.h"

namespace front {

/// How the demo answers the update flow's request for consent.
enum class UpdateAnswer { Confirm, Cancel };

/// The host configures it before the engine starts; DemoAssets awaits run() before its first
/// request, so an asset replaced by the update is loaded from the new file. Unconfigured (no
/// asset server given), run() ends at once and the demo never contacts a server.
///
/// The consent callback logs "DemoUpdate: update ready, answering confirm" (or "cancel") and
/// answers at once, as a dialog would after the player's tap; a cancel quits the app.
///
/// \code
///   front::DemoUpdate::configure(true, front::UpdateAnswer::Confirm);
///   co_await front::DemoUpdate::run();   // in a frame task after the framework's start-up
/// \endcode
class DemoUpdate {
public:
    static void configure(bool enabled, UpdateAnswer answer);
    [[nodiscard]] static bool isEnabled() noexcept;

    /// Frame task: the framework's WaitAssetsUpdate with the configured answer.
    static engine::FrameTask run();
};

}  // namespace front
