// Internal: libcurl, loaded the first time a transfer needs it. Programs that make no request
// (the authoring commands that digest, scramble or pack) never map it and the thirty libraries
// it brings along, which would otherwise dominate their start-up.
#pragma once

#include <string>

#include <curl/curl.h>

namespace engine::detail {

/// The libcurl functions the engine calls. load() finds them in the system's libcurl.so.4 once;
/// every other member may be called only when load() answered true.
class Curl {
public:
    /// Thread-safe; the library stays loaded for the life of the process. False (with error())
    /// when the system has no usable libcurl.
    static bool load();
    [[nodiscard]] static const std::string& error();

    static CURL* easyInit() { return table().easyInit(); }
    static void easyCleanup(CURL* h) { table().easyCleanup(h); }
    static void easyReset(CURL* h) { table().easyReset(h); }
    static CURLcode easyPerform(CURL* h) { return table().easyPerform(h); }
    static const char* easyStrerror(CURLcode code) { return table().easyStrerror(code); }
    template <class Value>
    static CURLcode setopt(CURL* h, CURLoption option, Value value) {
        return table().easySetopt(h, option, value);
    }
    template <class Out>
    static CURLcode getinfo(CURL* h, CURLINFO info, Out* out) {
        return table().easyGetinfo(h, info, out);
    }

private:
    struct Table {
        CURLcode (*globalInit)(long);
        CURL* (*easyInit)();
        void (*easyCleanup)(CURL*);
        void (*easyReset)(CURL*);
        CURLcode (*easyPerform)(CURL*);
        const char* (*easyStrerror)(CURLcode);
        CURLcode (*easySetopt)(CURL*, CURLoption, ...);
        CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
    };
    static Table& table();
};

}  // namespace engine::detail
