#include "engine/net/detail/Curl.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::detail {
namespace {

struct Loaded {
    bool ok = false;
    std::string error;
};

// The soname of the libcurl the engine is built against (Debian's libcurl4, OpenSSL flavour).
constexpr const char* kLibrary = "libcurl.so.4";

template <class F>
bool find(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(::dlsym(library, name));
    if (out == nullptr) error = std::string(kLibrary) + " has no " + name;
    return out != nullptr;
}

Loaded& loaded() {
    static Loaded state;
    return state;
}

}  // namespace

Curl::Table& Curl::table() {
    static Table functions{};
    return functions;
}

bool Curl::load() {
    static std::once_flag once;
    std::call_once(once, [] {
        Loaded& state = loaded();
        void* library = ::dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = ::dlerror();
            state.error = std::string("cannot load ") + kLibrary + ": " + (why ? why : "not found");
            return;
        }
        Table& t = table();
        if (!find(library, "curl_global_init", t.globalInit, state.error) ||
            !find(library, "curl_easy_init", t.easyInit, state.error) ||
            !find(library, "curl_easy_cleanup", t.easyCleanup, state.error) ||
            !find(library, "curl_easy_reset", t.easyReset, state.error) ||
            !find(library, "curl_easy_perform", t.easyPerform, state.error) ||
            !find(library, "curl_easy_strerror", t.easyStrerror, state.error) ||
            !find(library, "curl_easy_setopt", t.easySetopt, state.error) ||
            !find(library, "curl_easy_getinfo", t.easyGetinfo, state.error))
            return;
        if (t.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            state.error = std::string(kLibrary) + " failed to start";
            return;
        }
        state.ok = true;
    });
    return loaded().ok;
}

const std::string& Curl::error() {
    return loaded().error;
}

}  // namespace engine::detail
