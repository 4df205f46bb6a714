// tinygltf's implementation, compiled in this one source.
// Its writers use file streams even when its own file access is compiled out.
#include <fstream>

#define TINYGLTF_IMPLEMENTATION
#include "engine/model/detail/TinyGltf.h"
