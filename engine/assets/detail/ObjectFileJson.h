// Internal: the object file reader on an already parsed document (scene assets keep theirs).
#pragma once

#include "engine/assets/ObjectFile.h"
#include "engine/data/JsonRecord.h"

namespace engine::detail {

[[nodiscard]] Ref<SceneObject> readTemplateJson(const OrderedJson& json,
                                                const ObjectFileOptions& options);
bool readSceneJson(const OrderedJson& json, Scene& scene, const ObjectFileOptions& options);

}  // namespace engine::detail
