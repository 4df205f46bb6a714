// Probe: an engine header, reached from every layer.
#include "engine/frame/Clock.h"
