/*
 * Holds the picture sources and the uv rect of a raw image and turns them into a quad. A setter
 * marks the vertices dirty only when its value differs, and the later mesh rebuild reads the rect,
 * colour and uv rect as they are then.
 */
#include "engine/ui/RawImage.h"

#include "engine/media/video/VideoPlayer.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

void RawImage::setTexture(Ref<Texture> texture) {
    if (texture_ == texture) return;
    texture_ = std::move(texture);
    setVerticesDirty();
}

void RawImage::setVideoPlayer(Ref<VideoPlayer> player) {
    if (videoPlayer_ == player) return;
    videoPlayer_ = std::move(player);
    setVerticesDirty();
}

void RawImage::setUVRect(const Rect& rect) {
    if (uvRect_.x == rect.x && uvRect_.y == rect.y && uvRect_.width == rect.width &&
        uvRect_.height == rect.height)
        return;
    uvRect_ = rect;
    setVerticesDirty();
}

void RawImage::onPopulateMesh(VertexHelper& vh) {
    const Rect r = rectTransform().rect();
    const Color32 c = Color32::fromColor(color());
    const glm::vec2 uvMin = uvRect_.min();
    const glm::vec2 uvMax = uvRect_.max();
    // Corners run lower left, upper left, upper right, lower right, each paired with the same
    // corner of the uv rect.
    vh.addUIVertexQuad({UIVertex{{r.x, r.y, 0.0f}, c, {uvMin.x, uvMin.y}},
                        UIVertex{{r.x, r.y + r.height, 0.0f}, c, {uvMin.x, uvMax.y}},
                        UIVertex{{r.x + r.width, r.y + r.height, 0.0f}, c, {uvMax.x, uvMax.y}},
                        UIVertex{{r.x + r.width, r.y, 0.0f}, c, {uvMax.x, uvMin.y}}});
}

}  // namespace engine
