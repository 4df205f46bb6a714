// EBundleLoadState: where a bundle object is in its loading.
#pragma once

namespace lframe {

/// The states of an LBundleObject, in the order it passes through them.
enum class EBundleLoadState : int {
    Bundle_None = 0,            ///< not in use (after clean-up)
    Bundle_Wait = 1,            ///< named; loading not started
    Bundle_Loading_Depend = 2,  ///< dependencies started; waiting until each is done
    Bundle_Loading = 3,         ///< its own file is being opened
    Bundle_Done = 4,            ///< loaded
    Bundle_Error = 5,           ///< the file opened without a bundle (or was never opened)
};

}  // namespace lframe
