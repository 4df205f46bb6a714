// LData: the registry that creates each data record type once and keeps it for the life of the app.
#pragma once

#include <concepts>
#include <memory>
#include <typeindex>

#include "core/LBase_Data.h"
#include "core/LDataCache.h"
#include "core/LOrderDictionary.h"
#include "core/LSingleton_Internal.h"

namespace lframe {

/// Data records by type. A record is made on its first request (parameterless constructor, then
/// Init) and is never removed; Cleanup resets every record through its own CleanUp. The registry
/// and its records belong to the framework's life (core/FrameLife.h): the next engine in the
/// same process starts with none.
///
/// \code
///   auto& player = lframe::LData::GetData<PlayerData>();   // the same object on every call
///   lframe::LData::Cache().PrefsData().SetBool("tutorialDone", true);
///   lframe::LData::Cleanup();   // game restart: every CleanUp in creation order, then prefs saved
/// \endcode
class LData : public LSingleton_Internal<LData> {
public:
    LData() = default;

    /// The record of type T, created and initialised on first request.
    template <class T>
    requires std::derived_from<T, LBase_Data> && std::default_initializable<T>
    static T& GetData() {
        auto& datas = Instance().mDatas;
        const std::type_index key(typeid(T));
        if (auto found = datas.GetValue(key)) return static_cast<T&>(*found);
        auto record = std::make_shared<T>();
        (void)record->Init();
        datas.Add(key, record);
        return *record;
    }

    /// Every record's CleanUp, in creation order, then the preferences save (pretty-printed;
    /// nothing is written when they were never loaded).
    static void Cleanup();

    /// Shortcuts to the framework's own records; made when LData is first used.
    [[nodiscard]] static LDataCache& Cache();

    /// Every record created so far, in creation order.
    LOrderDictionary<std::type_index, std::shared_ptr<LBase_Data>> mDatas{8};
};

}  // namespace lframe
