#include "engine/ui/detail/MaskClipping.h"

#include <algorithm>
#include <array>
#include <vector>

#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/object/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask.h"

namespace engine::detail {
namespace {

std::vector<Behaviour*>& masks() {
    static std::vector<Behaviour*> all;
    return all;
}

/// A nested canvas that sorts on its own is drawn apart: masks outside it do not reach in.
bool isClipBoundary(const SceneObject& object) {
    const Canvas* c = object.getComponent<Canvas>();
    return c != nullptr && c->enabled() && c->overrideSorting;
}

bool hasRectMask(const SceneObject& object) {
    const RectMask* m = object.getComponent<RectMask>();
    return m != nullptr && m->enabled();
}

const Mask* spriteMaskOn(const SceneObject& object) {
    const Mask* m = object.getComponent<Mask>();
    return m != nullptr && m->enabled() && m->graphic() != nullptr ? m : nullptr;
}

bool clipsHere(const SceneObject& object) {
    return hasRectMask(object) || spriteMaskOn(object) != nullptr;
}

/// Whether a mask above `object` (not on it) already clips it.
bool maskedFromAbove(const SceneObject& object) {
    if (isClipBoundary(object)) return false;
    for (const SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
        if (clipsHere(*o)) return true;
        if (isClipBoundary(*o)) return false;
    }
    return false;
}

/// The bounds in canvas space of `local` mapped by `toCanvas`.
Rect boundsIn(const glm::mat4& toCanvas, const Rect& local) {
    const std::array<glm::vec2, 4> corners{local.min(), glm::vec2(local.x, local.y + local.height),
                                           local.max(), glm::vec2(local.x + local.width, local.y)};
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 p(toCanvas * glm::vec4(corners[i], 0.0f, 1.0f));
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    return Rect::fromMinMax(low, high);
}

Rect intersect(const Rect& a, const Rect& b) {
    const glm::vec2 low = glm::max(a.min(), b.min());
    return Rect::fromMinMax(low, glm::max(low, glm::min(a.max(), b.max())));
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

struct ClipState {
    Rect rect;
    bool clipped = false;
    std::uint8_t depth = 0;
};

class Pass {
public:
    Pass(std::uint64_t stamp, const glm::mat4& canvasFromWorld)
        : stamp_(stamp), canvasFromWorld_(canvasFromWorld) {}

    void visit(const SceneObject& object, ClipState state, const glm::mat4& toWorld, bool top) {
        if (!top && (!object.activeSelf() || isClipBoundary(object))) return;
        const glm::mat4 toCanvas = canvasFromWorld_ * toWorld;
        const Mask* mask = spriteMaskOn(object);
        const auto* rect = object.getComponent<RectTransform>();
        if (rect != nullptr && (mask != nullptr || hasRectMask(object))) {
            const Rect bounds = boundsIn(toCanvas, rect->rect());
            state.rect = state.clipped ? intersect(state.rect, bounds) : bounds;
            state.clipped = true;
        }
        if (Graphic* g = object.getComponent<Graphic>(); g != nullptr && g->enabled()) {
            MaskClip clip;
            clip.rect = state.rect;
            clip.clipped = state.clipped;
            clip.stencilDepth = state.depth;
            if (mask != nullptr && mask->graphic() == g) {
                clip.isMask = true;
                clip.showsGraphic = mask->showMaskGraphic;
            }
            if (clip.clipped)
                clip.culled = state.rect.width <= 0.0f || state.rect.height <= 0.0f ||
                              !overlaps(boundsIn(toCanvas, g->meshBounds()), state.rect);
            g->setMaskClip(clip, stamp_);
        }
        // A stencil holds 8 bits: deeper sprite masks share the last level.
        if (mask != nullptr && state.depth < 255) ++state.depth;
        for (const Transform* child : object.transform().children())
            visit(child->sceneObject(), state, toWorld * child->localMatrix(), false);
    }

private:
    std::uint64_t stamp_;
    glm::mat4 canvasFromWorld_;
};

}  // namespace

void addMask(Behaviour& mask) {
    masks().push_back(&mask);
}

void removeMask(Behaviour& mask) {
    std::erase(masks(), &mask);
}

void updateMaskClips(std::uint64_t pass) {
    // The objects whose masks start a chain, each once (an object may hold both kinds).
    std::vector<const SceneObject*> tops;
    for (const Behaviour* m : masks()) {
        if (!m->isAlive() || !m->isActiveAndEnabled()) continue;
        const SceneObject& object = m->sceneObject();
        if (std::ranges::find(tops, &object) != tops.end() || maskedFromAbove(object)) continue;
        tops.push_back(&object);
    }
    for (const SceneObject* object : tops) {
        Canvas* canvas = Canvas::of(*object);
        if (canvas == nullptr) continue;
        Pass walk(pass, canvas->rootCanvas().transform().worldToLocalMatrix());
        walk.visit(*object, ClipState{}, object->transform().localToWorldMatrix(), true);
    }
}

}  // namespace engine::detail
