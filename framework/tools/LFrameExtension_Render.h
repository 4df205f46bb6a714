// LFrameExtension renderer and particle helpers: per-renderer colours and values through one
// shared property block, material keywords and render queues, sorting, particle timing, and the
// grey look of UI graphics.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/object/Ref.h"

namespace engine {
class Graphic;
class ParticleSystem;
class Renderer;
class SceneObject;
}  // namespace engine

namespace lframe::LFrameExtension {

/// The name of the shader DoSetColorGrey gives graphics. The app registers it
/// (engine::Shader::add, with its GLSL: the front's front/UiShaders.h); without it DoSetColorGrey
/// only warns.
inline constexpr const char* kGreyShaderName = "UI/Grey";

/// Sets "_Color" of an existing renderer: in its property block (the block is read, changed and
/// written back, so its other values stay), or with `modifySharedMat` on every shared material,
/// which changes every object drawn with them. Nothing for an absent or destroyed renderer.
///
/// \code
///   using namespace lframe::LFrameExtension;
///   DoSetRenderColor(enemy->getComponent<engine::MeshRenderer>(), engine::Color::red);
///   DoSetRenderFloat(enemy->getComponent<engine::MeshRenderer>(), "_Cutoff", 0.4f);
/// \endcode
void DoSetRenderColor(const engine::Ref<engine::Renderer>& renderer, const engine::Color& color,
                      bool modifySharedMat = false);
/// "_Color" through the property block.
void DoSetRenderColor(const engine::Ref<engine::Renderer>& renderer, float r, float g, float b,
                      float a);
/// Hue, saturation and value (each 0..1) turned into RGB, then as DoSetRenderColor.
void DoSetRenderColorHSV(const engine::Ref<engine::Renderer>& renderer, float h, float s, float v,
                         float a, bool modifySharedMat = false);
/// The colour's r, g and b taken as h, s and v.
void DoSetRenderColorHSV(const engine::Ref<engine::Renderer>& renderer, const engine::Color& hsv,
                         bool modifySharedMat = false);
/// A vector property through the property block.
void DoSetRenderVector(const engine::Ref<engine::Renderer>& renderer, const std::string& name,
                       const glm::vec4& value);
/// A float property through the property block.
void DoSetRenderFloat(const engine::Ref<engine::Renderer>& renderer, const std::string& name,
                      float value);
/// Enables or disables a shader keyword on each material: in the authoring environment on the
/// renderer's own copies (made on first use), on a device on the shared materials.
void DoSetRenderKeyword(const engine::Ref<engine::Renderer>& renderer, const std::string& keyword,
                        bool on);
/// On a device the first shared material's render queue; in the authoring environment every own
/// material copy's.
void DoSetRenderQueue(const engine::Ref<engine::Renderer>& renderer, int queue);

/// Sets the sorting order of every renderer on the object and below it, inactive ones
/// included. Nothing happens for an absent or destroyed object.
///
/// \code
///   lframe::LFrameExtension::DoSetParticleSortLayer(effect, canvas.sortingOrder() + 1);
/// \endcode
void DoSetParticleSortLayer(const engine::Ref<engine::SceneObject>& object, int order);
/// Adds `delaySec` to (isAdd) or takes it from the start delay of the system's main module; an
/// absent system logs the warning "DoSetParticleDelay error".
void DoSetParticleDelay(const engine::Ref<engine::ParticleSystem>& particle, float delaySec,
                        bool isAdd);
/// Sets the simulation speed of the system's main module; an absent system logs the warning
/// "DoSetParticleSpeed error".
void DoSetParticleSpeed(const engine::Ref<engine::ParticleSystem>& particle, float speed);

/// Gives the graphic (and with `bIsRecursive` every active graphic on its object and below it) a
/// new material with the grey shader (kGreyShaderName), or with `bIsGray` false its default look
/// (no material of its own). Without the shader it logs the warning "shaer not found" and changes
/// nothing; an absent graphic is skipped.
void DoSetColorGrey(const engine::Ref<engine::Graphic>& graphic, bool bIsGray, bool bIsRecursive);

}  // namespace lframe::LFrameExtension
