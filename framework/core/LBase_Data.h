// LBase_Data: the base of data records, game state kept outside scene objects, each with its own
// change subscribers.
#pragma once

#include <map>

#include "core/FrameCallback.h"

namespace lframe {

/// A data record. LData creates each record type once and keeps it for the life of the app;
/// components follow a record through its change events (LFrameExtension::SetChangeEvent,
/// CallChangeEvent, LBehaviour::RegisterEvent).
///
/// \code
///   class PlayerData : public lframe::LBase_Data {
///   public:
///       int coins = 0;
///       void CleanUp() override { coins = 0; }
///   };
/// \endcode
class LBase_Data {
public:
    virtual ~LBase_Data();
    LBase_Data(const LBase_Data&) = delete;
    LBase_Data& operator=(const LBase_Data&) = delete;

    /// Called once, right after the registry creates the record. Default: true.
    virtual bool Init();
    /// Resets the record's state on a game restart; the record stays registered. Default: nothing.
    virtual void CleanUp();
    /// A hook for scene changes; the framework itself never calls it. Default: true.
    virtual bool CleanupOnSceneChanged();

    /// Change subscribers by event id (each a FrameAction<T&> with T the record's own type),
    /// visited in ascending id order by a broadcast. Framework-internal: go through
    /// SetChangeEvent / CallChangeEvent.
    std::map<int, FrameCallback> OnDataChange;

protected:
    LBase_Data() = default;
};

}  // namespace lframe
