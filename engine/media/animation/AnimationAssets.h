// Reading animation clips and controllers from our JSON asset form.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimationClip;
class AnimatorController;
class AnimatorOverrideController;
class RuntimeAnimatorController;

/// Finds a clip or controller that an asset names but does not hold (the bundle loader passes
/// one that looks in the bundle and its dependencies). May be empty: then only embedded assets
/// are found.
using AnimationClipResolver = std::function<std::shared_ptr<AnimationClip>(std::string_view name)>;
using AnimatorControllerResolver =
    std::function<std::shared_ptr<RuntimeAnimatorController>(std::string_view name)>;

/// An animation clip:
/// \code{.json}
///   { "name": "Bob", "loop": true, "length": 1.0, "frameRate": 30,
///     "curves": [ { "path": "", "property": "localPosition.y", "interpolation": "smooth",
///                   "keys": [[0, 0], [0.5, 1], [1, 0]] },
///                 { "path": "Body", "property": "color.a",
///                   "keys": [{ "time": 0, "value": 1, "inTangent": 0, "outTangent": -2 },
///                            [0.5, 0]] } ],
///     "sprites": [ { "path": "Body", "keys": [[0, "bob_0"], [0.5, "bob_1"]] } ] }
/// \endcode
/// "name" is required; "length" (default: the last key's time), "loop" (false), "frameRate" (60),
/// "curves" and "sprites" are optional. A key is [time, value] or an object with "time", "value"
/// and optional tangents; tangents left out follow "interpolation" ("linear", the default,
/// "smooth" or "constant"). Properties: localPosition.x/y/z, localEulerAngles.x/y/z,
/// localRotation.x/y/z/w, localScale.x/y/z, color.r/g/b/a.
///
/// A controller:
/// \code{.json}
///   { "name": "Hero",
///     "parameters": [ { "name": "speed", "type": "float", "default": 1 },
///                     { "name": "jump", "type": "trigger" } ],
///     "clips": [ { "name": "Idle", ... }, "Run" ],
///     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
///                   "states": [ { "name": "Idle", "motion": "Idle" },
///                               { "name": "Run", "motion": "Run", "speed": 1.5,
///                                 "speedParameter": "speed", "tag": "Moving",
///                                 "transitions": [ { "to": "Idle", "duration": 0.2,
///                                                    "hasExitTime": true, "exitTime": 1 } ] } ],
///                   "anyStateTransitions": [
///                       { "to": "Jump", "conditions": [ { "parameter": "jump", "mode": "if" } ] }
///                   ] } ] }
/// \endcode
/// "clips" holds embedded clips, or names that the clip resolver finds. Parameter types: float,
/// int, bool, trigger. Condition modes: if, ifNot, greater, less, equals, notEqual (with
/// "threshold"). A layer's "weight" defaults to 1. A state's "motion" must name one of the clips.
///
/// An override controller:
/// \code{.json}
///   { "name": "HeavyHero", "base": "Hero", "clips": [ ... ],
///     "overrides": [ { "original": "Run", "clip": "HeavyRun" } ] }
/// \endcode
/// "base" is an embedded controller (an object) or a name that the controller resolver finds;
/// each override's "clip" is one of "clips" or a name the clip resolver finds.
///
/// Failure: text that is not JSON, a missing required member, a wrong type, an unknown property,
/// parameter type or mode, or a name nothing resolves logs an error ("Animation: cannot read
/// {0}: {1}", the source and what is wrong, with its member path) and gives nullptr.
///
/// \code
///   auto clip = engine::parseAnimationClip(text, "Bob.anim.json");
///   auto ctrl = engine::loadAnimatorController(
///       "Assets/Anim/Hero.controller.json",
///       [&](std::string_view n) { return clips[std::string(n)]; });
/// \endcode
[[nodiscard]] std::shared_ptr<AnimationClip> parseAnimationClip(std::string_view json,
                                                                std::string_view source = "text");
[[nodiscard]] std::shared_ptr<AnimatorController> parseAnimatorController(
    std::string_view json, const AnimationClipResolver& clips = {},
    std::string_view source = "text");
[[nodiscard]] std::shared_ptr<AnimatorOverrideController> parseAnimatorOverrideController(
    std::string_view json, const AnimatorControllerResolver& controllers = {},
    const AnimationClipResolver& clips = {}, std::string_view source = "text");
/// A controller or an override controller, told apart by the "base" member.
[[nodiscard]] std::shared_ptr<RuntimeAnimatorController> parseRuntimeAnimatorController(
    std::string_view json, const AnimatorControllerResolver& controllers = {},
    const AnimationClipResolver& clips = {}, std::string_view source = "text");

/// The same for files; a file that cannot be read logs the error above with the reason.
[[nodiscard]] std::shared_ptr<AnimationClip> loadAnimationClip(const std::filesystem::path& path);
[[nodiscard]] std::shared_ptr<RuntimeAnimatorController> loadAnimatorController(
    const std::filesystem::path& path, const AnimationClipResolver& clips = {},
    const AnimatorControllerResolver& controllers = {});

}  // namespace engine
