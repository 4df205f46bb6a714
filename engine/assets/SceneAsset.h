// Scene files kept as assets: what a scene bundle holds, loaded into an engine scene on demand.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/data/JsonRecord.h"
#include "engine/log/Result.h"

namespace engine {

class AssetResolver;
class Scene;

/// A scene file from a bundle or an asset folder, parsed when the asset was loaded. Its name as a
/// scene is the file name without extension ("Assets/scenes/Level1.scene" is "Level1").
///
/// Games load scenes by name through the scene manager (scenes/SceneManager.h), which finds
/// the asset itself; loadInto is what it uses.
///
/// \code
///   engine::Ref<engine::SceneAsset> level =
///       bundle->loadAsset<engine::SceneAsset>("scenes/Level1");
///   engine::Scene& scene = engine.sceneManager().createScene(level->sceneName());
///   if (level->loadInto(scene)) engine.sceneManager().setActiveScene(scene);
/// \endcode
class SceneAsset : public Asset {
public:
    SceneAsset(std::string name, OrderedJson document, std::string origin,
               std::shared_ptr<AssetResolver> references);
    ~SceneAsset() override;

    [[nodiscard]] const std::string& sceneName() const noexcept { return sceneName_; }
    /// Adds the file's objects to `scene`. Asset references are resolved now, in the asset's
    /// bundle first and then among the open bundles. Fails as readScene does (not JSON, an
    /// unknown component type, a bad field...) with the reason, and then adds nothing.
    [[nodiscard]] Result<void> loadInto(Scene& scene) const;

private:
    std::string sceneName_;
    OrderedJson document_;
    std::string origin_;
    std::shared_ptr<AssetResolver> references_;
};

}  // namespace engine
