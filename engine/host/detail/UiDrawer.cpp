#include "engine/host/detail/UiDrawer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/host/detail/Batcher.h"
#include "engine/host/detail/GpuDevice.h"
#include "engine/host/detail/ScreenMapping.h"
#include "engine/host/detail/VideoFeed.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/MaskClip.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace engine::detail {

/// What one graphic's vertex colours are multiplied by: its tint, and the groups' alpha.
struct Shade {
    Color tint = Color::white;
    float alpha = 1.0f;
};

namespace {

Canvas* enabledCanvasOn(const SceneObject& object) {
    Canvas* c = object.getComponent<Canvas>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

std::uint8_t times(std::uint8_t channel, float k) noexcept {
    return static_cast<std::uint8_t>(
        std::lround(std::clamp(static_cast<float>(channel) * k, 0.0f, 255.0f)));
}

Color32 faded(Color32 c, const Shade& shade) noexcept {
    if (shade.tint != Color::white) {
        c.r = times(c.r, shade.tint.r);
        c.g = times(c.g, shade.tint.g);
        c.b = times(c.b, shade.tint.b);
        c.a = times(c.a, shade.tint.a);
    }
    if (shade.alpha < 1.0f) c.a = times(c.a, shade.alpha);
    return c;
}

bool sameSettings(const TextSettings& a, const TextSettings& b) noexcept {
    return a.fonts == b.fonts && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
           a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.wrap == b.wrap && a.width == b.width &&
           a.height == b.height;
}

Color32 mix(Color32 a, Color32 b, float t) noexcept {
    return Color32::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

constexpr std::uint32_t kQuad[6] = {0, 1, 2, 2, 3, 0};

}  // namespace

UiDrawer::UiDrawer(GpuDevice& device, Batcher& batcher, GlyphAtlas& atlas, VideoFeed& videos)
    : device_(device),
      batcher_(batcher),
      atlas_(atlas),
      videos_(videos),
      defaultMaterial_(std::make_shared<Material>(Shader::find("UI/Default"))) {}

UiDrawer::~UiDrawer() = default;

void UiDrawer::drawCanvas(Canvas& canvas, const ScreenMapping& mapping) {
    const glm::mat4 toWorld = canvas.transform().localToWorldMatrix();
    worldToCanvas_ = glm::inverse(toWorld);
    Canvas& root = canvas.rootCanvas();
    drawnIsRoot_ = &root == &canvas;
    rootToCanvas_ =
        drawnIsRoot_ ? glm::mat4(1.0f) : worldToCanvas_ * root.transform().localToWorldMatrix();
    batcher_.setModel(toWorld);
    visit(canvas.sceneObject(), &canvas, canvas, mapping);
}

GraphicClip UiDrawer::clipOf(const MaskClip& clip) const {
    GraphicClip out;
    if (!clip.clipped) return out;
    const Rect& r = clip.rect;
    if (drawnIsRoot_) {
        out.rect = {r.x, r.y, r.x + r.width, r.y + r.height};
        return out;
    }
    // A nested canvas that sorts on its own is drawn in its own space: the clip's bounds there.
    const std::array<glm::vec2, 4> corners{r.min(), glm::vec2(r.x, r.y + r.height), r.max(),
                                           glm::vec2(r.x + r.width, r.y)};
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 p(rootToCanvas_ * glm::vec4(corners[i], 0.0f, 1.0f));
        low = i == 0 ? p : glm::min(low, p);
        high = i == 0 ? p : glm::max(high, p);
    }
    out.rect = {low.x, low.y, high.x, high.y};
    return out;
}

void UiDrawer::visit(const SceneObject& object, Canvas* owner, Canvas& batch,
                     const ScreenMapping& mapping) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* c = enabledCanvasOn(object); c != nullptr && c != owner) {
        if (c->overrideSorting && c != &batch) return;  // drawn as a canvas of its own
        owner = c;
    }
    if (Graphic* g = object.getComponent<Graphic>(); g != nullptr && g->isActiveAndEnabled()) {
        const MaskClip& clip = g->maskClip();
        if (clip.culled)
            ++culled_;
        else if (!clip.isMask || clip.showsGraphic)
            drawGraphic(*g, clipOf(clip), mapping);
    }
    for (const Transform* child : object.transform().children())
        visit(child->sceneObject(), owner, batch, mapping);
}

DrawState UiDrawer::stateFor(const Graphic& graphic, unsigned texture) {
    const Material* material =
        graphic.material() ? graphic.material().get() : defaultMaterial_.get();
    DrawState state;
    state.material = material;
    state.texture = texture;
    // A material without a shader draws nothing (Material.h).
    if (material->shader())
        state.program = device_.programs().program(material->shader(), material->shaderKeywords());
    state.blend = material->shader() ? material->shader()->blend() : BlendMode::Alpha;
    return state;
}

void UiDrawer::drawGraphic(Graphic& graphic, const GraphicClip& clip,
                           const ScreenMapping& mapping) {
    const UIMesh& mesh = graphic.mesh();
    if (mesh.empty()) return;
    const Shade shade{graphic.tintColor(), graphic.inheritedAlpha()};
    if (shade.alpha <= 0.0f) return;
    const glm::mat4 toWorld = graphic.transform().localToWorldMatrix();
    const glm::mat4 toCanvas = worldToCanvas_ * toWorld;
    ++graphics_;
    if (auto* label = dynamic_cast<Text*>(&graphic)) {
        drawText(*label, toCanvas, toWorld, shade, stateFor(graphic, 0), clip, mapping);
        return;
    }
    unsigned texture = 0;
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        if (const Sprite* sprite = image->activeSprite())
            if (const Texture* t = sprite->texture().get())
                texture = device_.textures().texture(*t);
    } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        if (VideoPlayer* player = raw->videoPlayer().get()) {
            videos_.shown(*player);
            texture = device_.textures().video(*player);
        } else if (const Texture* t = raw->texture().get()) {
            texture = device_.textures().texture(*t);
        }
    }
    DrawState state = stateFor(graphic, texture);
    state.stencil = clip.stencil;
    scratch_.clear();
    scratch_.reserve(mesh.vertices.size());
    const float textured = texture != 0 ? 1.0f : 0.0f;
    for (const UIVertex& v : mesh.vertices)
        scratch_.push_back({glm::vec3(toCanvas * glm::vec4(v.position, 1.0f)),
                            faded(v.color, shade), v.uv0, clip.rect, textured});
    batcher_.add(state, scratch_, mesh.indices);
}

const UiDrawer::LabelLayout& UiDrawer::layoutOf(Text& label) {
    const Rect r = label.rectTransform().rect();
    const TextSettings settings = label.settingsFor(r.width, r.height);
    const bool truncate = label.verticalOverflow() == VerticalWrapMode::Truncate;
    LabelLayout& entry = labels_[label.instanceId()];
    if (entry.label && entry.text == label.text() && entry.truncate == truncate &&
        sameSettings(entry.settings, settings))
        return entry;
    entry.label = Ref<Text>(&label);
    entry.text = label.text();
    entry.settings = settings;
    entry.truncate = truncate;
    entry.layout = layoutText(entry.text, settings);
    entry.kept.clear();
    // The same glyphs, in the same order, that the label made its mesh quads for.
    for (std::uint32_t i = 0; i < entry.layout.glyphs.size(); ++i) {
        const PositionedGlyph& g = entry.layout.glyphs[i];
        const TextLine& line = entry.layout.lines[g.line];
        const float lower = -(g.y + line.descent);
        if (truncate && lower < -r.height - 0.5f) continue;
        entry.kept.push_back(i);
    }
    return entry;
}

void UiDrawer::drawText(Text& label, const glm::mat4& toCanvas, const glm::mat4& toWorld,
                        const Shade& shade, DrawState state, const GraphicClip& clip,
                        const ScreenMapping& mapping) {
    const UIMesh& mesh = label.mesh();
    const LabelLayout& entry = layoutOf(label);
    if (entry.kept.empty() || mesh.vertices.size() % 4 != 0) return;
    const Rect r = label.rectTransform().rect();
    const float top = r.y + r.height;
    // Glyphs are rasterised at the size they cover on the target, so they stay sharp when the
    // canvas is scaled.
    const float scale = std::clamp(mapping.pixelsPerUnit(toWorld), 1e-3f, 64.0f);

    struct Ink {
        const AtlasGlyph* glyph;
        std::array<Vertex2D, 4> corners;
    };
    std::vector<Ink> inks;
    const std::size_t quads = mesh.vertices.size() / 4;
    inks.reserve(quads);
    for (std::size_t q = 0; q < quads; ++q) {
        const PositionedGlyph& g = entry.layout.glyphs[entry.kept[q % entry.kept.size()]];
        const TextLine& line = entry.layout.lines[g.line];
        const int size = std::clamp(static_cast<int>(std::lround(g.pixelSize * scale)),
                                    kMinFontSize, kMaxFontSize);
        const AtlasGlyph& a = atlas_.glyph(entry.layout.fontOf(g), g.glyphIndex, size,
                                           g.syntheticBold, g.syntheticItalic);
        if (!a.hasInk()) continue;
        const float k =
            static_cast<float>(size) / static_cast<float>(std::max<int>(g.pixelSize, 1));
        // The glyph's cell (what the mesh quad was made from) and its ink, in the label's space.
        const float cellLeft = r.x + g.x;
        const float cellLower = top - (g.y + line.descent);
        const float cellWidth = g.advance;
        const float cellHeight = line.ascent + line.descent;
        const float inkLeft = cellLeft + static_cast<float>(a.left) / k;
        const float inkTop = top - g.y + static_cast<float>(a.top) / k;
        const float inkWidth = static_cast<float>(a.rect.width) / k;
        const float inkHeight = static_cast<float>(a.rect.height) / k;
        // The mesh quad, as a mesh effect may have moved or recoloured it: lower left, upper
        // left, upper right, lower right. The ink goes where the cell went.
        const UIVertex* v = &mesh.vertices[q * 4];
        const glm::vec3 origin = v[0].position;
        const glm::vec3 ex = cellWidth > 1e-4f ? (v[3].position - v[0].position) / cellWidth
                                               : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 ey = cellHeight > 1e-4f ? (v[1].position - v[0].position) / cellHeight
                                                : glm::vec3(0.0f, 1.0f, 0.0f);
        Ink ink{&a, {}};
        const std::array<glm::vec2, 4> local{glm::vec2{inkLeft, inkTop - inkHeight},
                                             glm::vec2{inkLeft, inkTop},
                                             glm::vec2{inkLeft + inkWidth, inkTop},
                                             glm::vec2{inkLeft + inkWidth, inkTop - inkHeight}};
        for (std::size_t c = 0; c < 4; ++c) {
            const float dx = local[c].x - cellLeft;
            const float dy = local[c].y - cellLower;
            const glm::vec3 at = origin + ex * dx + ey * dy;
            Vertex2D& out = ink.corners[c];
            out.position = glm::vec3(toCanvas * glm::vec4(at, 1.0f));
            const float fx = cellWidth > 1e-4f ? dx / cellWidth : 0.0f;
            const float fy = cellHeight > 1e-4f ? dy / cellHeight : 0.0f;
            out.color = faded(
                mix(mix(v[0].color, v[3].color, fx), mix(v[1].color, v[2].color, fx), fy), shade);
            out.clip = clip.rect;
        }
        inks.push_back(ink);
    }
    // Every glyph is in the atlas now: upload the pages once (after sending what was batched
    // with them as they were), then draw.
    if (!device_.textures().glyphPagesCurrent(atlas_)) {
        batcher_.flush();
        device_.textures().syncGlyphPages(atlas_);
    }
    state.stencil = clip.stencil;
    for (Ink& ink : inks) {
        const AtlasGlyph& a = *ink.glyph;
        state.texture = device_.textures().glyphPage(a.page);
        if (state.texture == 0) continue;
        const AtlasPage& p = atlas_.pages()[static_cast<std::size_t>(a.page)];
        // Pages are stored as the atlas holds them, rows down: v is the atlas row.
        const float u0 = static_cast<float>(a.rect.x) / static_cast<float>(p.width);
        const float u1 = static_cast<float>(a.rect.x + a.rect.width) / static_cast<float>(p.width);
        const float v0 = static_cast<float>(a.rect.y) / static_cast<float>(p.height);
        const float v1 =
            static_cast<float>(a.rect.y + a.rect.height) / static_cast<float>(p.height);
        ink.corners[0].uv = {u0, v1};
        ink.corners[1].uv = {u0, v0};
        ink.corners[2].uv = {u1, v0};
        ink.corners[3].uv = {u1, v1};
        batcher_.add(state, ink.corners, kQuad);
        ++glyphs_;
    }
}

void UiDrawer::endFrame() {
    std::erase_if(labels_, [](const auto& item) { return !item.second.label; });
}

}  // namespace engine::detail
