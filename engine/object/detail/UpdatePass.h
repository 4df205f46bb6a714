// The two passes over behaviours in every frame, and a behaviour's place in each.
#pragma once

#include <cstddef>

namespace engine::detail {

enum class UpdatePass : std::size_t { Update = 0, LateUpdate = 1 };
inline constexpr std::size_t kUpdatePassCount = 2;

/// Where a behaviour sits in the engine's list of one pass.
struct PassSlot {
    bool listed = false;    // in the pass's list (left once the base callback ran: nothing to do)
    std::size_t index = 0;  // its slot in that list
};

}  // namespace engine::detail
