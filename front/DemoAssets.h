// DemoAssets: the demo's game code on the framework's resources, asking for an asset of the
// packaged bundles once the framework has started and giving it back a little later.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/FrameTask.h"

namespace front {

/// Shows the road of one asset in a run of the app: after the framework's OnStartGame, a
/// kept-alive object "DemoAssets" runs the version update when one is configured (DemoUpdate),
/// then requests the text kAssetName (in ui.b, which depends on
/// common.b), logs it at info level once its bundles are loaded, and after kHoldSeconds of game
/// time releases it, which unloads both bundles; the release is logged too. A missing asset or
/// bundle is reported by the framework and the demo goes on.
///
/// \code
///   engine.addStartupHook(&front::DemoAssets::install);   // beside the framework's hooks
/// \endcode
class DemoAssets : public engine::Behaviour {
public:
    static constexpr const char* kAssetName = "ui/Welcome";
    static constexpr double kHoldSeconds = 1.0;

    /// A start-up hook: subscribes to the framework's OnStartGame.
    static void install();

protected:
    void onStart() override;

private:
    static void onStartGame();
    engine::FrameTask showAsset();
};

}  // namespace front
