// Where a host finds its data when no option names it.
#pragma once

#include <filesystem>

namespace thistle {

/// The data folder the host reads by default (packaged data, and the app data folder): for a
/// host in its build tree, the repository's data/; for an installed host, share/lframe/data of
/// the prefix it is installed in (<prefix>/bin/thistle reads <prefix>/share/lframe/data). An
/// installed host never reads the source tree it was built from, whether or not that still
/// exists.
[[nodiscard]] std::filesystem::path defaultDataDirectory();

}  // namespace thistle
