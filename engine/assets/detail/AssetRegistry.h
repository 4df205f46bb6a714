// Internal: the open bundles and the assets kept beyond their bundle, per engine.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/AssetTypes.h"
#include "engine/frame/EngineSystem.h"

namespace engine {
class AssetBundle;
class FrameLoop;
}  // namespace engine

namespace engine::detail {

/// Lives for the process and attaches to whichever engine is running: when that engine shuts
/// down, every bundle is unloaded with its objects and every kept asset destroyed.
class AssetRegistry final : public EngineSystem {
public:
    /// The registry, attached to the running engine (throws engine::Error without one).
    static AssetRegistry& get();
    /// The registry's open bundles without attaching (empty without an engine).
    static std::vector<AssetBundle*> openBundles();

    AssetBundle& add(std::unique_ptr<AssetBundle> bundle);
    /// The bundle leaves the open list; its memory goes at the end of the frame.
    void remove(AssetBundle& bundle);
    void keep(LoadedAsset asset);
    void destroyKept(Asset& asset);

    void runPhase(FramePhase phase) override;
    void onShutdown() override;

private:
    FrameLoop* loop_ = nullptr;
    std::vector<std::unique_ptr<AssetBundle>> open_;
    std::vector<std::unique_ptr<AssetBundle>> closed_;
    std::vector<LoadedAsset> kept_;
};

}  // namespace engine::detail
