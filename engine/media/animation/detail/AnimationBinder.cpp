/*
 * Turns clips into per-object property values: curve paths are resolved to scene objects once,
 * samples are mixed in flat float arrays, and the result is written back to transforms, colors and
 * sprites. A pass runs beginPose(), then for each layer beginLayer(), addClip() per playing clip
 * and endLayer(), and finally apply(). The layer arrays hold weighted sums for the layer in
 * progress, while value_ and set_ carry the result from one layer to the next. Nothing touches the
 * scene before apply(), so currentValue() still reads the object's state from before the pass
 * while layers blend.
 */
#include "engine/media/animation/detail/AnimationBinder.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/render/AnimationTargets.h"

namespace engine {
namespace {

// The first component implementing the interface wins. It is returned in both forms because the
// caller keeps the component in a Ref, which is tested before the raw interface pointer is used.
template <class Interface>
std::pair<Component*, Interface*> findTarget(const SceneObject& object) {
    for (Component* c : object.components())
        if (auto* target = dynamic_cast<Interface*>(c)) return {c, target};
    return {nullptr, nullptr};
}

}  // namespace

// Both lists go together, since bound clips store indexes into targets_. The pose arrays keep
// their old contents, so beginPose() has to run before the next blend.
void AnimationBinder::reset() {
    targets_.clear();
    bound_.clear();
}

// Finds or adds the object's entry. Entries stay in place until reset(), even when their object is
// gone, because channel numbers are built from the index.
int AnimationBinder::targetIndex(SceneObject& object) {
    for (std::size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].object.get() == &object) return static_cast<int>(i);
    Target t;
    t.object = &object;
    auto [colorHost, color] = findTarget<ColorAnimatable>(object);
    t.colorHost = colorHost;
    t.color = color;
    auto [spriteHost, sprite] = findTarget<SpriteAnimatable>(object);
    t.spriteHost = spriteHost;
    t.sprite = sprite;
    targets_.push_back(std::move(t));
    return static_cast<int>(targets_.size() - 1);
}

// The clip must not be null. The returned reference points into bound_, so a later bind() of a new
// clip, or reset(), can invalidate it.
const AnimationBinder::BoundClip& AnimationBinder::bind(
    const std::shared_ptr<AnimationClip>& clip) {
    // A cached clip is matched by pointer, so a path that failed to resolve the first time stays
    // skipped until reset().
    for (const auto& [c, b] : bound_)
        if (c == clip) return b;
    BoundClip bound;
    auto resolve = [&](const std::string& path) -> SceneObject* {
        if (path.empty()) return root_;
        Transform* t = root_->transform().find(path);
        return t != nullptr ? &t->sceneObject() : nullptr;
    };
    for (const auto& curve : clip->curves()) {
        SceneObject* object = resolve(curve.path);
        if (object == nullptr) continue;
        const int target = targetIndex(*object);
        const int property = static_cast<int>(curve.property);
        if (property >= kQuat) {
            // The four components of a rotation are evaluated together (see addClip).
            auto it = std::find_if(bound.quats.begin(), bound.quats.end(),
                                   [&](const QuatCurves& q) { return q.target == target; });
            if (it == bound.quats.end()) it = bound.quats.insert(bound.quats.end(), {target, {}});
            it->curves[static_cast<std::size_t>(property - kQuat)] = &curve.curve;
            continue;
        }
        bool isColor = curve.property >= AnimatedProperty::ColorR;
        if (isColor && targets_[static_cast<std::size_t>(target)].color == nullptr) continue;
        // Object and property are packed into one channel: target 2 with property 4 gives 2 * 17 +
        // 4 = 38, and currentValue() unpacks it with 38 / 17 = 2 and 38 % 17 = 4.
        bound.curves.emplace_back(target * kProperties + property, &curve.curve);
    }
    for (const auto& curve : clip->spriteCurves()) {
        SceneObject* object = resolve(curve.path);
        if (object == nullptr) continue;
        const int target = targetIndex(*object);
        if (targets_[static_cast<std::size_t>(target)].sprite == nullptr) continue;
        bound.sprites.emplace_back(target, &curve);
    }
    // Storing the clip's shared_ptr beside the bindings keeps the clip alive while they hold raw
    // curve pointers.
    bound_.emplace_back(clip, std::move(bound));
    return bound_.back().second;
}

void AnimationBinder::beginPose() {
    const std::size_t channels = targets_.size() * kProperties;
    layerSum_.assign(channels, 0.0f);
    layerWeight_.assign(channels, 0.0f);
    value_.assign(channels, 0.0f);
    set_.assign(channels, 0);
    layerSprite_.assign(targets_.size(), {});
    sprite_.assign(targets_.size(), {});
}

// Clears the layer's sums but leaves value_, set_ and sprite_, which hold what the lower layers
// made.
void AnimationBinder::beginLayer() {
    std::fill(layerSum_.begin(), layerSum_.end(), 0.0f);
    std::fill(layerWeight_.begin(), layerWeight_.end(), 0.0f);
    std::fill(layerSprite_.begin(), layerSprite_.end(), SpritePick{});
}

void AnimationBinder::fitTargets() {
    // Clips bound since beginPose() may have added targets.
    const std::size_t channels = targets_.size() * kProperties;
    if (layerSum_.size() == channels) return;
    layerSum_.resize(channels, 0.0f);
    layerWeight_.resize(channels, 0.0f);
    value_.resize(channels, 0.0f);
    set_.resize(channels, 0);
    layerSprite_.resize(targets_.size());
    sprite_.resize(targets_.size());
}

void AnimationBinder::addClip(const BoundClip& clip, float clipTime, float weight) {
    if (weight <= 0.0f) return;
    fitTargets();
    for (const auto& [channel, curve] : clip.curves) {
        const auto c = static_cast<std::size_t>(channel);
        layerSum_[c] += weight * curve->evaluate(clipTime);
        layerWeight_[c] += weight;
    }
    for (const auto& quat : clip.quats) {
        const auto base = static_cast<std::size_t>(quat.target * kProperties + kQuat);
        float q[4];
        // A component without a curve takes the object's present value, so the four are complete
        // and get equal weight.
        for (std::size_t k = 0; k < 4; ++k)
            q[k] = quat.curves[k] != nullptr ? quat.curves[k]->evaluate(clipTime)
                                             : currentValue(static_cast<int>(base + k));
        // q and -q are one rotation: add each sample on the side of what the layer holds so far
        // (or of the object's rotation), so that a blend never cancels out.
        float dot = 0.0f;
        for (std::size_t k = 0; k < 4; ++k)
            dot +=
                q[k] * (layerWeight_[base + k] > 0.0f ? layerSum_[base + k]
                                                      : currentValue(static_cast<int>(base + k)));
        const float sign = dot < 0.0f ? -1.0f : 1.0f;
        // Example: (0, 0, 0, 1) and (0, 0, 0, -1) at weight 0.5 each would sum to zero. With 0.5
        // already in the layer, the second gives dot -0.5, is flipped, and the sum becomes 1.
        for (std::size_t k = 0; k < 4; ++k) {
            layerSum_[base + k] += weight * sign * q[k];
            layerWeight_[base + k] += weight;
        }
    }
    for (const auto& [target, curve] : clip.sprites) {
        auto& pick = layerSprite_[static_cast<std::size_t>(target)];
        // Sprites can't be mixed, so the heaviest clip decides; on equal weights the one added
        // first stays.
        if (weight > pick.weight) pick = {curve->evaluate(clipTime), weight};
    }
}

// The first layer counts in full whatever weight is passed. Example for a later layer: samples 4
// at weight 0.25 and 8 at 0.75 average to 7; over a value of 2 at layer weight 0.5 the result is 2
// + (7 - 2) * 0.5 = 4.5.
void AnimationBinder::endLayer(bool firstLayer, float layerWeight) {
    const float w = firstLayer ? 1.0f : std::clamp(layerWeight, 0.0f, 1.0f);
    alignQuats(firstLayer);
    for (std::size_t c = 0; c < layerSum_.size(); ++c) {
        // Undriven channels are skipped, which also avoids dividing by zero and leaves the lower
        // layers' value standing.
        if (layerWeight_[c] <= 0.0f) continue;
        const float v = layerSum_[c] / layerWeight_[c];
        const float below = set_[c] != 0 ? value_[c] : currentValue(static_cast<int>(c));
        value_[c] = below + (v - below) * w;
        set_[c] = 1;
    }
    // A layer of weight 0 leaves the sprite alone; any greater weight replaces it outright.
    if (w <= 0.0f) return;
    for (std::size_t t = 0; t < layerSprite_.size(); ++t)
        if (layerSprite_[t].name != nullptr) sprite_[t] = layerSprite_[t];
}

void AnimationBinder::alignQuats(bool firstLayer) {
    if (firstLayer) return;  // nothing lies below the first layer but the object itself
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        const std::size_t base = t * kProperties + kQuat;
        // Testing the first component is enough, as addClip() weights the four alike. The size
        // test skips targets bound after the arrays were last sized.
        if (base + 4 > layerWeight_.size() || layerWeight_[base] <= 0.0f) continue;
        float dot = 0.0f;
        for (std::size_t k = 0; k < 4; ++k) {
            const float below =
                set_[base + k] != 0 ? value_[base + k] : currentValue(static_cast<int>(base + k));
            dot += layerSum_[base + k] * below;
        }
        if (dot < 0.0f)
            for (std::size_t k = 0; k < 4; ++k) layerSum_[base + k] = -layerSum_[base + k];
    }
}

// Supplies the value to blend from where no layer has set one. Gives 0 when the object or its
// color component is gone.
float AnimationBinder::currentValue(int channel) const {
    const Target& target = targets_[static_cast<std::size_t>(channel / kProperties)];
    SceneObject* object = target.object.get();
    if (object == nullptr) return 0.0f;
    const int p = channel % kProperties;
    const Transform& t = object->transform();
    if (p < 3) return t.localPosition()[p];
    if (p < 6) return t.localEulerAngles()[p - 3];
    if (p < 9) return t.localScale()[p - 6];
    if (p >= kQuat) {
        const glm::quat& q = t.localRotation();
        const float components[4] = {q.x, q.y, q.z, q.w};
        return components[p - kQuat];
    }
    if (target.colorHost && target.color != nullptr) {
        const Color c = target.color->animatedColor();
        const float channels[4] = {c.r, c.g, c.b, c.a};
        return channels[p - 9];
    }
    return 0.0f;
}

void AnimationBinder::apply() {
    for (std::size_t i = 0; i < targets_.size(); ++i) applyTarget(i);
}

void AnimationBinder::applyTarget(std::size_t index) {
    Target& target = targets_[index];
    SceneObject* object = target.object.get();
    if (object == nullptr) return;
    const std::size_t base = index * kProperties;
    // A target bound after the arrays were last sized has no pose yet.
    if (base + kProperties > set_.size()) return;
    // Reads the live vector first, so axes that no curve drives keep their value, and writes
    // nothing when none of the three is driven.
    auto group = [&](int first, auto read, auto write) {
        bool any = false;
        for (int k = 0; k < 3; ++k)
            any = any || set_[base + static_cast<std::size_t>(first + k)] != 0;
        if (!any) return;
        glm::vec3 v = read();
        for (int k = 0; k < 3; ++k)
            if (set_[base + static_cast<std::size_t>(first + k)] != 0)
                v[k] = value_[base + static_cast<std::size_t>(first + k)];
        write(v);
    };
    Transform& t = object->transform();
    group(
        0, [&] { return t.localPosition(); }, [&](const glm::vec3& v) { t.setLocalPosition(v); });
    group(
        3, [&] { return t.localEulerAngles(); },
        [&](const glm::vec3& v) { t.setLocalEulerAngles(v); });
    group(
        6, [&] { return t.localScale(); }, [&](const glm::vec3& v) { t.setLocalScale(v); });
    bool anyQuat = false;
    for (int k = 0; k < 4; ++k)
        anyQuat = anyQuat || set_[base + static_cast<std::size_t>(kQuat + k)] != 0;
    // Runs after the Euler angles are written, so the quaternion decides when both are driven.
    if (anyQuat) {
        glm::quat q = t.localRotation();
        float* components[4] = {&q.x, &q.y, &q.z, &q.w};
        for (int k = 0; k < 4; ++k)
            if (set_[base + static_cast<std::size_t>(kQuat + k)] != 0)
                *components[k] = value_[base + static_cast<std::size_t>(kQuat + k)];
        // Blending component by component changes the length, so the result is normalized; one too
        // short to divide by leaves the rotation as it is.
        const float length = glm::length(q);
        if (length > 1e-6f) t.setLocalRotation(q / length);
    }
    if (target.colorHost && target.color != nullptr) {
        bool any = false;
        for (int k = 9; k < kQuat; ++k) any = any || set_[base + static_cast<std::size_t>(k)] != 0;
        if (any) {
            Color c = target.color->animatedColor();
            float* channels[4] = {&c.r, &c.g, &c.b, &c.a};
            for (int k = 0; k < 4; ++k)
                if (set_[base + 9 + static_cast<std::size_t>(k)] != 0)
                    *channels[k] = value_[base + 9 + static_cast<std::size_t>(k)];
            target.color->setAnimatedColor(c);
        }
    }
    if (index < sprite_.size() && sprite_[index].name != nullptr && target.spriteHost &&
        target.sprite != nullptr)
        target.sprite->setAnimatedSprite(*sprite_[index].name);
}

}  // namespace engine
