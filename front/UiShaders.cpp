/*
 * Supplies a UI shader whose fragment stage weighs red, green and blue by 0.299, 0.587 and 0.114;
 * pure green becomes grey 0.587, and white stays white because the weights add up to 1.
 */
#include "front/UiShaders.h"

#include "engine/render/Shader.h"
#include "tools/LFrameExtension_Render.h"

namespace front {
namespace {

// The engine's UI colour turned to its luminance (Rec. 601 weights), alpha kept.
constexpr const char* kGreyFragment = R"(
void main() {
    vec4 c = baseColor();
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(grey, grey, grey, c.a);
}
)";

}  // namespace

void registerUiShaders() {
    // Alpha blending goes with the alpha the fragment passes through, so translucent edges still
    // mix with what lies behind.
    engine::Shader::add(
        {.name = lframe::LFrameExtension::kGreyShaderName,
         .renderQueue = engine::RenderQueue::kTransparent,
         .properties = {{"_Color", engine::ShaderPropertyType::Color, {1.0f, 1.0f, 1.0f, 1.0f}},
                        {"_MainTex_ST", engine::ShaderPropertyType::Vector, {1, 1, 0, 0}}},
         .blend = engine::BlendMode::Alpha,
         .fragmentSource = kGreyFragment});
}

}  // namespace front
