// Every collider that exists, for the ray queries.
#pragma once

#include <vector>

namespace engine {
class Collider;
}

namespace engine::detail {

/// In creation order; main thread only, like every component.
std::vector<Collider*>& colliders();

}  // namespace engine::detail
