/*
 * Turns each click into a colour step and a shadow toggle, both derived from state kept on the
 * component.
 */
#include "front/DemoClickable.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "media/LRenderer.h"
#include "tools/LFrameExtension_Render.h"

namespace front {

ENGINE_COMPONENT(DemoClickable) {
    type.field("colors", &DemoClickable::colors);
}

void DemoClickable::onPointerClick(engine::PointerEventData&) {
    ++clicks_;
    lframe::LRenderer& renderers =
        lframe::LRenderer::Get(engine::Ref<engine::SceneObject>(&sceneObject()));
    // The count was raised first, so with three colours clicks 1, 2 and 3 give indices 1, 2 and 0;
    // an empty list skips the modulo by zero and logs 0.
    const std::size_t index =
        colors.empty() ? 0 : static_cast<std::size_t>(clicks_) % colors.size();
    if (!colors.empty())
        for (const auto& r : renderers.mRenders)
            lframe::LFrameExtension::DoSetRenderColor(r, colors[index]);
    casting_ = !casting_;
    renderers.SetCastShadow(casting_);
    engine::Log::info("Demo clickable {0}: colour {1}, shadow {2}", name(), index,
                      casting_ ? "on" : "off");
}

}  // namespace front
