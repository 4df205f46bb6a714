// LEvent: lookups that need no template.
#include "core/LEvent.h"

namespace lframe {

FrameCallback LEvent::GetEvent(int _eventType) const {
    const auto found = eventTable.find(_eventType);
    return found == eventTable.end() ? FrameCallback() : found->second;
}

}  // namespace lframe
