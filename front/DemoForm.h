// DemoForm: the demo's notice form, a framework form opened by the lobby scene and closed by its
// close button.
#pragma once

#include <string>

#include "ui/LBase_Form.h"

namespace front {

/// A form of the demo (data names it "DemoForm", with the form base's fields and `title`). It
/// logs "Demo form {title} shown" and "Demo form {title} hidden" each time the form module or
/// its close button shows or hides it.
///
/// The demo's form ids map to assets of the ui bundle through `resPath` (kNotice is
/// "ui/Notice"); a scene logic opens one with the form module:
/// \code
///   auto& forms = lframe::LFrame::Form();
///   forms.ResIdToResPath = lframe::FrameFunc<int, std::string>(&front::DemoForm::resPath);
///   forms.ShowUI(front::DemoForm::kNotice);
/// \endcode
class DemoForm : public lframe::LBase_Form {
public:
    static constexpr int kNotice = 1;

    std::string title;

    /// The asset of a demo form id; empty for unknown ids.
    [[nodiscard]] static std::string resPath(int formId);

protected:
    void OnBehaviourActive(bool isActive) override;
};

}  // namespace front
