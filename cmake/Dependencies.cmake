# Every dependency is a Debian package installed by scripts/setup; nothing is fetched here.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(CURL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
# libzip's CMake package wants its command-line tools installed too; pkg-config does not.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
# Whole-buffer inflate and a fast CRC-32 for the entries bundles read.
pkg_check_modules(LIBDEFLATE REQUIRED IMPORTED_TARGET libdeflate)
find_package(CLI11 REQUIRED)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)
# stb_image decodes PNG and JPEG sprites; Debian ships it compiled, as libstb.
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# glTF models: tinygltf's one header, compiled into a single source of ours (Debian also
# ships it as a shared library, which we do not link).
find_path(TINYGLTF_INCLUDE_DIR tiny_gltf.h REQUIRED)
# Audio files (WAV, OGG, FLAC, MP3) and the mix written to WAV.
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
# Video probing and decoding.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
find_package(Iconv)
# Text: FreeType rasterises glyphs, HarfBuzz shapes them (both through pkg-config, like libzip).
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
# The window host: the window, its GL context, the sound device and input events.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# OpenGL 3.3 core and EGL through libepoxy, which opens the GL libraries on the first GL call.
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
if(LFRAME_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(LFRAME_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
