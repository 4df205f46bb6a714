// The FTP password, preferring the environment over the settings file.
#include "settings/VerSionSetting.h"

#include <cstdlib>

namespace lframe {

std::string VerSionSetting::GetFTPPassword() const {
    const char* fromEnvironment = std::getenv(kFTPPasswordVariable);
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? std::string(fromEnvironment)
                                                                  : FTPPassword;
}

}  // namespace lframe
