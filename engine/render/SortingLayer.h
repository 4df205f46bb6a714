// Sorting layers: the named bands that 2D renderers and canvases are drawn in, back to front.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The sorting layers of the game, in drawing order (the first is drawn first, at the back).
/// "Default" is always among them; without setLayers() it is the only one. A renderer or canvas
/// names its layer (`sortingLayerName`); within a layer `sortingOrder` sorts, then distance.
///
/// Failure: a name that is not a layer sorts as "Default" (nothing is logged: it is checked
/// every frame).
///
/// \code
///   engine::SortingLayer::setLayers({"Background", "Default", "Characters", "Effects"});
///   hero.sortingLayerName = "Characters";   // over everything on Default
/// \endcode
class SortingLayer {
public:
    /// Replaces the list; "Default" is put first when the list lacks it. Main thread.
    static void setLayers(std::vector<std::string> names);
    [[nodiscard]] static const std::vector<std::string>& layers();
    /// The layer's place in the list (Default's for a name that is not a layer).
    [[nodiscard]] static int valueOf(std::string_view name);
};

}  // namespace engine
