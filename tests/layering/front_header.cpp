// Probe: a front header, reached from the front only.
#include "front/GameStart.h"
#include "time/STimeInfo.h"
