/*
 * Encodes an RGBA picture as PNG straight into a file: the encoder hands its bytes to
 * appendToFile(), which leaves a failed write to the stream's error flag, checked once at the end.
 */
#include "engine/host/PngFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include <stb_image_write.h>

#include "engine/text/RgbaImage.h"

namespace engine {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};

extern "C" void appendToFile(void* context, void* data, int size) {
    auto* file = static_cast<std::FILE*>(context);
    std::fwrite(data, 1, static_cast<std::size_t>(size), file);
}

}  // namespace

bool writePng(const RgbaImage& image, const std::filesystem::path& path, std::string& error) {
    if (image.width() <= 0 || image.height() <= 0) {
        error = "the picture is empty";
        return false;
    }
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        error = "cannot open " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    if (stbi_write_png_to_func(appendToFile, file.get(), image.width(), image.height(), 4,
                               image.data(), image.width() * 4) == 0) {
        error = "cannot encode the picture";
        return false;
    }
    // release() gives up ownership so that the file is closed once, here, where a failure to flush
    // buffered bytes can still be reported. After a write error the deleter closes it instead.
    if (std::ferror(file.get()) != 0 || std::fclose(file.release()) != 0) {
        error = "cannot write " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
