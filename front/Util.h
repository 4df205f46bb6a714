// The app's shared record: which edition this is and what depends on it.
#pragma once

#include <string>

namespace front {

/// One shared instance holding the edition flag. The flag is fixed when the program is built
/// (see front/Edition.h): true in the thistle edition, false in the emberfolk edition.
///
/// \code
///   if (front::Util::Instance().IsThistlesPackage) showThistleArt();
///   front::SendMail::StartSend(front::Util::Instance().GetEmailTitle(), typedText);
/// \endcode
class Util {
public:
    /// The shared instance, made on first use.
    [[nodiscard]] static const Util& Instance();

    const bool IsThistlesPackage;

    /// The fan page address of this edition, from the settings; empty when none is configured.
    [[nodiscard]] const std::string& GetFansUrl() const;
    /// "wrenplay_thistlefolk" in the thistle edition, "wrenplay_emberfolk" in the emberfolk one.
    [[nodiscard]] std::string GetEmailTitle() const;

private:
    Util();
};

}  // namespace front
