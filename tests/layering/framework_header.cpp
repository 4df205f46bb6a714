// Probe: a framework header, and an engine header below it.
#include "time/STimeInfo.h"
#include "engine/frame/Clock.h"
