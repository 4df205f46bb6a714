/*
 * Wraps dlopen and dlsym and keeps the message of the latest failure; open() must succeed before a
 * lookup can.
 */
#include "engine/platform/detail/SharedLibrary.h"

#include <dlfcn.h>

namespace engine::detail {

bool SharedLibrary::open(const std::string& soname) {
    soname_ = soname;
    handle_ = ::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        // Reading dlerror() clears it, so its result is kept.
        const char* why = ::dlerror();
        error_ = "cannot load " + soname + ": " + (why != nullptr ? why : "not found");
        return false;
    }
    return true;
}

void* SharedLibrary::symbol(const char* name) {
    // glibc takes a null handle as RTLD_DEFAULT and would search the whole process.
    void* found = handle_ != nullptr ? ::dlsym(handle_, name) : nullptr;
    if (found == nullptr) error_ = soname_ + " has no " + name;
    return found;
}

}  // namespace engine::detail
