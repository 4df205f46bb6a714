// LAssetLoad_T: where the framework takes its assets from.
#pragma once

namespace lframe {

/// Stored in the settings file as its number.
enum class LAssetLoad_T : int {
    Develop = 0,  ///< the authoring environment's asset database, no bundles
    Bundle = 1,   ///< resource bundles built in the project
    Update = 2,  ///< resource bundles in the persistent data directory, kept current by the updater
};

}  // namespace lframe
