// LFrameExtension sprite helper: the synchronous path and the loading frame task.
#include "resources/LFrameExtension_Sprite.h"

#include "core/LFrame.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/Image.h"
#include "resources/LResource.h"

namespace lframe::LFrameExtension {
namespace {

// Sets an image's sprite at once when it can be had now, otherwise through a coroutine.
// DoSetSprite starts LoadSprite only after GetAsset has failed. LoadSprite takes its parameters by
// value because it goes on after the caller's references may have ended.
engine::FrameTask LoadSprite(engine::Ref<engine::Image> image, std::string spriteName) {
    const std::shared_ptr<LAssetRequest> request = LFrame::Resource().LoadAssetAsync(spriteName);
    co_await *request;
    engine::Ref<engine::Sprite> sprite = request->LoadAsset<engine::Sprite>();
    if (image && sprite) image->setSprite(std::move(sprite));
}

}  // namespace

void DoSetSprite(const engine::Ref<engine::Image>& image,
                 const std::optional<std::string>& spriteName) {
    engine::Image* target = image.get();
    if (target == nullptr) return;
    if (!spriteName || spriteName->empty()) {
        target->setSprite({});
        target->setEnabled(false);
        return;
    }
    LResource& resource = LFrame::Resource();
    engine::Ref<engine::Sprite> sprite;
    if (resource.GetAsset(*spriteName, sprite)) {
        // Tested before setSprite, since afterwards a blank, disabled image could not be told from
        // one switched off while it had a sprite.
        if (!target->sprite() && !target->enabled()) target->setEnabled(true);
        target->setSprite(std::move(sprite));
        return;
    }
    static_cast<void>(resource.LoadAssetCoroutine(LoadSprite(image, *spriteName)));
}

}  // namespace lframe::LFrameExtension
