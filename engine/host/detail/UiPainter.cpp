/*
 * Walks a canvas's object tree depth first and turns each visible graphic into textured quads and
 * triangles in target pixels. A ClipScope is passed by reference through the whole walk, so the
 * mask limit one graphic sets stays in force until a later graphic changes it or drawCanvas
 * restores the starting limit. Plain graphics send their own mesh to the painter, while labels go
 * through a cached layout and draw atlas glyphs in place of their mesh quads. The layout cache
 * outlives the frame, and endFrame drops entries whose label is gone.
 */
#include "engine/host/detail/UiPainter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/vec4.hpp>

#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/host/detail/Painter.h"
#include "engine/host/detail/ScreenMapping.h"
#include "engine/host/detail/TextureCache.h"
#include "engine/host/detail/VideoFeed.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/object/SceneObject.h"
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

// A disabled canvas counts as no canvas, so visit treats the objects under it as part of the
// canvas around them.
Canvas* enabledCanvasOn(const SceneObject& object) {
    Canvas* c = object.getComponent<Canvas>();
    return c != nullptr && c->enabled() ? c : nullptr;
}

std::uint8_t times(std::uint8_t channel, float k) noexcept {
    return static_cast<std::uint8_t>(
        std::lround(std::clamp(static_cast<float>(channel) * k, 0.0f, 255.0f)));
}

// Tint comes first, then the group alpha, each rounded on its own: alpha 255 with a tint alpha of
// 0.5 and a group alpha of 0.5 becomes 128, then 64. A group alpha of 1 or more changes nothing.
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

// Decides whether layoutOf may reuse a layout, so a setting that affects layout has to be compared
// here or labels keep a stale one. Sizes are compared exactly; the smallest change of width lays
// the text out again.
bool sameSettings(const TextSettings& a, const TextSettings& b) noexcept {
    return a.fonts == b.fonts && a.fontSize == b.fontSize && a.fontStyle == b.fontStyle &&
           a.alignment == b.alignment && a.lineSpacing == b.lineSpacing &&
           a.richText == b.richText && a.wrap == b.wrap && a.width == b.width &&
           a.height == b.height;
}

// Matches two triangles sharing the diagonal from f to f + 2, for example 4, 5, 6, 6, 7, 4. It
// looks at indices only; the caller checks that the vertices exist.
bool isQuadAt(const std::vector<std::uint32_t>& idx, std::size_t i) noexcept {
    if (i + 6 > idx.size()) return false;
    const std::uint32_t f = idx[i];
    return idx[i + 1] == f + 1 && idx[i + 2] == f + 2 && idx[i + 3] == f + 2 &&
           idx[i + 4] == f + 3 && idx[i + 5] == f;
}

// The clamp matters for ink that overhangs its cell, where drawText passes fractions below 0 or
// above 1.
Color32 mix(Color32 a, Color32 b, float t) noexcept {
    return Color32::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

}  // namespace

void UiPainter::drawCanvas(Canvas& canvas, const ScreenMapping& mapping) {
    ClipScope scope;
    scope.hasBase = painter_.clip(scope.base);
    // Mask rects are given in the root canvas's space, so a nested canvas uses its root's matrix
    // too.
    scope.canvasToWorld = canvas.rootCanvas().transform().localToWorldMatrix();
    visit(canvas.sceneObject(), &canvas, canvas, mapping, scope);
    // Needed only when the last graphic handled left a mask limit set; otherwise the painter still
    // has its starting limit.
    if (scope.limited) painter_.setClip(scope.hasBase ? &scope.base : nullptr);
}

void UiPainter::visit(const SceneObject& object, Canvas* owner, Canvas& batch,
                      const ScreenMapping& mapping, ClipScope& scope) {
    // Returning here prunes the whole subtree, whereas a disabled or culled graphic further down
    // still has its children visited.
    if (!object.activeInHierarchy()) return;
    // The starting canvas is passed as its own owner, so it is not mistaken for a nested one and
    // skipped for overriding its sorting.
    if (Canvas* c = enabledCanvasOn(object); c != nullptr && c != owner) {
        if (c->overrideSorting && c != &batch) return;  // drawn as a canvas of its own
        owner = c;
    }
    if (Graphic* g = object.getComponent<Graphic>(); g != nullptr && g->isActiveAndEnabled()) {
        const MaskClip& clip = g->maskClip();
        // There is no stencil here: a sprite mask's children are cut to its rect only, and a
        // hidden mask graphic is simply not drawn.
        if (clip.culled || !applyClip(clip, mapping, scope))
            ++culled_;
        else if (!clip.isMask || clip.showsGraphic)
            drawGraphic(*g, mapping);
    }
    for (const Transform* child : object.transform().children())
        visit(child->sceneObject(), owner, batch, mapping, scope);
}

// Projects the mask's rect to pixels, takes the upright box around it and cuts that to the base
// limit. A false return leaves both the painter's clip and the scope as they were, so the two
// still agree when the next graphic is handled.
bool UiPainter::applyClip(const MaskClip& clip, const ScreenMapping& mapping, ClipScope& scope) {
    // An unmasked graphic may follow a masked one, so the limit left behind is taken back to the
    // base first.
    if (!clip.clipped) {
        if (scope.limited) painter_.setClip(scope.hasBase ? &scope.base : nullptr);
        scope.limited = false;
        return true;
    }
    const Rect& r = clip.rect;
    // All four corners are needed because under a rotated canvas any of them can be the outermost
    // on screen.
    const std::array<glm::vec2, 4> corners{r.min(), glm::vec2(r.x, r.y + r.height), r.max(),
                                           glm::vec2(r.x + r.width, r.y)};
    glm::vec2 low(0.0f);
    glm::vec2 high(0.0f);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        glm::vec2 pixel;
        const glm::vec3 world(scope.canvasToWorld * glm::vec4(corners[i], 0.0f, 1.0f));
        if (!mapping.toPixel(world, pixel)) return false;
        // The first corner seeds both bounds; folding it into the initial zeros would stretch the
        // box to pixel (0, 0).
        low = i == 0 ? pixel : glm::min(low, pixel);
        high = i == 0 ? pixel : glm::max(high, pixel);
    }
    // Edges rounded as rectangles' are, so a child flush with its mask loses no pixel row.
    SDL_Rect limit{roundPixel(low.x), roundPixel(low.y), 0, 0};
    // The size is the difference of the rounded edges, not a rounded size, so rects sharing an
    // edge end on the same pixel.
    limit.w = roundPixel(high.x) - limit.x;
    limit.h = roundPixel(high.y) - limit.y;
    // A mask can only narrow the base limit, never draw outside it. The size test below also
    // catches an empty box when there is no base.
    if (scope.hasBase && SDL_IntersectRect(&limit, &scope.base, &limit) != SDL_TRUE) return false;
    if (limit.w <= 0 || limit.h <= 0) return false;
    // Neighbouring graphics under one mask usually give the same box, so the painter is called
    // only when it changes.
    if (!scope.limited || !SDL_RectEquals(&limit, &scope.current)) {
        painter_.setClip(&limit);
        scope.current = limit;
        scope.limited = true;
    }
    return true;
}

void UiPainter::drawGraphic(Graphic& graphic, const ScreenMapping& mapping) {
    const UIMesh& mesh = graphic.mesh();
    if (mesh.empty()) return;
    const Shade shade{graphic.tintColor(), graphic.inheritedAlpha()};
    if (shade.alpha <= 0.0f) return;
    const glm::mat4 toWorld = graphic.transform().localToWorldMatrix();
    // Empty and fully transparent graphics have already returned, so they are not counted. Labels
    // count once here and again glyph by glyph in drawText.
    ++graphics_;
    if (auto* label = dynamic_cast<Text*>(&graphic)) {
        drawText(*label, toWorld, shade, mapping);
        return;
    }
    SDL_Texture* texture = nullptr;
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
        if (const Sprite* sprite = image->activeSprite())
            if (const Texture* t = sprite->texture().get()) texture = textures_.texture(*t);
    } else if (auto* raw = dynamic_cast<RawImage*>(&graphic)) {
        // A video player takes precedence over a plain texture. shown() has to come before
        // video(), because in synchronous mode it decodes the picture that is about to be fetched.
        if (VideoPlayer* player = raw->videoPlayer().get()) {
            videos_.shown(*player);
            texture = textures_.video(*player);
        } else if (const Texture* t = raw->texture().get()) {
            texture = textures_.texture(*t);
        }
    }
    // Kept one to one with the mesh's vertices, so the mesh's indices apply unchanged.
    std::vector<PaintVertex> vertices;
    vertices.reserve(mesh.vertices.size());
    for (const UIVertex& v : mesh.vertices) {
        PaintVertex p;
        // A graphic reaching behind the camera is left out whole: there is no clipping.
        if (!mapping.toPixel(glm::vec3(toWorld * glm::vec4(v.position, 1.0f)), p.pixel)) return;
        p.color = faded(v.color, shade);
        p.uv = {v.uv0.x, 1.0f - v.uv0.y};  // texture rows run down, v runs up
        vertices.push_back(p);
    }
    // Quads as rectangles where they are, the rest as triangles, in the mesh's order.
    std::vector<std::uint32_t> loose;
    // Loose indices refer to the full vertex list, so only the index list is emptied between
    // batches.
    const auto flush = [&] {
        painter_.triangles(vertices, loose, texture);
        loose.clear();
    };
    const std::vector<std::uint32_t>& idx = mesh.indices;
    // The step is 6 for a quad and 3 for a triangle. One or two leftover indices at the end are
    // ignored.
    for (std::size_t i = 0; i + 3 <= idx.size();) {
        // f + 3 is the highest vertex a quad uses. Pending triangles are flushed before the quad
        // so that overlapping parts keep their order: 0, 1, 2, 2, 3, 0, 4, 5, 6 draws one quad,
        // then one triangle after the loop.
        if (isQuadAt(idx, i) && idx[i] + 3 < vertices.size()) {
            if (!loose.empty()) flush();
            const std::uint32_t f = idx[i];
            painter_.quad({vertices[f], vertices[f + 1], vertices[f + 2], vertices[f + 3]},
                          texture);
            i += 6;
        } else {
            loose.insert(loose.end(), idx.begin() + static_cast<std::ptrdiff_t>(i),
                         idx.begin() + static_cast<std::ptrdiff_t>(i + 3));
            i += 3;
        }
    }
    if (!loose.empty()) flush();
}

// Lays the text out again only when the text, the settings or the truncation differ, or the entry
// is new. The returned reference points into labels_ and lasts until the entry is erased.
const UiPainter::LabelLayout& UiPainter::layoutOf(Text& label) {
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
        // The cell's lower edge measured from the rect's top, negative downwards. With a height of
        // 40, y 36 and descent 5 give -41, below the -40.5 limit, so the glyph is dropped. This
        // test must agree with the one that builds the label's mesh, since drawText pairs quads
        // and kept glyphs by position.
        const float lower = -(g.y + line.descent);
        if (truncate && lower < -r.height - 0.5f) continue;
        entry.kept.push_back(i);
    }
    return entry;
}

// Takes each group of four mesh vertices as the cell of one kept glyph and fits the glyph's ink
// into it. Drawing waits for a second pass, after all glyphs have been requested from the atlas.
void UiPainter::drawText(Text& label, const glm::mat4& toWorld, const Shade& shade,
                         const ScreenMapping& mapping) {
    const UIMesh& mesh = label.mesh();
    const LabelLayout& entry = layoutOf(label);
    // An empty list must return here, as its size is the divisor of the modulo below.
    if (entry.kept.empty() || mesh.vertices.size() % 4 != 0) return;
    const Rect r = label.rectTransform().rect();
    const float top = r.y + r.height;
    // Glyphs are rasterised at the size they cover on the target, so they stay sharp when the
    // canvas is scaled.
    const float scale = std::clamp(mapping.pixelsPerUnit(toWorld), 1e-3f, 64.0f);

    // The glyph pointer is held while more glyphs are requested, so this relies on the atlas
    // leaving earlier entries in place. Texture coordinates are filled in by the second pass.
    struct Ink {
        const AtlasGlyph* glyph;
        std::array<PaintVertex, 4> corners;
    };
    std::vector<Ink> inks;
    const std::size_t quads = mesh.vertices.size() / 4;
    inks.reserve(quads);
    for (std::size_t q = 0; q < quads; ++q) {
        // The modulo lets a mesh hold several copies of the text in a row: with 5 kept glyphs and
        // 10 quads, quad 7 uses kept glyph 2.
        const PositionedGlyph& g = entry.layout.glyphs[entry.kept[q % entry.kept.size()]];
        const TextLine& line = entry.layout.lines[g.line];
        const int size = std::clamp(static_cast<int>(std::lround(g.pixelSize * scale)),
                                    kMinFontSize, kMaxFontSize);
        const AtlasGlyph& a = atlas_.glyph(entry.layout.fontOf(g), g.glyphIndex, size,
                                           g.syntheticBold, g.syntheticItalic);
        if (!a.hasInk()) continue;
        // Atlas pixels per label unit, taken from the size really used so that rounding and
        // clamping do not change the ink's extent. A 20 unit glyph rasterised at 30 gives 1.5, and
        // ink 45 pixels wide covers 30 units.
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
        // The quad's edges per unit of cell, so stretching or turning the quad does the same to
        // the ink: a cell 10 wide with a quad 20 wide puts ink 3 units in at 6. Cells too thin to
        // divide by use the plain axes.
        const glm::vec3 ex = cellWidth > 1e-4f ? (v[3].position - v[0].position) / cellWidth
                                               : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 ey = cellHeight > 1e-4f ? (v[1].position - v[0].position) / cellHeight
                                                : glm::vec3(0.0f, 1.0f, 0.0f);
        Ink ink{&a, {}};
        // Lower left, upper left, upper right, lower right of the ink.
        const std::array<glm::vec2, 4> local{glm::vec2{inkLeft, inkTop - inkHeight},
                                             glm::vec2{inkLeft, inkTop},
                                             glm::vec2{inkLeft + inkWidth, inkTop},
                                             glm::vec2{inkLeft + inkWidth, inkTop - inkHeight}};
        bool visible = true;
        // One corner that cannot be mapped drops this glyph alone, unlike drawGraphic, which gives
        // up the whole mesh.
        for (std::size_t c = 0; c < 4; ++c) {
            const float dx = local[c].x - cellLeft;
            const float dy = local[c].y - cellLower;
            const glm::vec3 at = origin + ex * dx + ey * dy;
            visible = visible && mapping.toPixel(glm::vec3(toWorld * glm::vec4(at, 1.0f)),
                                                 ink.corners[c].pixel);
            // Position within the cell from 0 to 1, used to blend the four corner colours, so a
            // gradient across the quad carries over to the ink.
            const float fx = cellWidth > 1e-4f ? dx / cellWidth : 0.0f;
            const float fy = cellHeight > 1e-4f ? dy / cellHeight : 0.0f;
            ink.corners[c].color = faded(
                mix(mix(v[0].color, v[3].color, fx), mix(v[1].color, v[2].color, fx), fy), shade);
        }
        if (!visible) continue;
        inks.push_back(ink);
    }
    // Every glyph is in the atlas now: upload the pages once, then draw.
    textures_.syncGlyphPages(atlas_);
    for (Ink& ink : inks) {
        const AtlasGlyph& a = *ink.glyph;
        SDL_Texture* page = textures_.glyphPage(a.page);
        if (page == nullptr) continue;
        const AtlasPage& p = atlas_.pages()[static_cast<std::size_t>(a.page)];
        // Atlas pixels to page fractions: x 64 and width 16 on a page 256 wide give 0.25 to
        // 0.3125.
        const float u0 = static_cast<float>(a.rect.x) / static_cast<float>(p.width);
        const float u1 = static_cast<float>(a.rect.x + a.rect.width) / static_cast<float>(p.width);
        const float v0 = static_cast<float>(a.rect.y) / static_cast<float>(p.height);
        const float v1 =
            static_cast<float>(a.rect.y + a.rect.height) / static_cast<float>(p.height);
        // Atlas rows run down, so the ink's lower corners take v1 and its upper ones v0.
        ink.corners[0].uv = {u0, v1};
        ink.corners[1].uv = {u0, v0};
        ink.corners[2].uv = {u1, v0};
        ink.corners[3].uv = {u1, v1};
        painter_.quad(ink.corners, page);
        ++glyphs_;
    }
}

void UiPainter::endFrame() {
    // Labels that still exist keep their layout even if they were not drawn this frame.
    std::erase_if(labels_, [](const auto& item) { return !item.second.label; });
}

}  // namespace engine::detail
