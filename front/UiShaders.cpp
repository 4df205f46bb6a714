#include "front/UiShaders.h"

#include "engine/render/Shader.h"
#include "tools/LFrameExtension_Render.h"

namespace front {
namespace {

// The engine's UI stage with the colour turned to its luminance (Rec. 601 weights).
constexpr const char* kGreyFragment = R"(
in vec4 v_color;
in vec2 v_uv;
in vec2 v_position;
flat in vec4 v_clipRect;
flat in float v_textured;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
    if (v_position.x < v_clipRect.x || v_position.y < v_clipRect.y ||
        v_position.x >= v_clipRect.z || v_position.y >= v_clipRect.w)
        discard;
    vec4 texel = v_textured > 0.5 ? texture(_MainTex, v_uv) : vec4(1.0);
    vec4 c = v_color * _Color * texel;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(grey, grey, grey, c.a);
}
)";

}  // namespace

void registerUiShaders() {
    engine::Shader::add(
        {.name = lframe::LFrameExtension::kGreyShaderName,
         .renderQueue = engine::RenderQueue::kTransparent,
         .properties = {{"_Color", engine::ShaderPropertyType::Color, {1.0f, 1.0f, 1.0f, 1.0f}},
                        {"_MainTex_ST", engine::ShaderPropertyType::Vector, {1, 1, 0, 0}}},
         .blend = engine::BlendMode::Alpha,
         .fragmentSource = kGreyFragment});
}

}  // namespace front
