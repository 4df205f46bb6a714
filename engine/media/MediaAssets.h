// The media kinds of bundle assets: sound clips, animation clips and controllers.
#pragma once

#include "engine/assets/SharedAsset.h"

namespace engine {

class AnimationClip;
class AnimatorController;
class AnimatorOverrideController;
class AudioClip;

/// Bundle kind "audioclip" (.wav, .ogg, .mp3, .flac): the file decoded by AudioClip. A file that
/// does not decode is no asset (the bundle logs it).
using AudioClipAsset = SharedAsset<AudioClip>;
/// Bundle kind "animationclip" (.anim): the JSON form of media/animation/AnimationAssets.h.
using AnimationClipAsset = SharedAsset<AnimationClip>;
/// Bundle kind "animatorcontroller" (.controller), the same form. Its "clips" may name clip
/// assets by asset name, as a text ("anim/Run") or as {"asset": "anim/Run"}: the second form is
/// what the bundle builder sees as a reference, so it is the one to use for a clip of another
/// bundle.
using AnimatorControllerAsset = SharedAsset<AnimatorController>;
/// Bundle kind "overridecontroller" (.overridecontroller): its "base" and its clips may name
/// assets the same way.
using AnimatorOverrideControllerAsset = SharedAsset<AnimatorOverrideController>;

}  // namespace engine
