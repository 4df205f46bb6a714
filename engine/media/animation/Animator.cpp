// Animators: state playback, transitions, parameters and the pose they write.
#include "engine/media/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/FrameLoop.h"
#include "engine/log/Log.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/animation/AnimationClip.h"
#include "engine/media/animation/AnimationSystem.h"
#include "engine/media/animation/AnimatorController.h"
#include "engine/media/animation/detail/AnimationBinder.h"

namespace engine {
namespace {

// Passed as `now` by update(): a finite entry time then lies infinitely far back, so the clamp in
// advance() yields the whole deltaTime.
constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Takes an int because Parameter::type keeps the enum's number, not the enum.
bool isTrigger(int type) {
    return type == static_cast<int>(AnimatorControllerParameterType::Trigger);
}

}  // namespace

Animator::Animator() = default;

// After onDestroyed(), or once the system itself has gone, system_ is already null and nothing is
// removed twice. This catches an animator destroyed while still registered.
Animator::~Animator() {
    if (system_ != nullptr) system_->remove(*this);
}

void Animator::onCreated() {
    // Registering twice would put the animator in the system's list twice and advance it twice a
    // frame.
    if (system_ == nullptr) MediaSystems::current().animation().add(*this);
}

void Animator::onDestroyed() {
    if (system_ != nullptr) system_->remove(*this);
}

bool Animator::hasController() const noexcept {
    return controller_ && controller_->graph() != nullptr;
}

// enter() stamps entries with this reading and AnimationSystem passes it to advance() as `now`, so
// while updateMode stays the same both ends of the subtraction come from one clock.
double Animator::clockNow() const {
    const FrameLoop* engine = FrameLoop::current();
    if (engine == nullptr) return kInfinity;
    return updateMode == AnimatorUpdateMode::UnscaledTime ? engine->time().unscaledTime
                                                          : engine->time().time;
}

// Old layers, parameters and bindings go before the graph is looked at, so a null controller, or
// one without a graph, leaves layerCount() at 0 and no stale state behind.
void Animator::setRuntimeAnimatorController(std::shared_ptr<RuntimeAnimatorController> controller) {
    controller_ = std::move(controller);
    layers_.clear();
    parameters_.clear();
    if (binder_) binder_->reset();
    const AnimatorController* graph = controller_ ? controller_->graph() : nullptr;
    if (graph == nullptr) return;
    // Every parameter type is kept in one float: an Int of 3 becomes 3.0, a Bool becomes 1.0 or
    // 0.0. Ints are exact up to 16,777,216 in magnitude.
    for (const auto& p : graph->parameters) {
        float value = p.defaultFloat;
        if (p.type == AnimatorControllerParameterType::Int)
            value = static_cast<float>(p.defaultInt);
        if (p.type == AnimatorControllerParameterType::Bool) value = p.defaultBool ? 1.0f : 0.0f;
        // A trigger starts unset whatever its defaultBool says.
        if (p.type == AnimatorControllerParameterType::Trigger) value = 0.0f;
        parameters_.push_back({animatorStringToHash(p.name), static_cast<int>(p.type), value});
    }
    // Sized before the loop because enter() indexes layers_ without a bounds check.
    layers_.resize(graph->layers.size());
    for (std::size_t i = 0; i < graph->layers.size(); ++i) {
        const auto& layer = graph->layers[i];
        // The first layer starts at full weight and its defaultWeight is not read;
        // setLayerWeight() can still change it later.
        layers_[i].weight = i == 0 ? 1.0f : layer.defaultWeight;
        // A layer without states keeps current.state at -1, which stateAt() answers with nullptr
        // and startTransitions() skips.
        if (layer.states.empty()) continue;
        int state = findState(static_cast<int>(i), layer.defaultState);
        enter(static_cast<int>(i), state >= 0 ? state : 0, 0.0, 0.0);
    }
}

std::string Animator::layerName(int layer) const {
    const AnimatorController* graph = hasController() ? controller_->graph() : nullptr;
    if (graph == nullptr || layer < 0 || layer >= layerCount()) return {};
    return graph->layers[static_cast<std::size_t>(layer)].name;
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight
                                              : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount())
        layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

// The bounds come from the graph itself, and -1 (no state) gives nullptr. The pointer leads into
// the graph's own vector, so it must not be kept across a change to that layer's states.
const AnimatorState* Animator::stateAt(int layer, int state) const {
    const AnimatorController* graph = hasController() ? controller_->graph() : nullptr;
    if (graph == nullptr || layer < 0 || layer >= static_cast<int>(graph->layers.size()))
        return nullptr;
    const auto& states = graph->layers[static_cast<std::size_t>(layer)].states;
    return state >= 0 && state < static_cast<int>(states.size())
               ? &states[static_cast<std::size_t>(state)]
               : nullptr;
}

// Accepts the plain name or the full path: in layer "Base Layer", both "Run" and "Base Layer.Run"
// find the state "Run". The path is compared by hash, and the first match in state order wins.
int Animator::findState(int layer, std::string_view name) const {
    const AnimatorController* graph = hasController() ? controller_->graph() : nullptr;
    if (graph == nullptr || layer < 0 || layer >= static_cast<int>(graph->layers.size())) return -1;
    const auto& l = graph->layers[static_cast<std::size_t>(layer)];
    const int hash = animatorStringToHash(name);
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        const auto& state = l.states[i];
        if (state.name == name || animatorStringToHash(l.name + "." + state.name) == hash)
            return static_cast<int>(i);
    }
    return -1;
}

bool Animator::hasState(int layer, int stateHash) const {
    const AnimatorController* graph = hasController() ? controller_->graph() : nullptr;
    if (graph == nullptr || layer < 0 || layer >= static_cast<int>(graph->layers.size()))
        return false;
    const auto& l = graph->layers[static_cast<std::size_t>(layer)];
    for (const auto& state : l.states)
        if (animatorStringToHash(state.name) == stateHash ||
            animatorStringToHash(l.name + "." + state.name) == stateHash)
            return true;
    return false;
}

// Seconds in one round of the state. The result is above 0 in every case, because a missing state,
// motion or clip and a clip of length 0 all count as 1 second; infoOf() and startTransitions()
// divide by it without a check.
double Animator::stateLength(int layer, int state) const {
    const AnimatorState* s = stateAt(layer, state);
    if (s == nullptr || s->motion.empty()) return 1.0;
    // Asked of the installed controller, not of its graph, so the controller decides which clip
    // stands behind a motion name.
    auto clip = controller_->clipForMotion(s->motion);
    return clip && clip->length() > 0.0f ? clip->length() : 1.0;
}

// How fast the state's own time runs: speed 2 with a speed parameter at 0.5 gives 1. A parameter
// that is not found leaves the state's speed alone, and a missing state gives 0. The animator's
// own `speed` is not included; advance() applies it.
double Animator::stateRate(int layer, int state) const {
    const AnimatorState* s = stateAt(layer, state);
    if (s == nullptr) return 0.0;
    double rate = s->speed;
    if (!s->speedParameter.empty())
        if (const Parameter* p = parameter(s->speedParameter)) rate *= p->value;
    return rate;
}

// `time` is in seconds, not rounds, and `layer` must be valid. With a duration above 0 the new
// state waits in `next` while `current` plays on; otherwise it replaces `current` and drops any
// running fade.
void Animator::enter(int layer, int state, double time, double duration) {
    LayerPlay& l = layers_[static_cast<std::size_t>(layer)];
    const double now = clockNow();
    StatePlay play{state, time, now};
    if (duration <= 0.0) {
        l.current = play;
        l.transitioning = false;
        l.next = {};
        return;
    }
    // A fade that interrupts another first completes the running one.
    if (l.transitioning) l.current = l.next;
    l.next = play;
    l.transitioning = true;
    l.duration = duration;
    l.elapsed = 0.0;
    // The fade gets its own stamp, so its elapsed time follows the same entry rule as the new
    // state's time.
    l.startedAt = now;
}

bool Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    // A negative layer searches all of them in order. Otherwise the loop runs at most once, and
    // not at all for a layer past the end, which then ends in the warning.
    for (int i = layer < 0 ? 0 : layer;
         i < (layer < 0 ? layerCount() : std::min(layer + 1, layerCount())); ++i) {
        const int state = findState(i, stateName);
        if (state < 0) continue;
        // Rounds become seconds here: 0.5 into a 2-second clip enters at 1.0. The duration of 0
        // also ends a fade running on that layer.
        enter(i, state, static_cast<double>(normalizedTime) * stateLength(i, state), 0.0);
        return true;
    }
    Log::warning("Animator: no state {0} in layer {1}", std::string(stateName), layer);
    return false;
}

bool Animator::crossFadeInFixedTime(std::string_view stateName, float fixedDuration, int layer,
                                    float fixedTimeOffset) {
    for (int i = layer < 0 ? 0 : layer;
         i < (layer < 0 ? layerCount() : std::min(layer + 1, layerCount())); ++i) {
        const int state = findState(i, stateName);
        if (state < 0) continue;
        // The offset is already in seconds, so unlike in play() the state's length plays no part;
        // a negative offset counts as 0.
        enter(i, state, std::max(0.0f, fixedTimeOffset), fixedDuration);
        return true;
    }
    Log::warning("Animator: no state {0} in layer {1}", std::string(stateName), layer);
    return false;
}

AnimatorStateInfo Animator::infoOf(int layer, const StatePlay& play) const {
    AnimatorStateInfo info;
    const AnimatorState* s = stateAt(layer, play.state);
    if (s == nullptr) return info;
    const std::string& layerName =
        controller_->graph()->layers[static_cast<std::size_t>(layer)].name;
    info.shortNameHash = animatorStringToHash(s->name);
    info.fullPathHash = animatorStringToHash(layerName + "." + s->name);
    info.tagHash = animatorStringToHash(s->tag);
    info.length = static_cast<float>(stateLength(layer, play.state));
    // Counts rounds and does not wrap: 3 seconds into a 2-second clip reads 1.5, also when the
    // clip loops.
    info.normalizedTime = static_cast<float>(play.time / info.length);
    info.speed = s->speed;
    info.speedMultiplier = 1.0f;
    if (!s->speedParameter.empty())
        if (const Parameter* p = parameter(s->speedParameter)) info.speedMultiplier = p->value;
    auto clip = s->motion.empty() ? nullptr : controller_->clipForMotion(s->motion);
    info.loop = clip && clip->isLooping();
    return info;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || !hasController()) return {};
    return infoOf(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount() || !hasController()) return {};
    const LayerPlay& l = layers_[static_cast<std::size_t>(layer)];
    return l.transitioning ? infoOf(layer, l.next) : AnimatorStateInfo{};
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() &&
           layers_[static_cast<std::size_t>(layer)].transitioning;
}

// Matches by hash alone, so of two names with equal hashes the first parameter answers for both.
// The pointer is good only until setRuntimeAnimatorController() refills the list.
const Animator::Parameter* Animator::parameter(std::string_view name) const {
    const int hash = animatorStringToHash(name);
    for (const auto& p : parameters_)
        if (p.hash == hash) return &p;
    return nullptr;
}

// Reuses the const lookup; casting const away is sound because this overload runs on a non-const
// animator.
Animator::Parameter* Animator::parameter(std::string_view name, bool warn) {
    auto* p = const_cast<Parameter*>(std::as_const(*this).parameter(name));
    if (p == nullptr && warn) Log::warning("Animator: no parameter {0}", std::string(name));
    return p;
}

// The setters do not check the parameter's type; they write the one float that all types share.
void Animator::setFloat(std::string_view name, float value) {
    if (Parameter* p = parameter(name, true)) p->value = value;
}
void Animator::setInteger(std::string_view name, int value) {
    if (Parameter* p = parameter(name, true)) p->value = static_cast<float>(value);
}
void Animator::setBool(std::string_view name, bool value) {
    if (Parameter* p = parameter(name, true)) p->value = value ? 1.0f : 0.0f;
}
// A set trigger is stored like a true bool. What sets it apart is its type, which makes
// consumeTriggers() clear it.
void Animator::setTrigger(std::string_view name) {
    setBool(name, true);
}
void Animator::resetTrigger(std::string_view name) {
    setBool(name, false);
}

float Animator::getFloat(std::string_view name) const {
    const Parameter* p = parameter(name);
    if (p == nullptr) Log::warning("Animator: no parameter {0}", std::string(name));
    return p != nullptr ? p->value : 0.0f;
}
int Animator::getInteger(std::string_view name) const {
    // Rounds to the nearest whole number, halves away from zero: 2.6 reads as 3, where a plain
    // cast would give 2.
    return static_cast<int>(std::lround(getFloat(name)));
}
bool Animator::getBool(std::string_view name) const {
    return getFloat(name) != 0.0f;
}

// The conditions are joined by "and". An empty list holds, which lets an exit time decide alone;
// an unknown parameter fails the whole transition, even under IfNot.
bool Animator::conditionsHold(const AnimatorStateTransition& transition) const {
    for (const auto& c : transition.conditions) {
        const Parameter* p = parameter(c.parameter);
        if (p == nullptr) return false;
        bool holds = false;
        switch (c.mode) {
            case AnimatorConditionMode::If: holds = p->value != 0.0f; break;
            case AnimatorConditionMode::IfNot: holds = p->value == 0.0f; break;
            case AnimatorConditionMode::Greater: holds = p->value > c.threshold; break;
            case AnimatorConditionMode::Less: holds = p->value < c.threshold; break;
            case AnimatorConditionMode::Equals: holds = p->value == c.threshold; break;
            case AnimatorConditionMode::NotEqual: holds = p->value != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

// Clears each trigger the transition names, whatever its condition mode, and leaves bools set.
// Layers run in order within a pass, so a trigger used up by layer 0 is already unset when layer 1
// tests it.
void Animator::consumeTriggers(const AnimatorStateTransition& transition) {
    for (const auto& c : transition.conditions)
        if (Parameter* p = parameter(c.parameter, false); p != nullptr && isTrigger(p->type))
            p->value = 0.0f;
}

// Starts at most one transition per call, any-state ones before the state's own. During a fade
// nothing is tested, so a trigger set meanwhile stays set until the fade ends.
void Animator::startTransitions(int layer) {
    LayerPlay& l = layers_[static_cast<std::size_t>(layer)];
    if (l.transitioning || l.current.state < 0) return;
    const auto& graphLayer = controller_->graph()->layers[static_cast<std::size_t>(layer)];
    const AnimatorState* current = stateAt(layer, l.current.state);
    // Not wrapped to one round, so an exit time of 0.75 on a 2-second state holds from 1.5 seconds
    // on, in later rounds too.
    const double normalized = l.current.time / stateLength(layer, l.current.state);
    auto tryStart = [&](const AnimatorStateTransition& t, bool fromAny) {
        const int target = findState(layer, t.destinationState);
        // An any-state transition to the playing state would restart it for as long as its
        // conditions held; a state's own transition may lead back to itself.
        if (target < 0 || (fromAny && target == l.current.state)) return false;
        if (t.hasExitTime && normalized < t.exitTime) return false;
        // A transition with neither conditions nor exit time would fire every frame.
        if (!t.hasExitTime && t.conditions.empty()) return false;
        if (!conditionsHold(t)) return false;
        // Only after every test has passed, so a transition that is turned down leaves its
        // triggers set for another.
        consumeTriggers(t);
        enter(layer, target, 0.0, t.duration);
        return true;
    };
    for (const auto& t : graphLayer.anyStateTransitions)
        if (tryStart(t, true)) return;
    if (current != nullptr)
        for (const auto& t : current->transitions)
            if (tryStart(t, false)) return;
}

// Moves each layer's times first, then tests its transitions against the new times, and writes the
// pose once all layers are done. `deltaTime` must not be negative, as it is the upper bound of a
// clamp that starts at 0.
void Animator::advance(float deltaTime, double now) {
    if (!hasController()) return;
    // A state or fade begun at or after `now` has not yet played in this pass.
    auto share = [&](double since) {
        return std::clamp(now - since, 0.0, static_cast<double>(deltaTime)) * speed;
    };
    for (int i = 0; i < layerCount(); ++i) {
        LayerPlay& l = layers_[static_cast<std::size_t>(i)];
        l.current.time += share(l.current.enteredAt) * stateRate(i, l.current.state);
        if (l.transitioning) {
            l.next.time += share(l.next.enteredAt) * stateRate(i, l.next.state);
            // The fade follows the animator's speed but not the states' rates: at speed 2 a
            // 0.5-second fade is over in 0.25 seconds, and at speed 0 it stands still.
            l.elapsed += share(l.startedAt);
            if (l.elapsed >= l.duration) {
                // The target keeps the time it played during the fade, so its motion goes on
                // without a jump.
                l.current = l.next;
                l.next = {};
                l.transitioning = false;
            }
        }
        // Runs after a finished fade has been settled, so the next transition can start in the
        // same pass. A state entered here stays at its start time until a later pass.
        startTransitions(i);
    }
    evaluate();
}

// Builds the pose from the current times without moving them: each layer's clips are gathered
// between beginLayer() and endLayer(), and apply() follows the last layer.
void Animator::evaluate() {
    if (!hasController()) return;
    if (!binder_) binder_ = std::make_unique<AnimationBinder>(sceneObject());
    binder_->beginPose();
    for (int i = 0; i < layerCount(); ++i) {
        const LayerPlay& l = layers_[static_cast<std::size_t>(i)];
        binder_->beginLayer();
        // The target's share of the layer: 0.1 seconds into a 0.4-second fade gives 0.25, leaving
        // 0.75 for the current state. Without a fade the current state gets the full 1.
        const float fade = l.transitioning && l.duration > 0.0
                               ? static_cast<float>(std::clamp(l.elapsed / l.duration, 0.0, 1.0))
                               : 0.0f;
        // A state without a motion or a clip adds nothing, and its share is not passed on to the
        // other state of the fade.
        auto sample = [&](const StatePlay& play, float weight) {
            const AnimatorState* s = stateAt(i, play.state);
            if (s == nullptr || s->motion.empty()) return;
            auto clip = controller_->clipForMotion(s->motion);
            if (!clip) return;
            binder_->addClip(binder_->bind(clip), clip->localTime(play.time), weight);
        };
        sample(l.current, 1.0f - fade);
        if (l.transitioning) sample(l.next, fade);
        binder_->endLayer(i == 0, l.weight);
    }
    binder_->apply();
}

// Transitions are tested here as well, but a state entered by this call's own transitions first
// moves with the next advance.
void Animator::update(float deltaTime) {
    advance(deltaTime, kInfinity);
}

// Playback times and parameters stay as they are, and no pose is written here. Without a binder
// there is nothing to drop, since evaluate() makes one when first needed.
void Animator::rebind() {
    if (binder_) binder_->reset();
}

}  // namespace engine
