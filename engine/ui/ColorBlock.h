// The colours a control's target graphic is tinted with in each of its states.
#pragma once

#include "engine/math/Color.h"

namespace engine {

/// A control's colour tint (Selectable::transition ColorTint): the target graphic's tint fades to
/// the colour of the control's state, times `colorMultiplier`, in `fadeDuration` seconds of
/// unscaled time. The defaults are the usual engines': white, a light grey when highlighted or
/// selected, a darker grey when pressed, and the darker grey at half alpha when disabled.
///
/// \code
///   engine::ColorBlock colors;
///   colors.pressedColor = {1, 0.8f, 0.2f, 1};
///   colors.fadeDuration = 0.05f;
///   button.setColors(colors);
/// \endcode
struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color pressedColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    Color selectedColor{245.0f / 255.0f, 245.0f / 255.0f, 245.0f / 255.0f, 1.0f};
    Color disabledColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 128.0f / 255.0f};
    /// Multiplies the state's colour, 1..5.
    float colorMultiplier = 1.0f;
    /// Seconds of unscaled time a change of state fades over; 0 changes at once.
    float fadeDuration = 0.1f;

    friend bool operator==(const ColorBlock&, const ColorBlock&) = default;
};

}  // namespace engine
