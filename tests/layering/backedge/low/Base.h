// Probe: the lower folder, reaching up to the higher one and to the root.
#pragma once
#include "engine/Root.h"
#include "engine/high/Thing.h"
