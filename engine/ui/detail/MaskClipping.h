// The canvas update's mask pass: the masks that exist, and the clips they give the graphics below.
#pragma once

#include <cstdint>

namespace engine {
class Behaviour;
}

namespace engine::detail {

/// RectMask and Mask enter and leave the pass's list as they are made and destroyed.
void addMask(Behaviour& mask);
void removeMask(Behaviour& mask);

/// Gives every graphic below an enabled mask its MaskClip, stamped with `pass` (a graphic whose
/// stamp is older has the default clip). Runs over the masked subtrees only.
void updateMaskClips(std::uint64_t pass);

}  // namespace engine::detail
