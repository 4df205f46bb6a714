// The intro video screen: plays the promotional video with a progress bar, a skip control and a
// survey button, and starts the analytics and social services once the video is ready.
#pragma once

#include <string>

#include "core/LBehaviour.h"
#include "engine/object/Ref.h"

namespace engine {
class Image;
class SceneObject;
class VideoPlayer;
}  // namespace engine

namespace front {

/// Placed on a scene object with its controls; every field is set in the scene:
/// - `videoPlayer`: plays the intro (its clip or url is set on the player, with `playOnAwake`
///   off); its scene object is hidden when the video stops;
/// - `VideoProgress`: a filled image, the progress bar (fill = play time / video length);
/// - `SurveyButton`: hidden at start, shown on the first frame whose play time is above
///   `skipSecond` (55 unless the scene sets another value);
/// - `Notice`: hidden at start, shown when the video ends or is skipped;
/// - `SurveyUrl`: handed to the URL opener as it is by GotoSurveyUrl.
/// The skip control binds SkipVideo and the survey button GotoSurveyUrl (scene bindings).
///
/// Before its first frame the screen hides the survey button and the notice and asks the player
/// to prepare; when preparation completes it logs "OnVideoPrepareCompleted", plays, and starts
/// TrackerSDK and SocialSDK (nothing else starts them). A video that never gets ready leaves
/// both services unstarted. Clicks are reported with TrackerSDK::TrackEvent_Click:
/// "af_SKipVideo", "af_GotoSurvey", and "af_ideoComplete" when the video plays to its end.
/// A video whose frame rate is 0 leaves the bar empty and logs the warning "DIVIDE b is 0" on
/// every frame it plays.
///
/// \code
///   {"type": "T_20190523", "id": 1, "fields": {"SurveyUrl": "https://example.org/survey",
///       "videoPlayer": {"ref": 2}, "VideoProgress": {"ref": 3},
///       "SurveyButton": {"ref": 4}, "Notice": {"ref": 5}}}
///   {"type": "Button", "fields": {"onClick": [{"target": {"ref": 1}, "operation": "SkipVideo"}]}}
/// \endcode
class T_20190523 : public lframe::LBehaviour {
public:
    std::string SurveyUrl;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::Image> VideoProgress;
    engine::Ref<engine::SceneObject> SurveyButton;
    engine::Ref<engine::SceneObject> Notice;
    float skipSecond = 55.0f;

    /// The skip control: stops the video (StopVideo), then reports "af_SKipVideo". Works in
    /// every state.
    void SkipVideo();
    /// The survey button: opens SurveyUrl, then reports "af_GotoSurvey".
    void GotoSurveyUrl();

    void OnVideoPrepareCompleted(engine::VideoPlayer& source);
    void OnVideoReached(engine::VideoPlayer& source);

protected:
    // The screen's own start step; the base's start hooks do not run for it.
    void onStart() override;
    void onUpdate() override;

private:
    // Stops the player, hides its object and shows the notice.
    void StopVideo();
};

}  // namespace front
