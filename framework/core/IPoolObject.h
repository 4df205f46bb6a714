// IPoolObject: what the object pool and the asset requests need of a pooled component.
#pragma once

#include <string>

namespace lframe {

/// A component built from a pooled asset: it remembers the asset it was cloned from, so that it
/// can be recycled under that name.
class IPoolObject {
public:
    virtual ~IPoolObject() = default;

    [[nodiscard]] virtual const std::string& AssetName() const = 0;
    virtual void SetAssetName(const std::string& assetName) = 0;

protected:
    IPoolObject() = default;
    IPoolObject(const IPoolObject&) = default;
    IPoolObject& operator=(const IPoolObject&) = default;
};

}  // namespace lframe
