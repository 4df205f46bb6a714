// The builder a graphic fills with its mesh, and that mesh effects rewrite.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ui/UIVertex.h"

namespace engine {

/// Vertices and triangles under construction. A graphic adds its own when it rebuilds; then
/// every mesh effect on its object may rewrite them (MeshEffect.h), and the result becomes the
/// graphic's mesh.
///
/// A mesh effect usually works on the triangle list: takes it (uiVertexStream(), three vertices
/// per triangle, shared vertices repeated), changes it, clears the helper and adds the list back
/// (addUIVertexTriangleStream()).
///
/// Failure: a triangle naming a vertex that does not exist is refused (logged) and not added.
///
/// \code
///   void Tint::modifyMesh(engine::VertexHelper& vh) {
///       std::vector<engine::UIVertex> list;
///       vh.uiVertexStream(list);
///       for (auto& v : list) v.color = engine::Color32{255, 0, 0, v.color.a};
///       vh.clear();
///       vh.addUIVertexTriangleStream(list);
///   }
/// \endcode
class VertexHelper {
public:
    void clear() noexcept;
    [[nodiscard]] std::size_t currentVertCount() const noexcept { return vertices_.size(); }
    [[nodiscard]] std::size_t currentIndexCount() const noexcept { return indices_.size(); }

    void addVert(const UIVertex& vertex);
    void addVert(const glm::vec3& position, Color32 color, glm::vec2 uv0);
    /// A triangle of three vertices added before; one that names a vertex beyond them is refused
    /// with an error.
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    /// Four vertices in order (lower left, upper left, upper right, lower right) as two
    /// triangles.
    void addUIVertexQuad(const std::array<UIVertex, 4>& quad);
    /// Appends a triangle list (its size a multiple of three; a remainder is dropped).
    void addUIVertexTriangleStream(const std::vector<UIVertex>& triangles);

    /// The triangles as a list of three vertices each, into `out` (replacing what it held).
    void uiVertexStream(std::vector<UIVertex>& out) const;
    [[nodiscard]] const UIVertex& vertex(std::size_t index) const { return vertices_.at(index); }
    /// The vertices and the triangles' indices (three a triangle) as they stand.
    [[nodiscard]] const std::vector<UIVertex>& vertices() const noexcept { return vertices_; }
    [[nodiscard]] const std::vector<std::uint32_t>& indices() const noexcept { return indices_; }
    void setUIVertex(const UIVertex& vertex, std::size_t index) { vertices_.at(index) = vertex; }

    /// Moves the content into `mesh` (the helper is empty afterwards).
    void fillMesh(UIMesh& mesh);

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace engine
