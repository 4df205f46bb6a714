/*
 * Builds small glTF models in memory and writes them out as JSON text or as one binary file. The
 * helpers append bytes to the shared `bin`, describe them in `json` and return the index under
 * which the rest of the document refers to them, so data has to be added before the mesh, skin or
 * animation that names it. The buffer entry is filled in only on a copy, when the model is
 * written, because its length is known only then; a finished model can thus still be changed and
 * extended by a test.
 */
#include "GltfFixture.h"

#include <cstring>
#include <filesystem>

#include "support/TempDir.h"

namespace lframe::test {
namespace {

using nlohmann::json;

constexpr int kUnsignedByte = 5121;
constexpr int kUnsignedShort = 5123;
constexpr int kFloat = 5126;

// Copies the number in the host's own byte order, which gives the little-endian fields GLB asks
// for on a little-endian machine.
void put32(std::string& out, std::uint32_t v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

}  // namespace

Gltf::Gltf() {
    // In `json::array()` the name before `::` is looked up as a type, so it means nlohmann's class
    // although the member `json` has the same name.
    json = {{"asset", {{"version", "2.0"}}},
            {"buffers", json::array()},
            {"bufferViews", json::array()},
            {"accessors", json::array()}};
}

// Pads the buffer to a multiple of 4 before noting the offset, since accessors need aligned data:
// after three 16-bit indices (6 bytes) the next view starts 8 bytes on. The recorded length leaves
// the padding out.
int Gltf::view(const std::string& data) {
    while (bin.size() % 4 != 0) bin.push_back('\0');
    json["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", data.size()}});
    bin += data;
    return static_cast<int>(json["bufferViews"].size()) - 1;
}

int Gltf::accessor(const void* data, std::size_t bytes, int componentType, std::size_t count,
                   const char* type) {
    const int v = view(std::string(static_cast<const char*>(data), bytes));
    json["accessors"].push_back(
        {{"bufferView", v}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(json["accessors"].size()) - 1;
}

int Gltf::floats(const std::vector<float>& values, const char* type) {
    // Components per element; a type not listed counts as a 4 by 4 matrix. 32 floats as MAT4 thus
    // make 2 elements.
    const std::size_t per = std::string(type) == "SCALAR" ? 1
                            : std::string(type) == "VEC2" ? 2
                            : std::string(type) == "VEC3" ? 3
                            : std::string(type) == "VEC4" ? 4
                                                          : 16;
    const int a = accessor(values.data(), values.size() * 4, kFloat, values.size() / per, type);
    if (per == 3) {
        // glTF wants bounds on positions; any vec3 gets them here.
        std::vector<float> lo(3, 1e30f), hi(3, -1e30f);
        // i % 3 picks the axis from the flat list: Blade's first triangle gets min (1, 1, 0) and
        // max (2, 2, 0).
        for (std::size_t i = 0; i < values.size(); ++i) {
            lo[i % 3] = std::min(lo[i % 3], values[i]);
            hi[i % 3] = std::max(hi[i % 3], values[i]);
        }
        json["accessors"][static_cast<std::size_t>(a)]["min"] = lo;
        json["accessors"][static_cast<std::size_t>(a)]["max"] = hi;
    }
    return a;
}

int Gltf::indices(const std::vector<std::uint16_t>& values) {
    return accessor(values.data(), values.size() * 2, kUnsignedShort, values.size(), "SCALAR");
}

// Elements are taken as four bytes each whatever `type` says, so it suits VEC4 data such as joint
// indices.
int Gltf::bytes(const std::vector<std::uint8_t>& values, const char* type) {
    return accessor(values.data(), values.size(), kUnsignedByte, values.size() / 4, type);
}

std::string Gltf::text(const std::string& binUri) const {
    nlohmann::json j = json;
    j["buffers"] = json::array({{{"uri", binUri}, {"byteLength", bin.size()}}});
    return j.dump(2);
}

std::string Gltf::glb() const {
    nlohmann::json j = json;
    // A first buffer without a uri means the binary chunk. Its length is that of `bin` itself, up
    // to 3 bytes less than the padded chunk.
    j["buffers"] = json::array({{{"byteLength", bin.size()}}});
    std::string text = j.dump();
    while (text.size() % 4 != 0) text.push_back(' ');
    std::string chunk = bin;
    while (chunk.size() % 4 != 0) chunk.push_back('\0');
    std::string out = "glTF";
    put32(out, 2);
    // The total counts the 12-byte file header and, for each of the two chunks, an 8-byte header
    // and its padded data, so both must be padded before this.
    put32(out, static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + chunk.size()));
    put32(out, static_cast<std::uint32_t>(text.size()));
    put32(out, 0x4E4F534A);
    out += text;
    put32(out, static_cast<std::uint32_t>(chunk.size()));
    put32(out, 0x004E4942);
    out += chunk;
    return out;
}

std::string logoPng() {
    return lframe::test::readText(std::filesystem::path(LFRAME_DATA_DIR) / "BundleData" / "common" /
                                  "Logo.png");
}

// Indices follow the order of the calls and of the lists below, and tests patch the JSON by them
// (accessor 0 is Blade's positions, node 1 is Arm), so new parts belong at the end.
Gltf rigModel(const std::string& image) {
    Gltf g;
    // Blade: triangle 0 on Arm, triangle 1 shared by Hinge and Arm.
    const int bladePos = g.floats({1, 1, 0, 2, 1, 0, 1, 2, 0}, "VEC3");
    const int bladeUv = g.floats({0, 0, 1, 0, 0, 1}, "VEC2");
    const int bladeTan = g.floats({1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, -1}, "VEC4");
    const int bladeJoints = g.bytes({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int bladeWeights = g.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, "VEC4");
    const int halfPos = g.floats({1, 0, 0, 2, 0, 0, 1, 0, 1}, "VEC3");
    const int halfJoints = g.bytes({0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0}, "VEC4");
    const int halfWeights =
        g.floats({0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0, 0.5f, 0.5f, 0, 0}, "VEC4");
    // Box: a unit quad in the xy plane, counter-clockwise seen from +z.
    const int boxPos = g.floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}, "VEC3");
    const int boxIdx = g.indices({0, 1, 2, 0, 2, 3});
    // Column by column: the translations (-1, 0, 0) and (-1, -1, 0) undo the rest positions of
    // Hinge, (1, 0, 0), and of Arm, (1, 1, 0) with its parent's added.
    const int ibm = g.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0,  0, 1,
                              1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1},
                             "MAT4");
    const float s = 0.70710678f;
    const int rotTimes = g.floats({0, 1}, "SCALAR");
    // (0, 0, s, s) is 90 degrees about z, as s is both the sine and the cosine of 45 degrees.
    const int rotValues = g.floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4");
    const int stepTimes = g.floats({0, 0.5f}, "SCALAR");
    const int stepValues = g.floats({1, 0, 0, 1, 2, 0}, "VEC3");
    const int cubicTimes = g.floats({0, 1}, "SCALAR");
    // Each key of a cubic spline holds three vectors: in-tangent, value, out-tangent. Two keys
    // make 6 vectors, with the values 1 and 3 in the middle places.
    const int cubicValues =
        g.floats({0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 3, 3, 3, 0, 0, 0}, "VEC3");
    const int imageView = g.view(image);

    g.json["meshes"] = json::array(
        {{{"name", "Blade"},
          {"primitives",
           json::array(
               {{{"attributes",
                  {{"POSITION", bladePos},
                   {"TEXCOORD_0", bladeUv},
                   {"TANGENT", bladeTan},
                   {"JOINTS_0", bladeJoints},
                   {"WEIGHTS_0", bladeWeights}}}},
                {{"attributes",
                  {{"POSITION", halfPos}, {"JOINTS_0", halfJoints}, {"WEIGHTS_0", halfWeights}}},
                 {"material", 1}}})}},
         {{"name", "Box"},
          {"primitives", json::array({{{"attributes", {{"POSITION", boxPos}}},
                                       {"indices", boxIdx},
                                       {"material", 0}}})}}});
    g.json["materials"] = json::array({{{"name", "Wood"},
                                        {"pbrMetallicRoughness",
                                         {{"baseColorFactor", {1, 0.5, 0.25, 1}},
                                          {"baseColorTexture", {{"index", 0}}},
                                          {"roughnessFactor", 0.25}}},
                                        {"normalTexture", {{"index", 0}, {"scale", 0.5}}}},
                                       {{"name", "Glass"},
                                        {"alphaMode", "BLEND"},
                                        {"doubleSided", true},
                                        {"emissiveFactor", {0, 0, 1}}}});
    g.json["images"] =
        json::array({{{"name", "Grain"}, {"bufferView", imageView}, {"mimeType", "image/png"}}});
    g.json["textures"] = json::array({{{"source", 0}}});
    g.json["skins"] =
        json::array({{{"name", "Rig"}, {"joints", {0, 1}}, {"inverseBindMatrices", ibm}}});
    g.json["nodes"] =
        json::array({{{"name", "Hinge"}, {"translation", {1, 0, 0}}, {"children", {1, 3}}},
                     {{"name", "Arm"}, {"translation", {0, 1, 0}}},
                     {{"name", "Body"}, {"mesh", 0}, {"skin", 0}},
                     {{"name", "Static"}, {"mesh", 1}}});
    g.json["scenes"] = json::array({{{"nodes", {0, 2}}}});
    g.json["scene"] = 0;
    // The first sampler names no interpolation, which glTF reads as LINEAR.
    g.json["animations"] = json::array(
        {{{"name", "Wave"},
          {"samplers",
           json::array({{{"input", rotTimes}, {"output", rotValues}},
                        {{"input", stepTimes}, {"output", stepValues}, {"interpolation", "STEP"}},
                        {{"input", cubicTimes},
                         {"output", cubicValues},
                         {"interpolation", "CUBICSPLINE"}}})},
          {"channels",
           json::array({{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                        {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}},
                        {{"sampler", 2}, {"target", {{"node", 3}, {"path", "scale"}}}}})}}});
    return g;
}

}  // namespace lframe::test
