// Internal: a system library opened when it is first needed rather than when the program starts.
// Linking a library makes every program that contains the code pay for loading it (and for what
// it brings along) at start-up, whether it runs that code or not; the engine's transfers, video
// decoding and sound files open theirs on first use through this.
#pragma once

#include <string>

namespace engine::detail {

/// One library opened with dlopen (RTLD_NOW | RTLD_LOCAL) and never closed: what is found in it
/// stays valid for the life of the process. Not thread-safe: the loaders that use it open it
/// once, under std::call_once.
class SharedLibrary {
public:
    /// Opens the library by its soname ("libcurl.so.4"); false, with error(), when the system has
    /// none that loads.
    bool open(const std::string& soname);
    /// Looks `name` up into `function`; false, with error(), when the library lacks it.
    template <class Function>
    bool find(const char* name, Function& function) {
        function = reinterpret_cast<Function>(symbol(name));
        return function != nullptr;
    }
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string soname_;
    std::string error_;
};

}  // namespace engine::detail
