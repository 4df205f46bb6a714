// Raw images: a graphic that shows a whole texture, or the picture of a video player.
#pragma once

#include "engine/assets/Texture.h"
#include "engine/math/Rect.h"
#include "engine/object/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

class VideoPlayer;

/// A graphic that fills its rect with a texture tinted by its colour: `texture`, or, when a
/// `videoPlayer` is set, that player's latest picture (the host's renderer asks the player for its
/// pictures while it is shown; until the first one arrives, and without either source, the rect
/// shows its colour alone). `uvRect` is the part of the picture shown, in texture coordinates
/// (0, 0 lower left to 1, 1 upper right); the default shows all of it, stretched to the rect.
///
/// Mesh: one quad over the rect with the uvRect's corners as texture coordinates.
///
/// \code
///   auto& screen = *videoObject->addComponent<engine::RawImage>();
///   screen.setVideoPlayer(player);          // the intro video, drawn in the UI
///   screen.raycastTarget = false;
/// \endcode
class RawImage : public Graphic {
public:
    RawImage() = default;

    [[nodiscard]] const Ref<Texture>& texture() const noexcept { return texture_; }
    void setTexture(Ref<Texture> texture);
    [[nodiscard]] const Ref<VideoPlayer>& videoPlayer() const noexcept { return videoPlayer_; }
    void setVideoPlayer(Ref<VideoPlayer> player);
    [[nodiscard]] const Rect& uvRect() const noexcept { return uvRect_; }
    void setUVRect(const Rect& rect);

protected:
    void onPopulateMesh(VertexHelper& vh) override;

private:
    Ref<Texture> texture_;
    Ref<VideoPlayer> videoPlayer_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
