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

/// A light: a plain data component (no per-frame callbacks). The layer it lights on is its
/// object's layer (SceneObject::layer()).
///
/// Every light registers itself when it is created (at once on an active object, else on the
/// object's first activation) and leaves the registry when destroyed, so the live lights can be
/// enumerated without walking the scenes.
///
/// \code
///   auto lamp = engine::SceneObject::create("Lamp");
///   auto& light = *lamp->addComponent<engine::Light>();
///   light.setType(engine::LightType::Spot);
///   light.setBakeMode(engine::LightBakeMode::Baked);
///   for (engine::Light* l : engine::Light::getLights(engine::LightType::Point, 0)) ...
/// \endcode
class Light final : public Component {
public:
    Light() = default;
    ~Light() override;

    [[nodiscard]] LightType type() const noexcept { return type_; }
    void setType(LightType type) noexcept { type_ = type; }
    [[nodiscard]] LightBakeMode bakeMode() const noexcept { return bakeMode_; }
    void setBakeMode(LightBakeMode mode) noexcept { bakeMode_ = mode; }
    /// Computed at run time, at least for moving objects: Realtime or Mixed.
    [[nodiscard]] bool isRealtime() const noexcept { return bakeMode_ != LightBakeMode::Baked; }

    [[nodiscard]] Color color() const noexcept { return color_; }
    void setColor(Color color) noexcept { color_ = color; }
    [[nodiscard]] float intensity() const noexcept { return intensity_; }
    /// Negative values are stored as 0.
    void setIntensity(float intensity) noexcept {
        intensity_ = intensity < 0.0f ? 0.0f : intensity;
    }

    /// Every registered light, in the order they were created, whatever their object's state.
    [[nodiscard]] static const std::vector<Light*>& allLights() noexcept;
    /// The registered lights of `type` whose object is on `layer` and active in its hierarchy,
    /// in creation order, whatever their bake mode.
    [[nodiscard]] static std::vector<Light*> getLights(LightType type, int layer);

protected:
    void onCreated() override;
    void onDestroyed() override;

private:
    void unregister() noexcept;

    LightType type_ = LightType::Point;
    LightBakeMode bakeMode_ = LightBakeMode::Realtime;
    Color color_ = Color::white;
    float intensity_ = 1.0f;
    bool registered_ = false;
};

}  // namespace engine
