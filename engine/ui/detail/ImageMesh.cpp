/*
 * Turns a rect, texture coordinates and borders into triangles appended to the vertex helper,
 * without clearing what it holds. Sliced and tiled meshes split the rect into a 3 by 3 grid with
 * fittedBorder() and gridOf(), and the tiled one then repeats each cell's texture through tile().
 * Filled meshes cut one quad for straight fills or build a triangle fan for radial ones; both take
 * texture coordinates from uvAt(), so the picture is cropped rather than squeezed.
 */
#include "engine/ui/detail/ImageMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/VertexHelper.h"

namespace engine::detail {
namespace {

constexpr float kPi = 3.14159265358979f;
// Past this many quads a tiled image tiles with bigger tiles instead (the mesh must stay small).
constexpr float kMostTiles = 16384.0f;

/// The texture coordinate of a point of the rect, by linear mapping.
glm::vec2 uvAt(const ImageMeshInput& in, glm::vec2 p) {
    const glm::vec2 size = in.rect.size();
    // A side of zero length maps to uvMin instead of dividing by zero.
    const glm::vec2 f{size.x != 0.0f ? (p.x - in.rect.x) / size.x : 0.0f,
                      size.y != 0.0f ? (p.y - in.rect.y) / size.y : 0.0f};
    return in.uvMin + f * (in.uvMax - in.uvMin);
}

void quad(VertexHelper& vh, glm::vec2 p0, glm::vec2 p1, glm::vec2 t0, glm::vec2 t1, Color32 c) {
    // Empty or inverted pieces add nothing, so a border of 0 simply yields no quads for its row or
    // column.
    if (p1.x - p0.x <= 0.0f || p1.y - p0.y <= 0.0f) return;
    vh.addUIVertexQuad({UIVertex{{p0.x, p0.y, 0.0f}, c, {t0.x, t0.y}},
                        UIVertex{{p0.x, p1.y, 0.0f}, c, {t0.x, t1.y}},
                        UIVertex{{p1.x, p1.y, 0.0f}, c, {t1.x, t1.y}},
                        UIVertex{{p1.x, p0.y, 0.0f}, c, {t1.x, t0.y}}});
}

/// Borders that fit the rect: where two opposite ones are wider than it, both shrink in
/// proportion.
glm::vec4 fittedBorder(const ImageMeshInput& in) {
    glm::vec4 b = in.border;
    // The sum is taken before either border changes, so both shrink by the same factor: borders 30
    // and 10 in a rect 20 wide become 15 and 5, leaving no middle column.
    const float w = b.x + b.z;
    if (w > in.rect.width && w > 0.0f) {
        b.x *= in.rect.width / w;
        b.z *= in.rect.width / w;
    }
    const float h = b.y + b.w;
    if (h > in.rect.height && h > 0.0f) {
        b.y *= in.rect.height / h;
        b.w *= in.rect.height / h;
    }
    return b;
}

/// The four edges of each axis: positions and texture coordinates.
struct Grid {
    // Cell i of an axis lies between entries i and i + 1.
    std::array<float, 4> x, y, u, v;
};

Grid gridOf(const ImageMeshInput& in, const glm::vec4& b) {
    const Rect& r = in.rect;
    // Positions use the fitted borders but texture coordinates use the full ones, so a shrunken
    // border still shows its whole part of the sprite.
    return {{r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width},
            {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height},
            {in.uvMin.x, in.uvMin.x + in.uvBorder.x, in.uvMax.x - in.uvBorder.z, in.uvMax.x},
            {in.uvMin.y, in.uvMin.y + in.uvBorder.y, in.uvMax.y - in.uvBorder.w, in.uvMax.y}};
}

/// Fills [p0, p1] with tiles of `tile` (cut at the far edges) showing [t0, t1].
void tile(VertexHelper& vh, glm::vec2 p0, glm::vec2 p1, glm::vec2 tileSize, glm::vec2 t0,
          glm::vec2 t1, Color32 c) {
    const glm::vec2 size = p1 - p0;
    if (size.x <= 0.0f || size.y <= 0.0f) return;
    // A tile size of zero or less, as without a sprite, becomes the whole area: one stretched
    // tile. It also keeps the loops below advancing.
    glm::vec2 step = tileSize;
    for (int axis = 0; axis < 2; ++axis)
        if (step[axis] <= 0.0f) step[axis] = size[axis];
    const float count = std::ceil(size.x / step.x) * std::ceil(size.y / step.y);
    // The square root spreads the reduction over both axes: 256 by 256 tiles are four times the
    // limit, so the step doubles and 128 by 128 remain.
    if (count > kMostTiles) step *= std::sqrt(count / kMostTiles);
    // The small margin keeps rounding in the repeated additions from starting a sliver of a tile
    // at the far edge.
    for (float y = p0.y; y < p1.y - 1e-4f; y += step.y) {
        const float y1 = std::min(y + step.y, p1.y);
        const float fy = (y1 - y) / step.y;
        for (float x = p0.x; x < p1.x - 1e-4f; x += step.x) {
            const float x1 = std::min(x + step.x, p1.x);
            // The last tile shows only the share that fits: a width of 25 with a step of 10 ends
            // in a tile 5 wide, fx 0.5, showing the first half of the texture.
            const float fx = (x1 - x) / step.x;
            quad(vh, {x, y}, {x1, y1}, t0, {t0.x + (t1.x - t0.x) * fx, t0.y + (t1.y - t0.y) * fy},
                 c);
        }
    }
}

/// Where a ray from `p` at `angle` leaves the rect.
glm::vec2 exitPoint(const Rect& r, glm::vec2 p, float angle) {
    // Rounding leaves a tiny cosine at 90 degrees. With p on the rect's left edge, a tiny negative
    // d.x would give t = 0 and put the exit point back on p, so such components are set to zero
    // and their axis is skipped.
    glm::vec2 d{std::cos(angle), std::sin(angle)};
    for (int axis = 0; axis < 2; ++axis)
        if (std::abs(d[axis]) < 1e-6f) d[axis] = 0.0f;
    // Each axis offers the distance to the edge the ray heads for; the smallest is the edge it
    // reaches first.
    float t = std::numeric_limits<float>::max();
    const glm::vec2 lo = r.min();
    const glm::vec2 hi = r.max();
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] > 0.0f) t = std::min(t, (hi[axis] - p[axis]) / d[axis]);
        if (d[axis] < 0.0f) t = std::min(t, (lo[axis] - p[axis]) / d[axis]);
    }
    return p + d * std::max(t, 0.0f);
}

// Fills a fan from the centre between angles a and b, in degrees counter-clockwise from the
// positive x axis. The method and origin choose the centre and the full range; amount and
// direction choose which part of that range is used.
void radialMesh(const ImageMeshInput& in, FillMethod method, int origin, bool clockwise,
                float amount, VertexHelper& vh) {
    const Rect& r = in.rect;
    const glm::vec2 lo = r.min();
    const glm::vec2 hi = r.max();
    const glm::vec2 mid = r.center();
    // Wraps any origin into 0..3, negative ones included: 5 becomes 1 and -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    glm::vec2 centre;
    float first = 0.0f;  // the range of the turn the fill covers, counter-clockwise from first
    float span = 0.0f;
    if (method == FillMethod::Radial90) {
        // Corners and start angles are paired by index, so that each quarter turn points into the
        // rect: the upper-left corner covers -90 to 0.
        const glm::vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
        const float starts[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = corners[origin];
        first = starts[origin];
        span = 90.0f;
    } else if (method == FillMethod::Radial180) {
        const glm::vec2 sides[4] = {{mid.x, lo.y}, {lo.x, mid.y}, {mid.x, hi.y}, {hi.x, mid.y}};
        const float starts[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        centre = sides[origin];
        first = starts[origin];
        span = 180.0f;
    } else {
        // From the side the origin names (bottom, right, top, left) round the centre.
        const float towards[4] = {270.0f, 0.0f, 90.0f, 180.0f};
        centre = mid;
        first = towards[origin];
        span = 360.0f;
        // Moves the range back a turn so that it ends at the named side. From the bottom with
        // amount 0.25, first is -90, b is 270 and a is 180: the fill runs from the bottom to the
        // left.
        if (clockwise) first -= span;
    }
    // Clockwise fills start at the counter-clockwise end of the range and turn back.
    const float sweep = span * amount;
    float a = first;
    float b = first + sweep;
    if (clockwise) {
        b = first + span;
        a = b - sweep;
    }
    // Rect corners strictly between the two ends join the outline; without them a triangle would
    // cut straight across a corner.
    std::vector<float> angles{a, b};
    for (const glm::vec2 corner : {lo, glm::vec2{lo.x, hi.y}, hi, glm::vec2{hi.x, lo.y}}) {
        const glm::vec2 d = corner - centre;
        // For a quarter fill the centre is itself a corner and has no direction from there.
        if (std::abs(d.x) < 1e-5f && std::abs(d.y) < 1e-5f) continue;
        // atan2 gives -180 to 180, so the loops shift the angle into the turn that starts at a.
        // With a = 180 and b = 270, a square's lower-left corner at -135 becomes 225 and is kept.
        float deg = std::atan2(d.y, d.x) * 180.0f / kPi;
        while (deg < a) deg += 360.0f;
        while (deg - 360.0f >= a) deg -= 360.0f;
        if (deg > a && deg < b) angles.push_back(deg);
    }
    // The fan joins neighbours in this list, so the corners must stand in angle order between the
    // ends.
    std::sort(angles.begin(), angles.end());
    // The helper may already hold vertices, so the fan's indices count from here.
    const auto base = static_cast<std::uint32_t>(vh.currentVertCount());
    vh.addVert({centre, 0.0f}, in.color, uvAt(in, centre));
    for (float deg : angles) {
        const glm::vec2 p = exitPoint(r, centre, deg * kPi / 180.0f);
        vh.addVert({p, 0.0f}, in.color, uvAt(in, p));
    }
    // n outline points give n - 1 triangles: two ends and one corner make two.
    for (std::uint32_t i = 1; i + 1 < static_cast<std::uint32_t>(angles.size()) + 1; ++i)
        vh.addTriangle(base, base + i, base + i + 1);
}

}  // namespace

Rect fitAspect(const Rect& area, float aspect, glm::vec2 pivot) {
    // Written as a negation so that a NaN aspect also returns the area unchanged.
    if (!(aspect > 0.0f) || area.height <= 0.0f || area.width <= 0.0f) return area;
    Rect r = area;
    // The side that is too long shrinks and the pivot shares out the gap: 200 by 100 at aspect 1
    // with pivot 0.5 becomes 100 wide, moved right by 50.
    if (area.width / area.height > aspect) {
        r.width = area.height * aspect;
        r.x += (area.width - r.width) * pivot.x;
    } else {
        r.height = area.width / aspect;
        r.y += (area.height - r.height) * pivot.y;
    }
    return r;
}

void simpleMesh(const ImageMeshInput& in, VertexHelper& vh) {
    quad(vh, in.rect.min(), in.rect.max(), in.uvMin, in.uvMax, in.color);
}

void slicedMesh(const ImageMeshInput& in, bool fillCenter, VertexHelper& vh) {
    const Grid g = gridOf(in, fittedBorder(in));
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            quad(vh, {g.x[i], g.y[j]}, {g.x[i + 1], g.y[j + 1]}, {g.u[i], g.v[j]},
                 {g.u[i + 1], g.v[j + 1]}, in.color);
        }
}

void tiledMesh(const ImageMeshInput& in, bool fillCenter, VertexHelper& vh) {
    const glm::vec4 b = fittedBorder(in);
    const Grid g = gridOf(in, b);
    // Uses the sprite's own borders, not the fitted ones, so the repeated part keeps its size when
    // the borders shrink. If nothing is left between them, tile() stretches instead.
    const glm::vec2 inner{in.spriteSize.x - in.border.x - in.border.z,
                          in.spriteSize.y - in.border.y - in.border.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Corners at their size, edges repeated along them, the middle both ways.
            const glm::vec2 step{i == 1 ? inner.x : g.x[i + 1] - g.x[i],
                                 j == 1 ? inner.y : g.y[j + 1] - g.y[j]};
            tile(vh, {g.x[i], g.y[j]}, {g.x[i + 1], g.y[j + 1]}, step, {g.u[i], g.v[j]},
                 {g.u[i + 1], g.v[j + 1]}, in.color);
        }
}

void filledMesh(const ImageMeshInput& in, FillMethod method, int origin, bool clockwise,
                float amount, VertexHelper& vh) {
    if (amount <= 0.0f) return;
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        const int axis = method == FillMethod::Vertical ? 1 : 0;
        glm::vec2 p0 = in.rect.min();
        glm::vec2 p1 = in.rect.max();
        // With amount 0.25 on a width of 200, 50 is kept: origin 1 keeps the far end, 150 to 200,
        // and any other origin keeps 0 to 50.
        const float kept = (p1[axis] - p0[axis]) * amount;
        if (origin == 1)
            p0[axis] = p1[axis] - kept;
        else
            p1[axis] = p0[axis] + kept;
        quad(vh, p0, p1, uvAt(in, p0), uvAt(in, p1), in.color);
        return;
    }
    radialMesh(in, method, origin, clockwise, amount, vh);
}

}  // namespace engine::detail
