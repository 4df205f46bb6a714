// The sprites a control's target image shows in each of its states.
#pragma once

#include "engine/assets/Sprite.h"
#include "engine/object/Ref.h"

namespace engine {

/// A control's sprite swap (Selectable::transition SpriteSwap): the target Image shows the
/// sprite of the control's state in place of its own (Image::setOverrideSprite); the normal state,
/// or a state without a sprite here, shows the image's own sprite.
///
/// \code
///   engine::SpriteState sprites;
///   sprites.pressedSprite = buttonDown;
///   button.setSpriteState(sprites);
///   button.setTransition(engine::Transition::SpriteSwap);
/// \endcode
struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;

    friend bool operator==(const SpriteState&, const SpriteState&) = default;
};

}  // namespace engine
