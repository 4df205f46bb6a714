// Probe: a framework header, and an engine header below it.
#include "engine/frame/Clock.h"
#include "time/STimeInfo.h"
