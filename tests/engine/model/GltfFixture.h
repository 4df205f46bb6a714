// Test support: small glTF models written from code, as .gltf with a .bin beside it or as .glb,
// with every part a test may want to break within reach.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lframe::test {

/// A glTF document under construction: the JSON and the bytes of its one buffer.
struct Gltf {
    nlohmann::json json;
    std::string bin;

    Gltf();
    /// Appends the bytes (4-byte aligned) as a buffer view and an accessor over them.
    int accessor(const void* data, std::size_t bytes, int componentType, std::size_t count,
                 const char* type);
    int floats(const std::vector<float>& values, const char* type);
    int indices(const std::vector<std::uint16_t>& values);
    int bytes(const std::vector<std::uint8_t>& values, const char* type);
    /// A buffer view over `data` (for an image), without an accessor.
    int view(const std::string& data);

    /// The JSON text naming its buffer `binUri` (what the .bin beside it is called).
    [[nodiscard]] std::string text(const std::string& binUri) const;
    /// The whole model as one binary file.
    [[nodiscard]] std::string glb() const;
};

/// The model most tests use, "Rig", in glTF's space:
/// - nodes: "Hinge" (0, at (1, 0, 0)) holding "Arm" (1, at (0, 1, 0)) and "Static" (3, a box
///   mesh); "Body" (2, the skinned mesh "Blade" with the skin "Rig" of Hinge and Arm);
///   the scene holds Hinge and Body;
/// - "Blade": submesh 0 a triangle moved by Arm alone, with texture coordinates and tangents;
///   submesh 1 a triangle moved half by Hinge, half by Arm, with material Glass;
/// - "Box": a quad of two indexed triangles facing +z, without normals, material Wood;
/// - materials "Wood" (base colour (1, 0.5, 0.25, 1), the image "Grain" as base colour and
///   normal texture) and "Glass" (BLEND, emissive blue, double-sided);
/// - the animation "Wave": Arm's rotation from none to 90 degrees about z over 1 s (LINEAR),
///   Hinge's translation to (1, 2, 0) at 0.5 s (STEP), Static's scale (CUBICSPLINE, 1 to 3 over
///   1 s with zero tangents).
/// `image` is the PNG the image holds (in the binary chunk; `gltf` below writes it beside).
Gltf rigModel(const std::string& image);

/// The PNG every test model uses (the demo's logo).
std::string logoPng();

}  // namespace lframe::test
