// A hook for the kill tests of the update's last stage, the one that moves files into place and
// records the version: a test stops the app after any single step of it.
#pragma once

namespace lframe::detail {

/// For tests only. Every step that moves an update into place or records it calls this once,
/// after the step. When the environment variable LFRAME_TEST_UPDATE_KILL_AFTER holds a number
/// N, the Nth call kills the process with SIGKILL, as a crash or a power cut at that point
/// would; otherwise the call only counts.
void UpdateStepDone();

}  // namespace lframe::detail
