/*
 * Saves a variable's state, changes it, and restores it through one helper, for which a null value
 * means removal.
 */
#include "support/ScopedEnv.h"

#include <cstdlib>
#include <ctime>

namespace lframe::test {
namespace {

void apply(const std::string& name, const char* value) {
    if (value != nullptr) {
        ::setenv(name.c_str(), value, 1);
    } else {
        ::unsetenv(name.c_str());
    }
    if (name == "TZ") ::tzset();
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    // Copied into a string before apply(), since setenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    apply(name_, value);
}

ScopedEnv::~ScopedEnv() {
    apply(name_, previous_ ? previous_->c_str() : nullptr);
}

}  // namespace lframe::test
