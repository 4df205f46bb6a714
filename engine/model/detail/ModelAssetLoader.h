// Internal: the loader of the "model" kind of bundle assets (model/ModelAsset.h).
#pragma once

#include "engine/assets/AssetTypes.h"

namespace engine::detail {

/// The asset kinds' table takes it in with the engine's own loaders.
[[nodiscard]] AssetLoader modelAssetLoader();
/// The bundle builder's check of a model: it imports, and names these files.
[[nodiscard]] AssetFileCheck modelFileCheck();

}  // namespace engine::detail
