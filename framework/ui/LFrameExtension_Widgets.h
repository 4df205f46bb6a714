// LFrameExtension helpers that put the framework's button helper and word templates on UI
// controls: safe clicks, press-and-hold, and labels by word id.
#pragma once

#include <span>
#include <string>

#include "core/FrameAction.h"
#include "engine/object/Ref.h"
#include "engine/ui/UIAction.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace lframe {
class LButtonActionHelper;
}

namespace lframe::LFrameExtension {

// As every LFrameExtension helper: an absent or destroyed target is not an error; the helper
// then does nothing and returns nothing.

/// Makes `handler` the button's only run-time click handler and locks the button for
/// `waitSecond` seconds after each click: the LButtonActionHelper on the button's object (added
/// when missing) gets the button and the wait, and its OnButtonClick runs as a second handler.
/// Returns the helper.
///
/// \code
///   lframe::LFrameExtension::SetButtonClickSafe(buy, [this] { Buy(); }, 0.5f);  // no double buy
/// \endcode
LButtonActionHelper* SetButtonClickSafe(const engine::Ref<engine::Button>& button,
                                        engine::UIAction handler, float waitSecond);

/// Press-and-hold on the button: the LButtonActionHelper on its object (added when missing) gets
/// the button, `holdAction` and both times (see LButtonActionHelper). Returns the helper.
///
/// \code
///   lframe::LFrameExtension::SetButtonOnHold(plus, [this](bool held) { if (held) Add(1); },
///                                            0.5f, 0.1f);
/// \endcode
LButtonActionHelper* SetButtonOnHold(const engine::Ref<engine::Button>& button,
                                     FrameAction<bool> holdAction, float waitSecondHold,
                                     float waitSecondHoldInterval);

/// The label shows word `wordId` formatted with `args` (LWordParse::Parse by id).
void DoSetWordId(const engine::Ref<engine::Text>& label, int wordId,
                 std::span<const std::string> args = {});

}  // namespace lframe::LFrameExtension
