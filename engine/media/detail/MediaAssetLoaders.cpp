// Loaders of sound clips, animation clips and controllers from the bytes of a bundle entry.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/AssetTypes.h"
#include "engine/assets/ObjectFile.h"
#include "engine/data/JsonError.h"
#include "engine/data/JsonRecord.h"
#include "engine/log/Log.h"
#include "engine/media/MediaAssets.h"
#include "engine/media/animation/AnimationAssets.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/media/animation/AnimatorOverrideController.h"
#include "engine/media/audio/AudioClip.h"

namespace engine::detail {
namespace {

// Turns the bytes of one bundle entry into a media value and adds it to the loaded asset's
// objects. The registrations at the end tie each asset kind to its loader, and each loader hands
// what its reader made to keep(), which wraps it or turns null into a Failure. The two controller
// loaders first rewrite asset references to plain names, then give the reader callbacks that look
// those names up through the bundle's resolver while it parses. A name that cannot be resolved
// yields null, not a failed load at that point.
template <class A>
bool isAsset(const Object& object) {
    return dynamic_cast<const A*>(&object) != nullptr;
}

// Accepts both kinds, so an override controller can be given another override controller as well
// as a plain one.
bool isController(const Object& object) {
    return isAsset<AnimatorControllerAsset>(object) ||
           isAsset<AnimatorOverrideControllerAsset>(object);
}

// The value of the asset called `name`, as the resolver of the asset's bundle finds it.
template <class T>
std::shared_ptr<T> resolveValue(const AssetSource& source, std::string_view name,
                                const AssetQuery& query) {
    // Without a resolver a name gives null and no warning is logged.
    if (!source.references) return nullptr;
    std::string problem;
    Ref<Object> found = source.references->resolve(name, query, problem);
    // The cast also fails on a null `found`, so a missing asset and one of another type both go on
    // to the warning. The returned pointer shares the value and does not depend on `found` staying
    // alive.
    if (const auto* asset = dynamic_cast<const SharedAsset<T>*>(found.get())) return asset->value();
    if (!problem.empty()) Log::warning("{0}: {1}", source.origin, problem);
    return nullptr;
}

// The callback keeps a reference to `source`, so it must not be used after the load call that
// `source` was passed to. The query is static because it holds nothing that differs between
// sources.
AnimationClipResolver clipsOf(const AssetSource& source) {
    return [&source](std::string_view name) -> std::shared_ptr<AnimationClip> {
        static const AssetQuery query{"an animation clip", &isAsset<AnimationClipAsset>};
        return resolveValue<AnimationClip>(source, name, query);
    };
}

// Does the lookup itself instead of calling resolveValue(), because the value may sit in either of
// two asset types and each needs its own cast. The callback refers to `source` as the one from
// clipsOf() does.
AnimatorControllerResolver controllersOf(const AssetSource& source) {
    return [&source](std::string_view name) -> std::shared_ptr<RuntimeAnimatorController> {
        static const AssetQuery query{"an animator controller", &isController};
        if (!source.references) return nullptr;
        std::string problem;
        Ref<Object> found = source.references->resolve(name, query, problem);
        if (const auto* c = dynamic_cast<const AnimatorControllerAsset*>(found.get()))
            return c->value();
        if (const auto* o = dynamic_cast<const AnimatorOverrideControllerAsset*>(found.get()))
            return o->value();
        if (!problem.empty()) Log::warning("{0}: {1}", source.origin, problem);
        return nullptr;
    };
}

// {"asset": name} is how the bundle builder sees a reference to another asset; the animation
// reader takes names as plain texts.
void referencesToNames(OrderedJson& json) {
    if (json.is_object()) {
        // Only an object with "asset" as its single member is a reference: {"asset": "walk"}
        // becomes "walk", while {"asset": "walk", "speed": 2} stays an object and has its members
        // visited.
        if (json.size() == 1 && json.contains("asset") && json["asset"].is_string()) {
            // The name is copied out first, since the assignment destroys the object that holds
            // it.
            json = OrderedJson(json["asset"].get<std::string>());
            return;
        }
        for (auto& [key, value] : json.items()) referencesToNames(value);
    } else if (json.is_array()) {
        for (auto& value : json) referencesToNames(value);
    }
}

// The asset's text with its references as names, or why it is not JSON.
Result<std::string> namedText(const AssetSource& source) {
    // Only a JsonError becomes a Failure; another exception would pass on to the caller.
    try {
        OrderedJson json = parseJson(source.bytes);
        referencesToNames(json);
        return json.dump();
    } catch (const JsonError& e) {
        return Failure{e.what()};
    }
}

template <class T>
Result<void> keep(const AssetSource& source, std::shared_ptr<T> value, LoadedAsset& out,
                  const char* what) {
    // The reader has logged the details.
    if (!value) return Failure{std::string("not ") + what};
    // Reached only with a value, so a failed load leaves `out` as it was. The object takes the
    // entry's name.
    out.objects.push_back(
        std::make_unique<SharedAsset<T>>(std::string(source.name), std::move(value)));
    return {};
}

Result<void> loadAudioClip(const AssetSource& source, LoadedAsset& out) {
    // A view of the same memory, not a copy, so it is valid only as long as `source.bytes`.
    const auto bytes = std::as_bytes(std::span(source.bytes.data(), source.bytes.size()));
    return keep(source, AudioClip::loadFromMemory(std::string(source.name), bytes), out,
                "a sound file");
}

// The text goes to the reader unchanged: no resolver is passed, so there are no references to turn
// into names.
Result<void> loadAnimationClip(const AssetSource& source, LoadedAsset& out) {
    return keep(source, parseAnimationClip(source.bytes, source.origin), out, "an animation clip");
}

Result<void> loadController(const AssetSource& source, LoadedAsset& out) {
    const Result<std::string> text = namedText(source);
    // Text that is not JSON stops here with the parser's message, before the controller reader
    // sees it.
    if (!text) return Failure{text.error()};
    return keep(source, parseAnimatorController(*text, clipsOf(source), source.origin), out,
                "an animator controller");
}

Result<void> loadOverrideController(const AssetSource& source, LoadedAsset& out) {
    const Result<std::string> text = namedText(source);
    if (!text) return Failure{text.error()};
    return keep(source,
                parseAnimatorOverrideController(*text, controllersOf(source), clipsOf(source),
                                                source.origin),
                out, "an override controller");
}

}  // namespace

ENGINE_ASSET_KIND(audioclip, loadAudioClip);
ENGINE_ASSET_KIND(animationclip, loadAnimationClip);
ENGINE_ASSET_KIND(animatorcontroller, loadController);
ENGINE_ASSET_KIND(overridecontroller, loadOverrideController);

}  // namespace engine::detail
