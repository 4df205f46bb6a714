// Internal to Animator: clip curves bound to live objects, and the pose blended from them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/animation/AnimationClip.h"
#include "engine/object/Ref.h"

namespace engine {

class ColorAnimatable;
class Component;
class SceneObject;
class SpriteAnimatable;

/// Resolves each clip's curve paths below the animated object once (until rebind), then blends
/// samples of several clips by weight, layer over layer, and writes the result. Curves whose path
/// or target component is missing are skipped.
class AnimationBinder {
public:
    explicit AnimationBinder(SceneObject& root) : root_(&root) {}

    /// A target's rotation quaternion curves (x, y, z, w; null where the clip drives none).
    struct QuatCurves {
        int target = 0;
        std::array<const AnimationCurve*, 4> curves{};
    };
    struct BoundClip {
        std::vector<std::pair<int, const AnimationCurve*>> curves;  // channel, curve
        std::vector<QuatCurves> quats;
        std::vector<std::pair<int, const SpriteCurveBinding*>> sprites;  // object, curve
    };

    /// Forgets every binding; the next bind() resolves paths again.
    void reset();
    const BoundClip& bind(const std::shared_ptr<AnimationClip>& clip);

    void beginPose();
    void beginLayer();
    void addClip(const BoundClip& clip, float clipTime, float weight);
    /// Puts the layer over what the layers before it made.
    void endLayer(bool firstLayer, float layerWeight);
    /// Writes every channel a layer drove to its object.
    void apply();

private:
    static constexpr int kProperties = 17;
    static constexpr int kQuat = static_cast<int>(AnimatedProperty::RotationQuatX);
    struct Target {
        Ref<SceneObject> object;
        Ref<Component> colorHost;
        ColorAnimatable* color = nullptr;
        Ref<Component> spriteHost;
        SpriteAnimatable* sprite = nullptr;
    };
    struct SpritePick {
        const std::string* name = nullptr;
        float weight = 0.0f;
    };

    int targetIndex(SceneObject& object);
    void fitTargets();
    [[nodiscard]] float currentValue(int channel) const;
    /// Turns each rotation a layer blends to onto the side (q or -q) of the rotation below it, so
    /// that the component-wise blend of endLayer takes the short way.
    void alignQuats(bool firstLayer);
    void applyTarget(std::size_t index);

    SceneObject* root_;
    std::vector<Target> targets_;
    std::vector<std::pair<std::shared_ptr<AnimationClip>, BoundClip>> bound_;
    // Per channel (target × property).
    std::vector<float> layerSum_, layerWeight_, value_;
    std::vector<char> set_;
    // Per target.
    std::vector<SpritePick> layerSprite_, sprite_;
};

}  // namespace engine
