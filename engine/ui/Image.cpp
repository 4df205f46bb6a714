/*
 * Keeps an image's sprite and drawing options and builds its mesh from them. Setters return early
 * on an unchanged value and otherwise mark what has to be rebuilt; onPopulateMesh() then gathers
 * rect, colour and sprite data into one input and hands it to the builder for the image's type.
 * The override sprite takes precedence in sizes and mesh alike. raycast() reads the finished mesh,
 * so what is drawn also decides what can be hit.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/VertexHelper.h"
#include "engine/ui/detail/ImageMesh.h"

namespace engine {

void Image::setSprite(Ref<Sprite> sprite) {
    if (sprite_ == sprite) return;
    sprite_ = std::move(sprite);
    // The sprite sets the preferred size as well as the mesh, so marking the vertices alone would
    // not be enough.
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
    // Brings the anchors together first, because with stretched anchors the size delta would be
    // added to the anchored span instead of being the size.
    rect.setAnchorMax(rect.anchorMin());
    rect.setSizeDelta(s->rect().size() / pixelsPerUnit());
    setAllDirty();
}

float Image::preferredWidth() const {
    const Sprite* s = activeSprite();
    return s != nullptr ? s->rect().width / pixelsPerUnit() : 0.0f;
}

float Image::preferredHeight() const {
    const Sprite* s = activeSprite();
    return s != nullptr ? s->rect().height / pixelsPerUnit() : 0.0f;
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
    // NaN is replaced first: it would pass through the clamp, and since it never equals itself,
    // each later call would count as a change.
    amount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
    if (fillAmount_ == amount) return;
    fillAmount_ = amount;
    // Other types do not use the amount when building their mesh. It is stored all the same, and
    // setType() marks the vertices when the image becomes Filled.
    if (type_ == ImageType::Filled) setVerticesDirty();
}

void Image::setFillClockwise(bool clockwise) {
    if (fillClockwise_ == clockwise) return;
    fillClockwise_ = clockwise;
    if (type_ == ImageType::Filled) setVerticesDirty();
}

void Image::setFillCenter(bool fill) {
    if (fillCenter_ == fill) return;
    fillCenter_ = fill;
    setVerticesDirty();
}

void Image::setPreserveAspect(bool preserve) {
    if (preserveAspect_ == preserve) return;
    preserveAspect_ = preserve;
    setVerticesDirty();
}

float Image::pixelsPerUnit() const {
    const Sprite* s = activeSprite();
    const Canvas* c = canvas();
    const float reference = c != nullptr ? c->referencePixelsPerUnit : 100.0f;
    const float ppu = s != nullptr ? s->pixelsPerUnit() : 100.0f;
    // Sprite pixels per canvas unit: a sprite of 200 on a canvas with reference 100 gives 2, so 64
    // pixels span 32 units. The fallback of 1 keeps the callers' divisions defined.
    return reference > 0.0f && ppu > 0.0f ? ppu / reference : 1.0f;
}

bool Image::raycast(glm::vec2 screenPoint, const Camera* eventCamera) const {
    if (!Graphic::raycast(screenPoint, eventCamera)) return false;
    // Before its first rebuild the image has no mesh yet: its rect answers.
    if (isVerticesDirty()) return true;
    glm::vec2 p;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(rectTransform(), screenPoint,
                                                                  eventCamera, p))
        return false;
    const UIMesh& m = mesh();
    // Positive when q lies left of the line from a to b, negative when right, 0 when on it.
    const auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 q) {
        return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
    };
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const glm::vec2 a(m.vertices[m.indices[i]].position);
        const glm::vec2 b(m.vertices[m.indices[i + 1]].position);
        const glm::vec2 c(m.vertices[m.indices[i + 2]].position);
        const float d1 = side(a, b, p);
        const float d2 = side(b, c, p);
        const float d3 = side(c, a, p);
        const bool negative = d1 < 0.0f || d2 < 0.0f || d3 < 0.0f;
        const bool positive = d1 > 0.0f || d2 > 0.0f || d3 > 0.0f;
        // Inside means no two signs differ, whichever way the triangle winds, and an edge counts
        // as inside. For (0,0), (10,0), (0,10) the point (2,2) gives 20, 60, 20 and hits; (12,2)
        // gives 20, -40, 120 and misses.
        if (!(negative && positive)) return true;
    }
    return false;
}

void Image::onPopulateMesh(VertexHelper& vh) {
    detail::ImageMeshInput in;
    in.rect = rectTransform().rect();
    in.color = Color32::fromColor(color());
    const Sprite* s = activeSprite();
    const glm::vec2 texture = s != nullptr ? s->textureSize() : glm::vec2(0.0f);
    // Guards the divisions by the texture size; without a usable texture the input keeps its
    // default coordinates and borders.
    const bool textured = texture.x > 0.0f && texture.y > 0.0f;
    if (textured) {
        // The sprite's rect of its texture, as texture coordinates, and its borders.
        in.uvMin = s->rect().min() / texture;
        in.uvMax = s->rect().max() / texture;
        const float ppu = pixelsPerUnit();
        in.spriteSize = s->rect().size() / ppu;
        in.border = s->border() / ppu;
        // Borders are needed twice, in canvas units and as texture coordinates: 16 pixels in a
        // 256-pixel texture at 2 pixels per unit are 8 units and 0.0625.
        in.uvBorder = s->border() / glm::vec4(texture, texture);
    }
    // Sliced and Tiled images use the whole rect even with preserveAspect_ on. For the others the
    // mesh shrinks to the sprite's shape, so the bars left beside it take no hits once it is
    // built.
    const bool fitted = preserveAspect_ && textured && s->rect().height > 0.0f &&
                        (type_ == ImageType::Simple || type_ == ImageType::Filled);
    if (fitted)
        in.rect =
            detail::fitAspect(in.rect, s->rect().width / s->rect().height, rectTransform().pivot());
    const bool bordered = textured && s->hasBorder();
    // A case that breaks ends in the simple mesh: Sliced without borders and Tiled without a
    // texture are drawn as one plain image.
    switch (type_) {
        case ImageType::Sliced:
            if (bordered) return detail::slicedMesh(in, fillCenter_, vh);
            break;
        case ImageType::Tiled:
            if (textured) return detail::tiledMesh(in, fillCenter_, vh);
            break;
        case ImageType::Filled:
            return detail::filledMesh(in, fillMethod_, fillOrigin_, fillClockwise_, fillAmount_,
                                      vh);
        case ImageType::Simple: break;
    }
    detail::simpleMesh(in, vh);
}

}  // namespace engine
