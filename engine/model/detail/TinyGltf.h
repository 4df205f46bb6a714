// Internal: tinygltf as the engine uses it. The engine decodes images itself (Texture) and gives
// tinygltf the files a model names through callbacks, so tinygltf's own image decoding and file
// access are compiled out. Every source including tinygltf includes it through this header, so
// that all see the same declarations.
#pragma once

#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>
