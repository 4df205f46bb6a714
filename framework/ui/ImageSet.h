// ImageSet: one sprite that LRandomImage may show, with the name it is asked for by.
#pragma once

#include <string>

#include "engine/assets/Sprite.h"
#include "engine/data/JsonRecord.h"
#include "engine/object/Ref.h"

namespace lframe {

/// One entry of LRandomImage::mImages, normally set in template data:
/// \code{.json}
///   {"sprite": {"asset": "ui/Gem_Red"}, "spriteName": "red"}
/// \endcode
struct ImageSet {
    engine::Ref<engine::Sprite> sprite;
    std::string spriteName;
    ENGINE_JSON_FIELDS(ImageSet, sprite, spriteName)
};

}  // namespace lframe
