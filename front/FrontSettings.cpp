/*
 * Keeps one settings object for the whole program, created on first use and replaced whole by
 * configure().
 */
#include "front/FrontSettings.h"

namespace front {
namespace {

FrontSettings& stored() {
    static FrontSettings settings;
    return settings;
}

}  // namespace

void FrontSettings::configure(FrontSettings settings) {
    stored() = std::move(settings);
}
const FrontSettings& FrontSettings::current() {
    return stored();
}

}  // namespace front
