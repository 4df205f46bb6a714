#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/VertexHelper.h"

namespace engine {

void Image::setSprite(Ref<Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    setAllDirty();
}

void Image::setOverrideSprite(Ref<Sprite> sprite) {
    if (override_.get() == sprite.get()) return;
    override_ = std::move(sprite);
    setAllDirty();
}

Sprite* Image::activeSprite() const noexcept {
    if (Sprite* s = override_.get()) return s;
    return sprite_.get();
}

void Image::setNativeSize() {
    const Sprite* s = activeSprite();
    if (s == nullptr) return;
    RectTransform& rect = rectTransform();
    rect.setAnchorMax(rect.anchorMin());
    rect.setSizeDelta(s->rect().size());
    setAllDirty();
}

float Image::preferredWidth() const {
    const Sprite* s = activeSprite();
    return s != nullptr ? s->rect().width : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = activeSprite();
    return s != nullptr ? s->rect().height : 0.0f;
}

void Image::setType(ImageType type) {
    if (type_ == type) return;
    type_ = type;
    setVerticesDirty();
}

void Image::setFillMethod(FillMethod method) {
    if (fillMethod_ == method) return;
    fillMethod_ = method;
    setVerticesDirty();
}

void Image::setFillOrigin(int origin) {
    if (fillOrigin_ == origin) return;
    fillOrigin_ = origin;
    setVerticesDirty();
}

void Image::setFillAmount(float amount) {
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount_ == amount) return;
    fillAmount_ = amount;
    if (type_ == ImageType::Filled) setVerticesDirty();
}

void Image::onPopulateMesh(VertexHelper& vh) {
    Rect r = rectTransform().rect();
    // The sprite's rect of its texture, as texture coordinates.
    glm::vec2 spriteMin{0.0f};
    glm::vec2 spriteSize{1.0f};
    if (const Sprite* s = activeSprite()) {
        const glm::vec2 texture = s->textureSize();
        if (texture.x > 0.0f && texture.y > 0.0f) {
            spriteMin = s->rect().min() / texture;
            spriteSize = s->rect().size() / texture;
        }
    }
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{1.0f};
    if (type_ == ImageType::Filled) {
        if (fillAmount_ <= 0.0f) return;
        const int axis = fillMethod_ == FillMethod::Vertical ? 1 : 0;
        glm::vec2 min = r.min();
        glm::vec2 max = r.max();
        const float kept = (max[axis] - min[axis]) * fillAmount_;
        if (fillOrigin_ == 1) {
            min[axis] = max[axis] - kept;
            uvMin[axis] = 1.0f - fillAmount_;
        } else {
            max[axis] = min[axis] + kept;
            uvMax[axis] = fillAmount_;
        }
        r = Rect::fromMinMax(min, max);
    }
    uvMin = spriteMin + uvMin * spriteSize;
    uvMax = spriteMin + uvMax * spriteSize;
    const Color32 c = Color32::fromColor(color());
    vh.addUIVertexQuad({UIVertex{{r.x, r.y, 0.0f}, c, {uvMin.x, uvMin.y}},
                        UIVertex{{r.x, r.y + r.height, 0.0f}, c, {uvMin.x, uvMax.y}},
                        UIVertex{{r.x + r.width, r.y + r.height, 0.0f}, c, {uvMax.x, uvMax.y}},
                        UIVertex{{r.x + r.width, r.y, 0.0f}, c, {uvMax.x, uvMin.y}}});
}

}  // namespace engine
