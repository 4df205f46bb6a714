// LRenderer: switches every renderer of an object and its children on or off together, or their
// shadow casting.
#pragma once

#include <vector>

#include "core/LBehaviour.h"
#include "engine/object/Ref.h"
#include "engine/render/Renderer.h"

namespace lframe {

/// Collects, when created, every renderer on its object and below it that is on an active
/// object; SetVisible and SetCastShadow act on that list only (renderers added later are not
/// in it; destroyed ones are skipped).
///
/// \code
///   auto& body = lframe::LRenderer::Get(hero);
///   body.SetVisible(false);        // hide the whole model
///   body.SetCastShadow(false);
/// \endcode
class LRenderer : public LBehaviour {
public:
    LRenderer() { mRenders.reserve(10); }

    std::vector<engine::Ref<engine::Renderer>> mRenders;

    /// The object's LRenderer, added when it has none. Throws engine::DeadReferenceError for an
    /// absent object.
    static LRenderer& Get(const engine::Ref<engine::SceneObject>& obj);

    /// Enables or disables every collected renderer.
    void SetVisible(bool visible);
    /// Shadow casting on (true) or off (false) for every collected renderer.
    void SetCastShadow(bool bShow);

protected:
    void OnLogicInit() override;
};

}  // namespace lframe
