#include "engine/ui/Button.h"

namespace engine {

void Button::press() {
    if (isInteractable()) onClick.invoke();
}

}  // namespace engine
