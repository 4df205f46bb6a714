/*
 * Keeps a parsed scene document and, on request, builds its objects in a scene with the scene file
 * reader, returning a failure as text.
 */
#include "engine/assets/SceneAsset.h"

#include "engine/assets/ObjectFile.h"
#include "engine/assets/detail/ObjectFileJson.h"

namespace engine {

SceneAsset::SceneAsset(std::string name, OrderedJson document, std::string origin,
                       std::shared_ptr<AssetResolver> references)
    : Asset(std::move(name)),
      document_(std::move(document)),
      origin_(std::move(origin)),
      references_(std::move(references)) {
    // Read back from the base, because name has been moved from. In scenes/Level1 the last slash
    // is at 6, so substr(7) gives Level1.
    const std::string& n = assetName();
    const std::size_t slash = n.rfind('/');
    sceneName_ = slash == std::string::npos ? n : n.substr(slash + 1);
}

SceneAsset::~SceneAsset() = default;

Result<void> SceneAsset::loadInto(Scene& scene) const {
    std::string error;
    if (!detail::readSceneJson(document_, scene, {origin_, references_.get(), false}, &error))
        return Failure{std::move(error)};
    return {};
}

}  // namespace engine
