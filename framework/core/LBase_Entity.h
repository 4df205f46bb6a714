// LBase_Entity: the base of framework components that come from pooled assets.
#pragma once

#include <string>

#include "core/IPoolObject.h"
#include "core/LBehaviour.h"

namespace lframe {

/// A framework component that knows the asset it was made from (set by the asset loader when it
/// builds a pooled object).
///
/// \code
///   class Bullet : public lframe::LBase_Entity { ... };
///   bullet.SetAssetName("fx/Bullet");                  // LoadPoolObject does this
///   lframe::LFrame::ObjectPool().Recycle(&bullet);      // kept under Bullet and "fx/Bullet"
/// \endcode
class LBase_Entity : public LBehaviour, public IPoolObject {
public:
    [[nodiscard]] const std::string& AssetName() const override { return mAssetName; }
    void SetAssetName(const std::string& assetName) override { mAssetName = assetName; }
    /// Same as SetAssetName, for callers outside the pooling contract.
    void ForceSetAssetName(const std::string& assetName) { mAssetName = assetName; }

protected:
    LBase_Entity() = default;

private:
    std::string mAssetName;
};

}  // namespace lframe
