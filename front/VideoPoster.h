// The picture a video shows before it has one of its own: the intro's launch picture, over the
// video until the video is under way, then faded out.
#pragma once

#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class CanvasGroup;
class VideoPlayer;
}  // namespace engine

namespace front {

/// On the poster's scene object, drawn over the video's picture. The poster stays until
/// `videoPlayer` has decoded a picture and played `holdSeconds` of the video (a clip that fades
/// in from black is then past its dark start), and then fades out over `fadeSeconds` of game time
/// through the CanvasGroup on its object (at once without one), after which its object is
/// hidden. While the video cannot be had (no player, never prepared, no picture) the poster
/// stays: the screen is never left empty. Nothing brings it back.
///
/// \code
///   {"name": "Poster", "components": [{"type": "RectTransform"}, {"type": "CanvasGroup"},
///       {"type": "VideoPoster", "fields": {"videoPlayer": {"ref": 2}, "holdSeconds": 1,
///                                          "fadeSeconds": 0.5}}]}
/// \endcode
class VideoPoster : public engine::Behaviour {
public:
    engine::Ref<engine::VideoPlayer> videoPlayer;
    float holdSeconds = 0.0f;
    float fadeSeconds = 0.0f;

protected:
    void onUpdate() override;

private:
    [[nodiscard]] bool videoUnderWay() const;
    bool fading_ = false;
};

}  // namespace front
