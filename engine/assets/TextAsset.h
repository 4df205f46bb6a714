// Text and raw-byte assets.
#pragma once

#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

/// The bytes of a text or data file as they are in the bundle (".txt", ".json", ".bytes", ".lua"
/// and every extension without a type of its own).
///
/// \code
///   auto table = bundle->loadAsset<engine::TextAsset>("data/Items");
///   auto items = engine::fromJsonText<ItemTable>(table->text());
/// \endcode
class TextAsset : public Asset {
public:
    /// An asset holding `bytes` under `name`.
    TextAsset(std::string name, std::string bytes)
        : Asset(std::move(name)), bytes_(std::move(bytes)) {}
    /// The file's bytes, unchanged: as text (nothing checks that they are UTF-8) or as data.
    /// @{
    [[nodiscard]] const std::string& text() const noexcept { return bytes_; }
    [[nodiscard]] std::string_view bytes() const noexcept { return bytes_; }
    /// @}

private:
    std::string bytes_;
};

}  // namespace engine
