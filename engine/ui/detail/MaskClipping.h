// The canvas update's mask pass: the masks that exist, and the clips they give the graphics below.
#pragma once

#include <cstdint>

namespace engine {
class Behaviour;
class Graphic;
}  // namespace engine

namespace engine::detail {

/// RectMask and Mask enter and leave the pass's list as they are made and destroyed.
void addMask(Behaviour& mask);
void removeMask(Behaviour& mask);

/// Graphics enter the pass's table while they are enabled and active (the pass finds an
/// object's graphic there rather than among its components).
void addGraphic(Graphic& graphic);
void removeGraphic(Graphic& graphic);

/// Gives every graphic below an enabled mask its MaskClip, stamped with `pass` (a graphic whose
/// stamp is older has the default clip). Runs over the masked subtrees only.
void updateMaskClips(std::uint64_t pass);

}  // namespace engine::detail
