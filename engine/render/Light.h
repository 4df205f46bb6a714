// Light components and the registry of every live light.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"

namespace engine {

/// The shape of a light. The numbers are the usual engines' and may be stored in data files.
enum class LightType : int { Spot = 0, Directional = 1, Point = 2, Area = 3 };

/// How a light reaches the picture. Realtime lights are computed every frame; Baked ones only
/// exist in precomputed light maps; Mixed ones are baked for static geometry and computed every
/// frame for moving objects. The numbers are the usual engines' flag values.
enum class LightBakeMode : int { Mixed = 1, Baked = 2, Realtime = 4 };

/// Whether a light casts shadows, and how their edges look. The numbers are the usual engines'.
enum class LightShadows : int {
    None = 0,
    Hard = 1,  ///< one filtered look-up of the shadow map per pixel
    Soft = 2,  ///< four look-ups around the pixel: a wider, smoother edge
};

/// A light: a plain data component (no per-frame callbacks) that the host's renderer lights
/// meshes with (engine/host/SceneRenderer.h):
/// - Directional: parallel rays along the object's forward axis (rotation × (0, 0, 1)), the same
///   everywhere; position and range play no part;
/// - Point: from the object's position in every direction, fading to nothing at `range` world
///   units;
/// - Spot: a Point light narrowed to a cone around the forward axis, `spotAngle` degrees across,
///   its edge fading over the outer quarter of the half angle;
/// - Area lights are only baked and light nothing at run time.
///
/// Brightness is colour × intensity. A Baked light lights nothing at run time (its light is in
/// precomputed maps that do not exist here). `cullingMask` says which layers it lights (bit n:
/// layer n). `shadows` other than None makes a directional light cast shadows through a shadow
/// map: of every such light only the brightest does; point and spot lights cast none.
///
/// getLights() looks lights up by their own object's layer (SceneObject::layer()).
///
/// Failure: none. Values out of range are kept within it (see each setter); a light that
/// cannot reach anything (intensity or range 0, a mask without the object's layer) is left out
/// of the lights an object takes, and an object lit by more lights than the renderer takes
/// (8, SceneRenderer.h) keeps the most important ones.
///
/// Every light registers itself when it is created (at once on an active object, else on the
/// object's first activation) and leaves the registry when destroyed, so the live lights can be
/// enumerated without walking the scenes.
///
/// \code
///   auto lamp = engine::SceneObject::create("Lamp");
///   auto& light = *lamp->addComponent<engine::Light>();
///   light.setType(engine::LightType::Spot);
///   light.setRange(8.0f);
///   light.setSpotAngle(40.0f);
///   auto sun = engine::SceneObject::create("Sun");
///   sun->transform().setEulerAngles({50, 30, 0});   // pointing down and to the side
///   auto& light2 = *sun->addComponent<engine::Light>();
///   light2.setType(engine::LightType::Directional);
///   light2.setShadows(engine::LightShadows::Soft);
///   for (engine::Light* l : engine::Light::getLights(engine::LightType::Point, 0)) ...
/// \endcode
class Light final : public Component {
public:
    Light() = default;
    ~Light() override;

    /// The light's shape (Point for a new light).
    /// @{
    [[nodiscard]] LightType type() const noexcept { return type_; }
    void setType(LightType type) noexcept { type_ = type; }
    /// @}
    /// Whether it lights at run time (Realtime for a new light).
    /// @{
    [[nodiscard]] LightBakeMode bakeMode() const noexcept { return bakeMode_; }
    void setBakeMode(LightBakeMode mode) noexcept { bakeMode_ = mode; }
    /// @}
    /// Computed at run time, at least for moving objects: Realtime or Mixed.
    [[nodiscard]] bool isRealtime() const noexcept { return bakeMode_ != LightBakeMode::Baked; }

    /// The light's colour (white for a new light); its alpha plays no part.
    /// @{
    [[nodiscard]] Color color() const noexcept { return color_; }
    void setColor(Color color) noexcept { color_ = color; }
    /// @}
    /// What the colour is multiplied by (1 for a new light); negative values are stored as 0.
    /// @{
    [[nodiscard]] float intensity() const noexcept { return intensity_; }
    void setIntensity(float intensity) noexcept {
        intensity_ = intensity < 0.0f ? 0.0f : intensity;
    }
    /// @}
    /// World units a Point or Spot light reaches (10 for a new light); negative values are
    /// stored as 0.
    /// @{
    [[nodiscard]] float range() const noexcept { return range_; }
    void setRange(float range) noexcept { range_ = range < 0.0f ? 0.0f : range; }
    /// @}
    /// The spot cone's full angle in degrees (30 for a new light), kept within 1 to 179.
    /// @{
    [[nodiscard]] float spotAngle() const noexcept { return spotAngle_; }
    void setSpotAngle(float degrees) noexcept {
        spotAngle_ = degrees < 1.0f ? 1.0f : (degrees > 179.0f ? 179.0f : degrees);
    }
    /// @}
    /// Whether a directional light casts shadows, and their edges (None for a new light).
    /// @{
    [[nodiscard]] LightShadows shadows() const noexcept { return shadows_; }
    void setShadows(LightShadows shadows) noexcept { shadows_ = shadows; }
    /// @}
    /// Bit n set: objects on layer n are lit. -1 (the default) lights every layer.
    /// @{
    [[nodiscard]] int cullingMask() const noexcept { return cullingMask_; }
    void setCullingMask(int mask) noexcept { cullingMask_ = mask; }
    /// @}

    /// Every registered light, in the order they were created, whatever their object's state.
    [[nodiscard]] static const std::vector<Light*>& allLights() noexcept;
    /// The registered lights of `type` whose object is on `layer` and active in its hierarchy,
    /// in creation order, whatever their bake mode.
    [[nodiscard]] static std::vector<Light*> getLights(LightType type, int layer);

protected:
    /// Enters the registry.
    void onCreated() override;
    /// Leaves it.
    void onDestroyed() override;

private:
    void unregister() noexcept;

    LightType type_ = LightType::Point;
    LightBakeMode bakeMode_ = LightBakeMode::Realtime;
    Color color_ = Color::white;
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float spotAngle_ = 30.0f;
    LightShadows shadows_ = LightShadows::None;
    int cullingMask_ = -1;
    bool registered_ = false;
};

}  // namespace engine
