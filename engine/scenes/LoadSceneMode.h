// How a loaded scene joins the scenes already loaded.
#pragma once

namespace engine {

/// Single: the new scene replaces every loaded scene but the kept-alive one and becomes the
/// active scene. Additive: the new scene is loaded beside the others; the active scene stays.
enum class LoadSceneMode : int {
    Single = 0,
    Additive = 1,
};

}  // namespace engine
