// The JSON form of animation clips and controllers.
#include "engine/media/animation/AnimationAssets.h"

#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/media/animation/AnimatorOverrideController.h"
#include "engine/platform/detail/ReadFile.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// What is wrong, with the member path where it is.
class BadAsset : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Abandons the whole asset: the exception unwinds through all the readers to guarded(), which logs
// it. An empty path means the root, and then the message stands without a prefix.
[[noreturn]] void fail(const std::string& at, const std::string& what) {
    throw BadAsset(at.empty() ? what : at + ": " + what);
}

// Looks up a required member. The object check comes first so that a value of the wrong shape is
// reported as such and not as a missing member.
const Json& member(const Json& object, const char* name, const std::string& at) {
    if (!object.is_object()) fail(at, "expected an object");
    auto it = object.find(name);
    if (it == object.end()) fail(at, std::string("missing \"") + name + "\"");
    return *it;
}

std::string childPath(const std::string& at, const std::string& name) {
    return at.empty() ? name : at + "." + name;
}

// Without a fallback the member is required. With one, only an absent member takes the fallback: a
// member that is present but not a string, null included, still fails.
std::string text(const Json& object, const char* name, const std::string& at,
                 std::optional<std::string> fallback = {}) {
    if (!object.contains(name)) {
        if (fallback) return *fallback;
        // Does not return here: contains() was false, so the value is either not an object or
        // lacks the member, and member() throws for both.
        member(object, name, at);
    }
    const Json& v = object.at(name);
    if (!v.is_string()) fail(childPath(at, name), "expected a text");
    return v.get<std::string>();
}

// The fallback covers absence only, as in text(). Integers count as numbers too, so 1 and 1.0 read
// the same.
float number(const Json& object, const char* name, const std::string& at, float fallback) {
    if (!object.contains(name)) return fallback;
    const Json& v = object.at(name);
    if (!v.is_number()) fail(childPath(at, name), "expected a number");
    return v.get<float>();
}

bool flag(const Json& object, const char* name, const std::string& at, bool fallback) {
    if (!object.contains(name)) return fallback;
    const Json& v = object.at(name);
    if (!v.is_boolean()) fail(childPath(at, name), "expected true or false");
    return v.get<bool>();
}

// An absent list reads as an empty one, so callers can loop without a check of their own. The
// static array gives the returned reference something to point to in that case; otherwise it
// points into the parsed document and is valid only as long as that is.
const Json& list(const Json& object, const char* name, const std::string& at) {
    static const Json empty = Json::array();
    if (!object.contains(name)) return empty;
    const Json& v = object.at(name);
    if (!v.is_array()) fail(childPath(at, name), "expected a list");
    return v;
}

// Builds the path shown in error messages: "curves[0]", "keys" and 2 give "curves[0].keys[2]".
std::string indexPath(const std::string& at, const char* name, std::size_t i) {
    return childPath(at, name) + "[" + std::to_string(i) + "]";
}

AnimationCurve::Interpolation interpolationOf(const std::string& name, const std::string& at) {
    if (name == "linear") return AnimationCurve::Interpolation::Linear;
    if (name == "smooth") return AnimationCurve::Interpolation::Smooth;
    if (name == "constant") return AnimationCurve::Interpolation::Constant;
    fail(at, "unknown interpolation \"" + name + "\"");
}

// Reads the keys into points, lets AnimationCurve::through() compute tangents for the chosen
// interpolation, then replaces those the file states itself. No keys at all give an empty curve.
AnimationCurve readCurve(const Json& curve, const std::string& at) {
    const auto interpolation =
        interpolationOf(text(curve, "interpolation", at, "linear"), childPath(at, "interpolation"));
    // Points first, for the tangents the interpolation gives; explicit tangents then win.
    std::vector<std::pair<float, float>> points;
    // Runs parallel to `points`, one entry per key. An unset side means that the file gave no
    // tangent there, which differs from an explicit 0.
    std::vector<std::pair<std::optional<float>, std::optional<float>>> tangents;
    const Json& keys = list(curve, "keys", at);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& k = keys[i];
        const std::string kat = indexPath(at, "keys", i);
        if (k.is_array() && k.size() == 2 && k[0].is_number() && k[1].is_number()) {
            points.emplace_back(k[0].get<float>(), k[1].get<float>());
            // Keeps the two vectors the same length: the short [time, value] form has no tangents,
            // but still needs its entry.
            tangents.emplace_back();
        } else if (k.is_object()) {
            if (!member(k, "time", kat).is_number() || !member(k, "value", kat).is_number())
                fail(kat, "time and value must be numbers");
            // The const operator[] requires the member to exist; the member() calls above have
            // already thrown if it does not.
            points.emplace_back(k["time"].get<float>(), k["value"].get<float>());
            std::optional<float> in, out;
            if (k.contains("inTangent")) in = number(k, "inTangent", kat, 0.0f);
            if (k.contains("outTangent")) out = number(k, "outTangent", kat, 0.0f);
            tangents.emplace_back(in, out);
        } else {
            fail(kat, "expected [time, value] or an object");
        }
    }
    // through() sorts its points, so keys out of order would end up beside the tangents of other
    // keys in the loop below. Equal times pass: the sort is stable, leaves them in place, and they
    // make a jump.
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i].first < points[i - 1].first)
            fail(childPath(at, "keys"), "keys must be in time order");
    AnimationCurve shaped = AnimationCurve::through(points, interpolation);
    std::vector<Keyframe> out = shaped.keys();
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Each side is replaced on its own. With linear keys (0, 0), (1, 2), (2, 4) the middle key
        // gets 2 on both sides; an "outTangent" of 0 on it changes the out side and leaves the in
        // side at 2.
        if (tangents[i].first) out[i].inTangent = *tangents[i].first;
        if (tangents[i].second) out[i].outTangent = *tangents[i].second;
    }
    return AnimationCurve(std::move(out));
}

// Builds a clip from its JSON object. Only "name" is required at this level: a clip without
// "loop", "frameRate", "curves" or "sprites" gets false, 60 and no curves. Any fault further down
// throws, so no half-read clip is returned.
std::shared_ptr<AnimationClip> readClip(const Json& json, const std::string& at) {
    auto clip = std::make_shared<AnimationClip>(text(json, "name", at));
    clip->setLooping(flag(json, "loop", at, false));
    clip->setFrameRate(number(json, "frameRate", at, 60.0f));
    const Json& curves = list(json, "curves", at);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::string cat = indexPath(at, "curves", i);
        // Reading the required "property" first also refuses an entry that is not an object,
        // before the optional members are looked at.
        const std::string propertyName = text(curves[i], "property", cat);
        auto property = parseAnimatedProperty(propertyName);
        if (!property)
            fail(childPath(cat, "property"), "unknown property \"" + propertyName + "\"");
        // An absent "path" is passed on as an empty text. The curve's own members, "interpolation"
        // and "keys", sit in the same object as "property" and "path", so readCurve() gets the
        // whole entry.
        clip->addCurve(text(curves[i], "path", cat, ""), *property, readCurve(curves[i], cat));
    }
    const Json& sprites = list(json, "sprites", at);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const std::string sat = indexPath(at, "sprites", i);
        std::vector<SpriteKeyframe> keys;
        const Json& k = list(sprites[i], "keys", sat);
        for (std::size_t j = 0; j < k.size(); ++j) {
            // The size is tested before the elements, since the const operator[] must not be given
            // an index past the end. Sprite keys have just this pair form and are handed on in
            // file order.
            if (!k[j].is_array() || k[j].size() != 2 || !k[j][0].is_number() ||
                !k[j][1].is_string())
                fail(indexPath(sat, "keys", j), "expected [time, \"sprite\"]");
            keys.push_back({k[j][0].get<float>(), k[j][1].get<std::string>()});
        }
        clip->addSpriteCurve(text(sprites[i], "path", sat, ""), std::move(keys));
    }
    // Calls setLength() only when the file states a length, so the 0 fallback is never used.
    if (json.contains("length")) clip->setLength(number(json, "length", at, 0.0f));
    return clip;
}

// Embedded clips and names the resolver finds, in order.
std::vector<std::shared_ptr<AnimationClip>> readClips(const Json& json,
                                                      const AnimationClipResolver& resolver,
                                                      const std::string& at) {
    std::vector<std::shared_ptr<AnimationClip>> out;
    const Json& clips = list(json, "clips", at);
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const std::string cat = indexPath(at, "clips", i);
        if (clips[i].is_object()) {
            out.push_back(readClip(clips[i], cat));
        } else if (clips[i].is_string()) {
            const auto name = clips[i].get<std::string>();
            // An empty resolver counts as one that finds nothing. A name that cannot be resolved
            // fails the whole asset instead of being left out of the result.
            auto clip = resolver ? resolver(name) : nullptr;
            if (!clip) fail(cat, "no clip \"" + name + "\"");
            out.push_back(std::move(clip));
        } else {
            fail(cat, "expected a clip or a clip name");
        }
    }
    return out;
}

AnimatorControllerParameterType parameterTypeOf(const std::string& name, const std::string& at) {
    if (name == "float") return AnimatorControllerParameterType::Float;
    if (name == "int") return AnimatorControllerParameterType::Int;
    if (name == "bool") return AnimatorControllerParameterType::Bool;
    if (name == "trigger") return AnimatorControllerParameterType::Trigger;
    fail(at, "unknown parameter type \"" + name + "\"");
}

AnimatorConditionMode conditionModeOf(const std::string& name, const std::string& at) {
    if (name == "if") return AnimatorConditionMode::If;
    if (name == "ifNot") return AnimatorConditionMode::IfNot;
    if (name == "greater") return AnimatorConditionMode::Greater;
    if (name == "less") return AnimatorConditionMode::Less;
    if (name == "equals") return AnimatorConditionMode::Equals;
    if (name == "notEqual") return AnimatorConditionMode::NotEqual;
    fail(at, "unknown condition mode \"" + name + "\"");
}

// Reads one list of transitions; `name` selects which, as a state keeps them under "transitions"
// and a layer under "anyStateTransitions". The name also goes into the error paths.
std::vector<AnimatorStateTransition> readTransitions(const Json& json, const char* name,
                                                     const std::string& at) {
    std::vector<AnimatorStateTransition> out;
    const Json& transitions = list(json, name, at);
    for (std::size_t i = 0; i < transitions.size(); ++i) {
        const std::string tat = indexPath(at, name, i);
        const Json& t = transitions[i];
        AnimatorStateTransition transition;
        // The destination stays a name, since it may belong to a state further down the list that
        // has not been read yet.
        transition.destinationState = text(t, "to", tat);
        transition.duration = number(t, "duration", tat, 0.0f);
        transition.hasExitTime = flag(t, "hasExitTime", tat, false);
        transition.exitTime = number(t, "exitTime", tat, 1.0f);
        const Json& conditions = list(t, "conditions", tat);
        for (std::size_t j = 0; j < conditions.size(); ++j) {
            const std::string cat = indexPath(tat, "conditions", j);
            // Braces evaluate their elements from left to right, so a condition with several
            // faults is reported by its mode first, then its parameter, then its threshold.
            transition.conditions.push_back(
                {conditionModeOf(text(conditions[j], "mode", cat), childPath(cat, "mode")),
                 text(conditions[j], "parameter", cat),
                 number(conditions[j], "threshold", cat, 0.0f)});
        }
        out.push_back(std::move(transition));
    }
    return out;
}

// Reads clips, then parameters, then layers with their states. The clips have to come first,
// because each state's motion is looked up among the clips already added to the controller.
std::shared_ptr<AnimatorController> readController(const Json& json,
                                                   const AnimationClipResolver& resolver,
                                                   const std::string& at) {
    auto ctrl = std::make_shared<AnimatorController>(text(json, "name", at));
    for (auto& clip : readClips(json, resolver, at)) ctrl->addClip(std::move(clip));
    const Json& parameters = list(json, "parameters", at);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string pat = indexPath(at, "parameters", i);
        const Json& p = parameters[i];
        AnimatorControllerParameter parameter;
        parameter.name = text(p, "name", pat);
        parameter.type = parameterTypeOf(text(p, "type", pat), childPath(pat, "type"));
        // The default is read by its JSON type, not by the parameter's declared type. Without one,
        // the parameter keeps the values it was constructed with.
        if (p.contains("default")) {
            const Json& d = p["default"];
            if (d.is_boolean()) {
                parameter.defaultBool = d.get<bool>();
            } else if (d.is_number()) {
                // A number fills all three forms, so the declared type can use whichever it needs:
                // 0.5 gives the float 0.5, the int 0 and the bool true. A JSON boolean sets the
                // bool alone.
                parameter.defaultFloat = d.get<float>();
                parameter.defaultInt = d.get<int>();
                parameter.defaultBool = d.get<float>() != 0.0f;
            } else {
                fail(childPath(pat, "default"), "expected a number or true or false");
            }
        }
        ctrl->parameters.push_back(std::move(parameter));
    }
    const Json& layers = list(json, "layers", at);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const std::string lat = indexPath(at, "layers", i);
        const Json& l = layers[i];
        AnimatorControllerLayer layer;
        // Unnamed layers are named by position: the first is "Base Layer", the second "Layer 1",
        // the third "Layer 2".
        layer.name = text(l, "name", lat, i == 0 ? "Base Layer" : "Layer " + std::to_string(i));
        layer.defaultWeight = number(l, "weight", lat, 1.0f);
        layer.defaultState = text(l, "defaultState", lat, "");
        const Json& states = list(l, "states", lat);
        for (std::size_t j = 0; j < states.size(); ++j) {
            const std::string sat = indexPath(lat, "states", j);
            const Json& s = states[j];
            AnimatorState state;
            state.name = text(s, "name", sat);
            state.motion = text(s, "motion", sat, "");
            // An empty motion is allowed and means a state without a clip. Any other name must
            // match a clip of this controller, embedded or resolved, or the whole controller is
            // refused.
            if (!state.motion.empty() && !ctrl->findClip(state.motion))
                fail(childPath(sat, "motion"), "no clip \"" + state.motion + "\"");
            state.speed = number(s, "speed", sat, 1.0f);
            state.speedParameter = text(s, "speedParameter", sat, "");
            state.tag = text(s, "tag", sat, "");
            state.transitions = readTransitions(s, "transitions", sat);
            layer.states.push_back(std::move(state));
        }
        layer.anyStateTransitions = readTransitions(l, "anyStateTransitions", lat);
        ctrl->layers.push_back(std::move(layer));
    }
    return ctrl;
}

// Reads the base controller first, then pairs names of original clips with replacement clips. It
// calls itself when the base is an embedded override, so overrides can be nested in one document.
std::shared_ptr<AnimatorOverrideController> readOverride(
    const Json& json, const AnimatorControllerResolver& controllers,
    const AnimationClipResolver& resolver, const std::string& at) {
    auto over = std::make_shared<AnimatorOverrideController>();
    over->setName(text(json, "name", at));
    const Json& base = member(json, "base", at);
    std::shared_ptr<RuntimeAnimatorController> baseController;
    if (base.is_object()) {
        // The presence of "base" tells the two embedded kinds apart: an object that has it is
        // another override, one without it is a plain controller. The cast gives both branches of
        // the conditional a common type.
        baseController = base.contains("base")
                             ? std::shared_ptr<RuntimeAnimatorController>(
                                   readOverride(base, controllers, resolver, childPath(at, "base")))
                             : readController(base, resolver, childPath(at, "base"));
    } else if (base.is_string()) {
        // As with clips, an empty resolver finds nothing, and a base that cannot be found is an
        // error.
        baseController = controllers ? controllers(base.get<std::string>()) : nullptr;
        if (!baseController)
            fail(childPath(at, "base"), "no controller \"" + base.get<std::string>() + "\"");
    } else {
        fail(childPath(at, "base"), "expected a controller or a controller name");
    }
    over->setRuntimeAnimatorController(std::move(baseController));
    // Clips listed in this document, kept so that the overrides below can refer to them by name.
    const auto own = readClips(json, resolver, at);
    const Json& overrides = list(json, "overrides", at);
    for (std::size_t i = 0; i < overrides.size(); ++i) {
        const std::string oat = indexPath(at, "overrides", i);
        const std::string original = text(overrides[i], "original", oat);
        const std::string name = text(overrides[i], "clip", oat);
        std::shared_ptr<AnimationClip> clip;
        // The loop does not stop at a match, so of several clips with the same name the last one
        // is used. The resolver is asked only when none of them matches, which lets a listed clip
        // take precedence over an outside one.
        for (const auto& c : own)
            if (c->name() == name) clip = c;
        if (!clip && resolver) clip = resolver(name);
        if (!clip) fail(childPath(oat, "clip"), "no clip \"" + name + "\"");
        // The original's name is passed on as read; unlike the replacement, it is not looked up
        // here.
        over->setOverride(original, std::move(clip));
    }
    return over;
}

// Parses the text, runs the reader on it and turns parse and format errors into a log line and a
// null result. The return type is the reader's own, so it must be constructible from nullptr.
// Other exceptions, such as one thrown by a resolver, pass through to the caller.
template <class Read>
auto guarded(std::string_view json, std::string_view source, Read read)
    -> decltype(read(std::declval<const Json&>())) {
    try {
        // Lives until the reader has returned, which keeps the references from member() and list()
        // valid. Being const, it cannot gain members through operator[].
        const Json parsed = Json::parse(json.begin(), json.end());
        return read(parsed);
    } catch (const Json::parse_error& e) {
        // This handler must precede the one for Json::exception, its base class. The message gives
        // only the byte position, while the library's own text would quote what was last read.
        Log::error("Animation: cannot read {0}: {1}", std::string(source),
                   "not valid JSON (at byte " + std::to_string(e.byte) + ")");
    } catch (const BadAsset& e) {
        Log::error("Animation: cannot read {0}: {1}", std::string(source), e.what());
    } catch (const Json::exception& e) {
        // A number out of range and the like: the library's text names no part of the input.
        Log::error("Animation: cannot read {0}: {1}", std::string(source), e.what());
    }
    return nullptr;
}

// Returns nullopt for a failed read, so that an empty text remains a value of its own. The failure
// is logged here, and the loaders can return null without a second message.
std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::string text;
    if (!detail::readFile(path, text)) {
        Log::error("Animation: cannot read {0}: {1}", path.string(), "the file cannot be opened");
        return std::nullopt;
    }
    return text;
}

}  // namespace

// The empty root path makes error paths start at the first member, as in "curves[0].property".
// `source` serves only to name the input in the log.
std::shared_ptr<AnimationClip> parseAnimationClip(std::string_view json, std::string_view source) {
    return guarded(json, source, [](const Json& j) { return readClip(j, ""); });
}

std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view json,
                                                            const AnimationClipResolver& clips,
                                                            std::string_view source) {
    return guarded(json, source, [&](const Json& j) { return readController(j, clips, ""); });
}

// Requires "base": a plain controller given here is refused with a missing member.
std::shared_ptr<AnimatorOverrideController> parseAnimatorOverrideController(
    std::string_view json, const AnimatorControllerResolver& controllers,
    const AnimationClipResolver& clips, std::string_view source) {
    return guarded(json, source,
                   [&](const Json& j) { return readOverride(j, controllers, clips, ""); });
}

// Accepts either kind of controller and chooses by the "base" member, the same test readOverride()
// applies to an embedded base.
std::shared_ptr<RuntimeAnimatorController> parseRuntimeAnimatorController(
    std::string_view json, const AnimatorControllerResolver& controllers,
    const AnimationClipResolver& clips, std::string_view source) {
    // The return type is spelled out because the two branches return pointers to different
    // classes; guarded() also takes its own return type from it.
    return guarded(json, source, [&](const Json& j) -> std::shared_ptr<RuntimeAnimatorController> {
        if (j.is_object() && j.contains("base")) return readOverride(j, controllers, clips, "");
        return readController(j, clips, "");
    });
}

std::shared_ptr<AnimationClip> loadAnimationClip(const std::filesystem::path& path) {
    auto text = readFile(path);
    return text ? parseAnimationClip(*text, path.string()) : nullptr;
}

// Loads either kind of controller from a file. The resolvers are passed on in the opposite order
// to the one they arrive in: clips come first here, controllers first in
// parseRuntimeAnimatorController().
std::shared_ptr<RuntimeAnimatorController> loadAnimatorController(
    const std::filesystem::path& path, const AnimationClipResolver& clips,
    const AnimatorControllerResolver& controllers) {
    auto text = readFile(path);
    return text ? parseRuntimeAnimatorController(*text, controllers, clips, path.string())
                : nullptr;
}

}  // namespace engine
