/*
 * Chooses a sprite from a list and puts it on the image of the same object. The public ShowSprite
 * overloads differ in how they pick the entry, but each checks IsValid first, which also finds and
 * caches the image, and then passes the entry to Show.
 */
#include "ui/LRandomImage.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/object/SceneObject.h"
#include "engine/platform/Random.h"
#include "engine/ui/Image.h"

namespace lframe {

ENGINE_COMPONENT(LRandomImage) {
    type.field("RandomSelect", &LRandomImage::RandomSelect)
        .field("mImages", &LRandomImage::mImages);
}

bool LRandomImage::IsValid() {
    if (!mImage) mImage = sceneObject().getComponent<engine::Image>();
    return mImage && !mImages.empty();
}

// Dereferences mImage unchecked, so callers must have had true from IsValid.
void LRandomImage::Show(const ImageSet& entry) {
    mImage->setSprite(entry.sprite);
}

void LRandomImage::ShowSprite() {
    if (!IsValid()) return;
    Show(mImages[static_cast<std::size_t>(
        engine::Random::rangeInt(0, static_cast<int>(mImages.size())))]);
}

void LRandomImage::ShowSprite(int index) {
    if (!IsValid() || index < 0 || index >= static_cast<int>(mImages.size())) return;
    Show(mImages[static_cast<std::size_t>(index)]);
}

void LRandomImage::ShowSprite(std::string_view addressSpriteName) {
    if (!IsValid()) return;
    // When several entries share a name, the earliest one wins.
    for (const ImageSet& entry : mImages)
        if (entry.spriteName == addressSpriteName) return Show(entry);
}

void LRandomImage::OnLogicStart() {
    if (RandomSelect) ShowSprite();
}

}  // namespace lframe
