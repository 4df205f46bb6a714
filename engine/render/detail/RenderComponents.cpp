// The cameras', lights' and renderers' component types, as data names them.
#include <glm/vec4.hpp>

#include "engine/assets/ComponentRegistration.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

// The strings are the keys that data uses, so renaming one breaks data written with the old key,
// while the C++ member behind it can be renamed freely. Fields bind straight to a public member;
// only the viewport needs a conversion, to travel as a single four-part value.
ENGINE_COMPONENT(Camera) {
    type.field("depth", &Camera::depth)
        .field("cullingMask", &Camera::cullingMask)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize)
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .property(
            "viewport",
            [](const Camera& c) {
                // Packs position first, then size: x 0, y 0.5, width 1, height 0.5 becomes (0,
                // 0.5, 1, 0.5).
                return glm::vec4(c.viewport.x, c.viewport.y, c.viewport.width, c.viewport.height);
            },
            [](Camera& c, glm::vec4 v) {
                // Must unpack in the order the getter packs, z as width and w as height, or a
                // viewport read and written back would change.
                c.viewport = {v.x, v.y, v.z, v.w};
            });
}

// Each entry pairs a getter with a setter instead of a member pointer, so a value from data goes
// through the same setter that code calls.
ENGINE_COMPONENT(Light) {
    type.property("type", &Light::type, &Light::setType)
        .property("bakeMode", &Light::bakeMode, &Light::setBakeMode)
        .property("color", &Light::color, &Light::setColor)
        .property("intensity", &Light::intensity, &Light::setIntensity)
        .property("range", &Light::range, &Light::setRange)
        .property("spotAngle", &Light::spotAngle, &Light::setSpotAngle)
        .property("shadows", &Light::shadows, &Light::setShadows)
        .property("cullingMask", &Light::cullingMask, &Light::setCullingMask);
}

// Registered once for the base; the renderer types below take these entries over through
// base<Renderer>(), so a key added here reaches them too. The materials go through their setter,
// the rest are written directly.
ENGINE_COMPONENT(Renderer) {
    type.field("sortingOrder", &Renderer::sortingOrder)
        .field("sortingLayerName", &Renderer::sortingLayerName)
        .field("shadowCastingMode", &Renderer::shadowCastingMode)
        .field("receiveShadows", &Renderer::receiveShadows)
        .property("sharedMaterials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials);
}

// The renderers: the base's fields and their own.
ENGINE_COMPONENT(MeshFilter) {
    type.field("mesh", &MeshFilter::mesh);
}

ENGINE_COMPONENT(MeshRenderer) {
    type.base<Renderer>();
}

ENGINE_COMPONENT(SkinnedMeshRenderer) {
    type.base<Renderer>()
        .field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .field("rootBone", &SkinnedMeshRenderer::rootBone)
        .field("bones", &SkinnedMeshRenderer::bones)
        .field("quality", &SkinnedMeshRenderer::quality)
        .field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen)
        .field("skinnedMotionVectors", &SkinnedMeshRenderer::skinnedMotionVectors);
}

ENGINE_COMPONENT(ParticleRenderer) {
    type.base<Renderer>()
        .field("renderMode", &ParticleRenderer::renderMode)
        .field("minParticleSize", &ParticleRenderer::minParticleSize)
        .field("maxParticleSize", &ParticleRenderer::maxParticleSize);
}

// The sprite is stored as a name and not as a loaded asset, so data may name one whose bundle is
// not open yet.
ENGINE_COMPONENT(SpriteRenderer) {
    type.base<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

}  // namespace engine
