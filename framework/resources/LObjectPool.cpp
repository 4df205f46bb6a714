// LObjectPool: forgetting the pool at a scene change.
#include "resources/LObjectPool.h"

namespace lframe {

void LObjectPool::CleanUpOnSceneChange() {
    for (auto& [type, byName] : mPool) {
        for (auto& [name, queue] : byName) queue.clear();
        byName.clear();
    }
    mPool.clear();
}

}  // namespace lframe
