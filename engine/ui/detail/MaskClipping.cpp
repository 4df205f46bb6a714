/*
 * Works out how masks clip the graphics below them and hands each visited graphic its clip rect,
 * stencil depth and culling through setMaskClip(). Masks and graphics enrol in two shared
 * registries. updateMaskClips() turns the enrolled masks and self-sorting canvases into a table of
 * marks, picks the objects where a chain of masks starts, and walks down from each one, narrowing
 * the clip on the way. Graphics outside those subtrees are not touched.
 */
#include "engine/ui/detail/MaskClipping.h"

#include <algorithm>
#include <array>
#include <unordered_map>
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

// Plain pointers that the list does not own: a mask must be removed before it is destroyed, since
// markObjects() reads every entry. The static is built on first use, so it is ready whenever the
// first mask enrols.
std::vector<Behaviour*>& masks() {
    static std::vector<Behaviour*> all;
    return all;
}

// Holds one graphic per object, keyed by the object; a later one on the same object replaces the
// earlier.
std::unordered_map<const SceneObject*, Graphic*>& graphics() {
    static std::unordered_map<const SceneObject*, Graphic*> all;
    return all;
}

/// What the pass needs to know of an object, looked up once per pass instead of asking every
/// object of the masked subtrees for its components.
struct Marks {
    bool rectMask = false;
    const Mask* spriteMask = nullptr;
    /// A nested canvas that sorts on its own is drawn apart: masks outside it do not reach in.
    bool boundary = false;

    [[nodiscard]] bool clips() const noexcept { return rectMask || spriteMask != nullptr; }
};

using MarkTable = std::unordered_map<const SceneObject*, Marks>;

/// Whether a mask above `object` (not on it) already clips it.
bool maskedFromAbove(const SceneObject& object, const MarkTable& marks) {
    auto at = [&marks](const SceneObject& o) {
        auto it = marks.find(&o);
        return it != marks.end() ? it->second : Marks{};
    };
    // A canvas that sorts on its own is out of reach of the masks above it, so a mask on it starts
    // a new chain.
    if (at(object).boundary) return false;
    for (const SceneObject* o = object.parent(); o != nullptr; o = o->parent()) {
        const Marks m = at(*o);
        // Clipping is tested before the boundary because a mask on the boundary canvas itself
        // still reaches the objects below it.
        if (m.clips()) return true;
        if (m.boundary) return false;
    }
    return false;
}

/// The bounds in canvas space of `local` mapped by `toCanvas`.
Rect boundsIn(const glm::mat4& toCanvas, const Rect& local) {
    // All four corners are mapped because a rotation can make any of them the extreme one.
    const std::array<glm::vec2, 4> corners{local.min(), glm::vec2(local.x, local.y + local.height),
                                           local.max(), glm::vec2(local.x + local.width, local.y)};
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 p(toCanvas * glm::vec4(corners[i], 0.0f, 1.0f));
        // The first corner seeds both bounds; starting from (0, 0) would stretch the result to the
        // origin.
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    return Rect::fromMinMax(low, high);
}

Rect intersect(const Rect& a, const Rect& b) {
    const glm::vec2 low = glm::max(a.min(), b.min());
    // The outer max keeps rects that do not meet from getting a negative size: 0..10 and 20..30
    // give an empty range at 20, which visit() then culls.
    return Rect::fromMinMax(low, glm::max(low, glm::min(a.max(), b.max())));
}

bool overlaps(const Rect& a, const Rect& b) {
    // Strict comparisons: rects that only share an edge do not overlap.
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
    Pass(std::uint64_t stamp, const glm::mat4& canvasFromWorld, const MarkTable& marks)
        : stamp_(stamp), canvasFromWorld_(canvasFromWorld), marks_(marks) {}

    // The state is passed by value, so what a mask adds reaches its own subtree but not its
    // siblings. World matrices are multiplied down from the starting object.
    void visit(const SceneObject& object, ClipState state, const glm::mat4& toWorld, bool top) {
        if (!object.activeSelf()) return;
        const auto found = marks_.find(&object);
        const Marks marks = found != marks_.end() ? found->second : Marks{};
        // A nested boundary ends this walk. If it or something below it holds a mask, that begins
        // a chain of its own; top lets such a start through.
        if (!top && marks.boundary) return;
        const glm::mat4 toCanvas = canvasFromWorld_ * toWorld;
        const Mask* mask = marks.spriteMask;
        if (marks.clips())
            if (const auto* rect = object.getComponent<RectTransform>()) {
                const Rect bounds = boundsIn(toCanvas, rect->rect());
                // The first mask sets the rect and further ones can only narrow it.
                state.rect = state.clipped ? intersect(state.rect, bounds) : bounds;
                state.clipped = true;
            }
        if (const auto found = graphics().find(&object); found != graphics().end()) {
            Graphic* g = found->second;
            MaskClip clip;
            clip.rect = state.rect;
            clip.clipped = state.clipped;
            // The depth is read before this object's own mask raises it: an outermost mask's
            // graphic gets 0 and its children 1, a mask among them is drawn at 1 and its children
            // get 2.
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
    const MarkTable& marks_;
};

MarkTable markObjects() {
    MarkTable table;
    for (const Behaviour* m : masks()) {
        if (!m->isAlive() || !m->isActiveAndEnabled()) continue;
        // Both kinds of mask on one object share this entry, so the object is visited once with
        // both marks.
        Marks& marks = table[&m->sceneObject()];
        if (const auto* sprite = dynamic_cast<const Mask*>(m)) {
            // A sprite mask without a graphic has no shape to clip with and leaves no mark.
            if (sprite->graphic() != nullptr) marks.spriteMask = sprite;
        } else {
            // Any enrolled behaviour that is not a Mask counts as a rect mask.
            marks.rectMask = true;
        }
    }
    for (const Canvas* c : Canvas::activeCanvases())
        if (c->overrideSorting) table[&c->sceneObject()].boundary = true;
    return table;
}

}  // namespace

void addMask(Behaviour& mask) {
    masks().push_back(&mask);
}

void removeMask(Behaviour& mask) {
    std::erase(masks(), &mask);
}

void addGraphic(Graphic& graphic) {
    graphics()[&graphic.sceneObject()] = &graphic;
}

void removeGraphic(Graphic& graphic) {
    const auto found = graphics().find(&graphic.sceneObject());
    // Erases the entry only if it still names this graphic, so a late removal cannot drop one that
    // has taken its place.
    if (found != graphics().end() && found->second == &graphic) graphics().erase(found);
}

void updateMaskClips(std::uint64_t pass) {
    if (masks().empty()) return;
    const MarkTable marks = markObjects();
    // The objects whose masks start a chain, each once (an object may hold both kinds).
    std::vector<const SceneObject*> tops;
    for (const auto& [object, m] : marks) {
        // Masks below another are left out because the walk from above reaches them with the outer
        // clip already applied; starting there too would lose it.
        if (!m.clips() || maskedFromAbove(*object, marks)) continue;
        tops.push_back(object);
    }
    for (const SceneObject* object : tops) {
        Canvas* canvas = Canvas::of(*object);
        if (canvas == nullptr) continue;
        // The root canvas's space is used for the whole walk, so rects from differently placed
        // objects can be compared.
        Pass walk(pass, canvas->rootCanvas().transform().worldToLocalMatrix(), marks);
        walk.visit(*object, ClipState{}, object->transform().localToWorldMatrix(), true);
    }
}

}  // namespace engine::detail
