// EUI_Conflict: what showing a form closes.
#pragma once

namespace lframe {

/// A form's conflict rule, applied each time the form module shows it (LForm::SetUIActive):
/// - `Custom`: only the related form the caller names is closed;
/// - `Group`: every other form on the same sort index (group canvas) is closed, held ones too;
/// - `All`: every other form is closed, except forms whose layer is held.
/// The numbers are stored in form templates.
enum class EUI_Conflict : int { Custom = 0, Group = 1, All = 2 };

}  // namespace lframe
