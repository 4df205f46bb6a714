#include "engine/host/detail/QuietAlsa.h"

#include <dlfcn.h>

namespace {

// snd_lib_error_handler_t: file, line, function, error number, printf format and its values.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetHandler = int (*)(AlsaErrorHandler);

extern "C" void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

namespace engine::detail {

void silenceAlsaMessages() noexcept {
    static const bool done = [] {
        // Kept open for good: the handler must stay set for every later open of the device.
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (alsa == nullptr) return false;
        auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler"));
        return set != nullptr && set(&ignoreAlsaMessage) == 0;
    }();
    static_cast<void>(done);
}

}  // namespace engine::detail
