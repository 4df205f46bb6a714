// Internal: the object file reader on an already parsed document (scene assets keep theirs).
#pragma once

#include "engine/assets/ObjectFile.h"
#include "engine/data/JsonRecord.h"

#include <string>

namespace engine::detail {

/// As readTemplate and readScene; with `error` given, the message goes there instead of the log.
[[nodiscard]] Ref<SceneObject> readTemplateJson(const OrderedJson& json,
                                                const ObjectFileOptions& options,
                                                std::string* error = nullptr);
bool readSceneJson(const OrderedJson& json, Scene& scene, const ObjectFileOptions& options,
                   std::string* error = nullptr);

}  // namespace engine::detail
