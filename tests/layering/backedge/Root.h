// Probe: the root may include any folder.
#pragma once
#include "engine/high/Thing.h"
