// Probe: the higher folder, on the lower one as the order allows.
#pragma once
#include "engine/low/Base.h"
