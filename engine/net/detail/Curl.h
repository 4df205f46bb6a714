// Internal: libcurl, loaded the first time a transfer needs it. Programs that make no request
// (the authoring commands that digest, scramble or pack) never map it and the thirty libraries
// it brings along, which would otherwise dominate their start-up. Every libcurl call of the
// engine and of the front (web requests, file downloads, FTP, the analytics post, the
// registration mail) goes through this table, so that none of them links libcurl.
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
    static CURLcode easyPerform(CURL* h) { return table().easyPerform(h); }
    static CURLcode easyPause(CURL* h, int bitmask) { return table().easyPause(h, bitmask); }
    static const char* easyStrerror(CURLcode code) { return table().easyStrerror(code); }
    template <class Value>
    static CURLcode setopt(CURL* h, CURLoption option, Value value) {
        return table().easySetopt(h, option, value);
    }
    template <class Out>
    static CURLcode getinfo(CURL* h, CURLINFO info, Out* out) {
        return table().easyGetinfo(h, info, out);
    }

    static curl_slist* slistAppend(curl_slist* list, const char* text) {
        return table().slistAppend(list, text);
    }
    static void slistFreeAll(curl_slist* list) { table().slistFreeAll(list); }

    static CURLM* multiInit() { return table().multiInit(); }
    static CURLMcode multiCleanup(CURLM* m) { return table().multiCleanup(m); }
    static CURLMcode multiAddHandle(CURLM* m, CURL* h) { return table().multiAddHandle(m, h); }
    static CURLMcode multiRemoveHandle(CURLM* m, CURL* h) {
        return table().multiRemoveHandle(m, h);
    }
    static CURLMcode multiPerform(CURLM* m, int* running) {
        return table().multiPerform(m, running);
    }
    static CURLMcode multiPoll(CURLM* m, int timeoutMs) {
        return table().multiPoll(m, nullptr, 0, timeoutMs, nullptr);
    }
    static CURLMcode multiWakeup(CURLM* m) { return table().multiWakeup(m); }
    static CURLMsg* multiInfoRead(CURLM* m, int* left) { return table().multiInfoRead(m, left); }
    template <class Value>
    static CURLMcode multiSetopt(CURLM* m, CURLMoption option, Value value) {
        return table().multiSetopt(m, option, value);
    }

    static CURLSH* shareInit() { return table().shareInit(); }
    static CURLSHcode shareCleanup(CURLSH* s) { return table().shareCleanup(s); }
    template <class Value>
    static CURLSHcode shareSetopt(CURLSH* s, CURLSHoption option, Value value) {
        return table().shareSetopt(s, option, value);
    }

    static CURLU* url() { return table().url(); }
    static void urlCleanup(CURLU* u) { table().urlCleanup(u); }
    static CURLUcode urlSet(CURLU* u, CURLUPart part, const char* text, unsigned flags) {
        return table().urlSet(u, part, text, flags);
    }
    static CURLUcode urlGet(CURLU* u, CURLUPart part, char** text, unsigned flags) {
        return table().urlGet(u, part, text, flags);
    }
    static const char* urlStrerror(CURLUcode code) { return table().urlStrerror(code); }
    /// Frees what libcurl handed out (the text of urlGet).
    static void freeMemory(void* memory) { table().freeMemory(memory); }

private:
    struct Table {
        CURLcode (*globalInit)(long);
        CURL* (*easyInit)();
        void (*easyCleanup)(CURL*);
        CURLcode (*easyPerform)(CURL*);
        CURLcode (*easyPause)(CURL*, int);
        const char* (*easyStrerror)(CURLcode);
        CURLcode (*easySetopt)(CURL*, CURLoption, ...);
        CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...);
        curl_slist* (*slistAppend)(curl_slist*, const char*);
        void (*slistFreeAll)(curl_slist*);
        CURLM* (*multiInit)();
        CURLMcode (*multiCleanup)(CURLM*);
        CURLMcode (*multiAddHandle)(CURLM*, CURL*);
        CURLMcode (*multiRemoveHandle)(CURLM*, CURL*);
        CURLMcode (*multiPerform)(CURLM*, int*);
        CURLMcode (*multiPoll)(CURLM*, curl_waitfd*, unsigned, int, int*);
        CURLMcode (*multiWakeup)(CURLM*);
        CURLMsg* (*multiInfoRead)(CURLM*, int*);
        CURLMcode (*multiSetopt)(CURLM*, CURLMoption, ...);
        CURLSH* (*shareInit)();
        CURLSHcode (*shareCleanup)(CURLSH*);
        CURLSHcode (*shareSetopt)(CURLSH*, CURLSHoption, ...);
        CURLU* (*url)();
        void (*urlCleanup)(CURLU*);
        CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned);
        CURLUcode (*urlGet)(CURLU*, CURLUPart, char**, unsigned);
        const char* (*urlStrerror)(CURLUcode);
        void (*freeMemory)(void*);
    };
    static Table& table();
};

/// Frees a libcurl list (headers, recipients, commands) held in a unique_ptr.
struct CurlListDeleter {
    void operator()(curl_slist* list) const noexcept { Curl::slistFreeAll(list); }
};

}  // namespace engine::detail
