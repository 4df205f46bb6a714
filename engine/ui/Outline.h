// Outlines: a mesh effect that rings a graphic with four offset copies in one colour.
#pragma once

#include "engine/ui/Shadow.h"

namespace engine {

/// An outline for a text (or any graphic): a Shadow made four times, at (±x, ±y) of
/// `effectDistance`, all behind the graphic: upper right, lower right, upper left, lower left
/// (for x, y positive). The mesh grows to five times its size.
///
/// \code
///   title->addComponent<engine::Outline>()->setEffectColor(engine::Color::black);
/// \endcode
class Outline final : public Shadow {
public:
    void modifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
