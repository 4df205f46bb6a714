/*
 * Reads the built edition once, in the constructor, and derives both the fan page address and the
 * mail subject from that flag, so the two agree on the edition.
 */
#include "front/Util.h"

#include "front/Edition.h"
#include "front/FrontSettings.h"

namespace front {

Util::Util() : IsThistlesPackage(builtEdition() == Edition::Thistle) {}

const Util& Util::Instance() {
    static const Util instance;
    return instance;
}

const std::string& Util::GetFansUrl() const {
    const auto& settings = FrontSettings::current();
    return IsThistlesPackage ? settings.fansUrlThistle : settings.fansUrlEmberfolk;
}

std::string Util::GetEmailTitle() const {
    return IsThistlesPackage ? "wrenplay_thistlefolk" : "wrenplay_emberfolk";
}

}  // namespace front
