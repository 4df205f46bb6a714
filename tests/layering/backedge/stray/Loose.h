// Probe: a folder the table does not place.
#pragma once
#include "engine/low/Base.h"
