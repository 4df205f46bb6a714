// LObjectPool: the module that keeps recycled pooled objects by type and asset name until they
// are spawned again or the scene changes.
#pragma once

#include <concepts>
#include <deque>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "core/IPoolObject.h"
#include "core/LBase_Module.h"
#include "core/TypeName.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"

namespace lframe {

/// A pooled object type: a component that remembers its asset (IPoolObject; LBase_Entity is
/// the framework's).
template <class T>
concept PoolObject = std::derived_from<T, engine::Component> && std::derived_from<T, IPoolObject>;

/// Recycled objects, reached as `LFrame::ObjectPool()`. Recycle keeps an object under the type
/// named at the call and its AssetName; Spawn hands the oldest one of that type and name back
/// (first in, first out), or nothing, and the caller then loads a new one (an asset request's
/// LoadPoolObject). Neither activates, places nor resets anything. A scene change forgets every
/// pooled object without destroying it; one destroyed while pooled is skipped by Spawn.
///
/// Recycling an object whose AssetName is empty logs the warning "assetName not set {0}" (the
/// type's name) and keeps nothing.
///
/// \code
///   auto& pool = lframe::LFrame::ObjectPool();
///   engine::Ref<Bullet> bullet = pool.Spawn<Bullet>("fx/Bullet");
///   if (!bullet) bullet = request->LoadPoolObject<Bullet>();   // a fresh clone
///   ...
///   bullet->sceneObject().setActive(false);
///   pool.Recycle<Bullet>(bullet.get());
/// \endcode
class LObjectPool : public LBase_Module {
public:
    using Queue = std::deque<engine::Ref<engine::Component>>;

    /// By the type named at Recycle, then by asset name: the objects waiting, oldest first.
    std::unordered_map<std::type_index, std::unordered_map<std::string, Queue>> mPool;

    /// The oldest live T recycled under `resName`, taken out of the pool; nothing when none.
    template <PoolObject T>
    engine::Ref<T> Spawn(const std::string& resName) {
        const auto byType = mPool.find(std::type_index(typeid(T)));
        if (byType == mPool.end()) return {};
        const auto byName = byType->second.find(resName);
        if (byName == byType->second.end()) return {};
        Queue& queue = byName->second;
        while (!queue.empty()) {
            engine::Ref<engine::Component> head = queue.front();
            queue.pop_front();
            if (auto* object = dynamic_cast<T*>(head.get())) return engine::Ref<T>(object);
        }
        return {};
    }

    /// Keeps `res` for a later Spawn<T> of its AssetName; an absent object is ignored.
    template <PoolObject T>
    void Recycle(const engine::Ref<T>& res) {
        Recycle<T>(res.get());
    }
    template <PoolObject T>
    void Recycle(T* res) {
        if (res == nullptr || !res->isAlive()) return;
        auto& byName = mPool[std::type_index(typeid(T))];
        const std::string& assetName = static_cast<const IPoolObject&>(*res).AssetName();
        if (assetName.empty()) {
            engine::Log::warning("assetName not set {0}", SimpleTypeName<T>());
            return;
        }
        byName[assetName].emplace_back(static_cast<engine::Component*>(res));
    }

    /// Forgets every pooled object; the objects themselves stay (or go with their scene).
    void CleanUpOnSceneChange() override;
};

}  // namespace lframe
