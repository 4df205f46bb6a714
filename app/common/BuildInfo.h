// What a program of this build says about itself: --version of the hosts and of lframe.
#pragma once

#include <string>
#include <string_view>

namespace app {

/// The project's version from CMake ("0.1.0").
[[nodiscard]] std::string_view projectVersion() noexcept;
/// The git commit the build was made from, "-dirty" after it when the checkout had changes;
/// empty when the sources were not a git checkout.
[[nodiscard]] std::string_view buildCommit() noexcept;
/// The main libraries and the versions the build found: "SDL2 2.26.5, OpenSSL 3.0.19, ...".
[[nodiscard]] std::string_view libraryVersions() noexcept;

/// The text of --version, two lines:
///   thistle 0.1.0 (commit 723a87d1e2f3), edition thistle
///   built with SDL2 2.26.5, OpenSSL 3.0.19, ...
/// `edition` is the program's edition, or a word on why it has none.
[[nodiscard]] std::string versionText(std::string_view program, std::string_view edition);

}  // namespace app
