// The base of everything drawn outside the UI: the sorting values that order what draws on top.
#pragma once

#include <string>
#include <vector>

#include "engine/object/Component.h"

namespace engine {

/// A drawn thing on a scene object: a plain data component that a renderer host reads.
/// Mesh, sprite and particle renderers derive from it; this base holds only what decides the
/// drawing order among them: the sorting layer's name and the order within it (higher draws
/// later, on top). Materials and meshes are not part of it yet.
///
/// Every live renderer is listed in creation order by allRenderers(), whatever its state; a
/// destroyed one leaves the list at once.
///
/// \code
///   class Sparks : public engine::Renderer {};
///   auto& r = object->addComponent<Sparks>();
///   r.sortingOrder = 351;   // just above a canvas of sorting order 350
/// \endcode
class Renderer : public Component {
public:
    ~Renderer() override;

    int sortingOrder = 0;
    std::string sortingLayerName = "Default";

    [[nodiscard]] static const std::vector<Renderer*>& allRenderers() noexcept;

protected:
    Renderer();
    void onDestroyed() override;
};

}  // namespace engine
