// LRandomImage: shows one sprite of a list on its object's image, at random, by index or by name.
#pragma once

#include <string_view>
#include <vector>

#include "core/LBehaviour.h"
#include "engine/object/Ref.h"
#include "ui/ImageSet.h"

namespace engine {
class Image;
}

namespace lframe {

/// Picks the sprite of the image on its own object from `mImages`. With `RandomSelect` a random
/// entry is shown before the first frame. Every ShowSprite does nothing while the object has no
/// image or the list is empty, and an index out of range or a name that no entry has changes
/// nothing.
///
/// \code
///   auto& gem = *icon->addComponent<lframe::LRandomImage>();   // beside its Image
///   gem.mImages = {{red, "red"}, {blue, "blue"}};
///   gem.ShowSprite("blue");
///   gem.ShowSprite();            // any of the two, each as likely
/// \endcode
class LRandomImage : public LBehaviour {
public:
    bool RandomSelect = false;
    /// The image of its own object, looked up on first use (and again while missing).
    engine::Ref<engine::Image> mImage;
    std::vector<ImageSet> mImages;

    /// The object has an image and the list is not empty.
    [[nodiscard]] bool IsValid();
    /// An entry chosen uniformly from all.
    void ShowSprite();
    /// Entry `index`, when 0 <= index < the number of entries.
    void ShowSprite(int index);
    /// The first entry whose spriteName is exactly `addressSpriteName`.
    void ShowSprite(std::string_view addressSpriteName);

protected:
    void OnLogicStart() override;

private:
    void Show(const ImageSet& entry);
};

}  // namespace lframe
