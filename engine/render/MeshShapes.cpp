#include "engine/render/MeshShapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

/// A quad of the face whose outward normal is `n`, `u` to the right and `v` up seen from
/// outside (u = n × v in this left-handed space), so its corners run clockwise from there. The
/// tangent is u; the bitangent cross(n, u) is −v, so w is −1.
void addQuad(Mesh& m, glm::vec3 centre, glm::vec3 n, glm::vec3 u, glm::vec3 v, glm::vec2 uvLow,
             glm::vec2 uvHigh) {
    const auto first = static_cast<std::uint32_t>(m.vertices.size());
    const glm::vec3 corners[4] = {centre - u - v, centre - u + v, centre + u + v, centre + u - v};
    const glm::vec2 uvs[4] = {uvLow, {uvLow.x, uvHigh.y}, uvHigh, {uvHigh.x, uvLow.y}};
    const glm::vec3 unitU = glm::normalize(u);
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(corners[i]);
        m.normals.push_back(n);
        m.tangents.emplace_back(unitU, -1.0f);
        m.uv.push_back(uvs[i]);
    }
    m.triangles.insert(m.triangles.end(),
                       {first, first + 1, first + 2, first, first + 2, first + 3});
}

}  // namespace

std::shared_ptr<Mesh> MeshShapes::makeBox() {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    struct Face {
        glm::vec3 n, v;
    };
    const Face faces[6] = {{{1, 0, 0}, {0, 1, 0}}, {{-1, 0, 0}, {0, 1, 0}},
                           {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}},
                           {{0, 0, 1}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}}};
    for (const Face& f : faces)
        addQuad(*m, f.n * 0.5f, f.n, glm::cross(f.n, f.v) * 0.5f, f.v * 0.5f, {0, 0}, {1, 1});
    return m;
}

std::shared_ptr<Mesh> MeshShapes::makeSphere(int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>();
    m->name = "Sphere";
    constexpr float kPi = std::numbers::pi_v<float>;
    // Ring r runs from the bottom pole (r = 0) to the top one; the seam repeats its column so
    // the texture wraps once.
    for (int r = 0; r <= rings; ++r) {
        const float theta = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float y = -std::cos(theta);
        const float radius = std::sin(theta);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            // Seen from outside, growing phi runs to the right: u = n × v.
            const glm::vec3 n{radius * std::cos(phi), y, radius * std::sin(phi)};
            m->vertices.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->tangents.emplace_back(-std::sin(phi), 0.0f, std::cos(phi), -1.0f);
            m->uv.emplace_back(static_cast<float>(s) / static_cast<float>(segments),
                               static_cast<float>(r) / static_cast<float>(rings));
        }
    }
    const auto at = [segments](int r, int s) {
        return static_cast<std::uint32_t>(r * (segments + 1) + s);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // Up, right, down: clockwise from outside. The poles' squares are triangles.
            if (r != rings - 1)
                m->triangles.insert(m->triangles.end(), {at(r, s), at(r + 1, s), at(r + 1, s + 1)});
            if (r != 0)
                m->triangles.insert(m->triangles.end(), {at(r, s), at(r + 1, s + 1), at(r, s + 1)});
        }
    return m;
}

std::shared_ptr<Mesh> MeshShapes::makePlane(int cells) {
    cells = std::max(cells, 1);
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    const float step = 1.0f / static_cast<float>(cells);
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const glm::vec3 centre{-0.5f + (static_cast<float>(i) + 0.5f) * step, 0.0f,
                                   -0.5f + (static_cast<float>(j) + 0.5f) * step};
            const glm::vec2 low{static_cast<float>(i) * step, static_cast<float>(j) * step};
            addQuad(*m, centre, {0, 1, 0}, {step * 0.5f, 0, 0}, {0, 0, step * 0.5f}, low,
                    low + glm::vec2(step));
        }
    return m;
}

}  // namespace engine
