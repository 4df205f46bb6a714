/*
 * Links the form id to its asset path and logs visibility changes; an id other than kNotice gets
 * an empty path.
 */
#include "front/DemoForm.h"

#include "engine/assets/ComponentRegistration.h"
#include "engine/log/Log.h"

namespace front {

ENGINE_COMPONENT(DemoForm) {
    type.base<lframe::LBase_Form>().field("title", &DemoForm::title);
}

std::string DemoForm::resPath(int formId) {
    return formId == kNotice ? "ui/Notice" : "";
}

void DemoForm::OnBehaviourActive(bool isActive) {
    engine::Log::info("Demo form {0} {1}", title, isActive ? "shown" : "hidden");
}

}  // namespace front
