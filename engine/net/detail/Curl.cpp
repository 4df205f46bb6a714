/*
 * Fills a process-wide table of libcurl function pointers and records whether that worked. The
 * first load() opens the library, looks up each function, then runs libcurl's global
 * initialisation; a failure at any step leaves its reason for error() and ends the attempt. The
 * inline wrappers in the header call through table() without checking it, so load() must have
 * returned true before any of them is used.
 */
#include "engine/net/detail/Curl.h"

#include <mutex>

#include "engine/platform/detail/SharedLibrary.h"

namespace engine::detail {
namespace {

struct Loaded {
    bool ok = false;
    std::string error;
};

// The soname of the libcurl the engine is built against (Debian's libcurl4, OpenSSL flavour).
constexpr const char* kLibrary = "libcurl.so.4";

// Built on first use, so a call made during another file's static initialisation still finds it
// constructed.
Loaded& loaded() {
    static Loaded state;
    return state;
}

}  // namespace

Curl::Table& Curl::table() {
    // The braces null every pointer, so entries not yet looked up are null rather than garbage.
    static Table functions{};
    return functions;
}

bool Curl::load() {
    static std::once_flag once;
    // Concurrent first callers block here until the attempt ends. A failed attempt returns
    // normally and so counts as done: later calls give the same false without trying again.
    std::call_once(once, [] {
        Loaded& state = loaded();
        SharedLibrary library;
        if (!library.open(kLibrary)) {
            state.error = library.error();
            return;
        }
        Table& t = table();
        // The chain stops at the first name not found, so error() describes that one. If
        // curl_multi_wakeup were missing, the entries before it would be filled and those after it
        // still null, with ok false.
        if (!library.find("curl_global_init", t.globalInit) ||
            !library.find("curl_easy_init", t.easyInit) ||
            !library.find("curl_easy_cleanup", t.easyCleanup) ||
            !library.find("curl_easy_perform", t.easyPerform) ||
            !library.find("curl_easy_pause", t.easyPause) ||
            !library.find("curl_easy_strerror", t.easyStrerror) ||
            !library.find("curl_easy_setopt", t.easySetopt) ||
            !library.find("curl_easy_getinfo", t.easyGetinfo) ||
            !library.find("curl_slist_append", t.slistAppend) ||
            !library.find("curl_slist_free_all", t.slistFreeAll) ||
            !library.find("curl_multi_init", t.multiInit) ||
            !library.find("curl_multi_cleanup", t.multiCleanup) ||
            !library.find("curl_multi_add_handle", t.multiAddHandle) ||
            !library.find("curl_multi_remove_handle", t.multiRemoveHandle) ||
            !library.find("curl_multi_perform", t.multiPerform) ||
            !library.find("curl_multi_poll", t.multiPoll) ||
            !library.find("curl_multi_wakeup", t.multiWakeup) ||
            !library.find("curl_multi_info_read", t.multiInfoRead) ||
            !library.find("curl_multi_setopt", t.multiSetopt) ||
            !library.find("curl_share_init", t.shareInit) ||
            !library.find("curl_share_cleanup", t.shareCleanup) ||
            !library.find("curl_share_setopt", t.shareSetopt) || !library.find("curl_url", t.url) ||
            !library.find("curl_url_cleanup", t.urlCleanup) ||
            !library.find("curl_url_set", t.urlSet) || !library.find("curl_url_get", t.urlGet) ||
            !library.find("curl_url_strerror", t.urlStrerror) ||
            !library.find("curl_free", t.freeMemory)) {
            state.error = library.error();
            return;
        }
        // Must precede every other libcurl call; running inside call_once keeps two threads from
        // initialising at the same time.
        if (t.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            state.error = std::string(kLibrary) + " failed to start";
            return;
        }
        state.ok = true;
    });
    // Needs no lock: call_once orders the write of ok before this read, and nothing changes it
    // afterwards.
    return loaded().ok;
}

// Empty before load() has run and after it succeeds. The read takes no lock, so call it after
// load() has returned.
const std::string& Curl::error() {
    return loaded().error;
}

}  // namespace engine::detail
