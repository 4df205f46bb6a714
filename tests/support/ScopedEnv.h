// Setting an environment variable for the length of a scope.
#pragma once

#include <optional>
#include <string>

namespace lframe::test {

/// Sets (or, with nullptr, removes) an environment variable and puts back its previous state —
/// its old value, or its absence — when the scope ends. A change of TZ also re-reads the time
/// zone, so local-time functions see it at once.
///
/// \code
///   const ScopedEnv zone("TZ", "JST-9");
///   const ScopedEnv noProxy("http_proxy", nullptr);
/// \endcode
class ScopedEnv {
public:
    ScopedEnv(std::string name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}  // namespace lframe::test
