/*
 * Rings a mesh by handing the inherited addCopies the four sign combinations of the effect
 * distance, so negative distances only reorder the corners.
 */
#include "engine/ui/Outline.h"

#include <array>

namespace engine {

void Outline::modifyMesh(VertexHelper& vh) {
    if (!isActiveAndEnabled()) return;
    const glm::vec2 d = effectDistance();
    const std::array<glm::vec2, 4> offsets{glm::vec2(d.x, d.y), glm::vec2(d.x, -d.y),
                                           glm::vec2(-d.x, d.y), glm::vec2(-d.x, -d.y)};
    addCopies(vh, offsets.data(), offsets.size());
}

}  // namespace engine
