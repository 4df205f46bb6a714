/*
 * Turns a phase into its name as a view of a string literal, so the result stays valid for the
 * whole program and nothing is allocated.
 */
#include "engine/frame/FramePhase.h"

namespace engine {

std::string_view toString(FramePhase phase) noexcept {
    switch (phase) {
        case FramePhase::None: return "None";
        case FramePhase::Clock: return "Clock";
        case FramePhase::Input: return "Input";
        case FramePhase::Completions: return "Completions";
        case FramePhase::Start: return "Start";
        case FramePhase::Update: return "Update";
        case FramePhase::Tasks: return "Tasks";
        case FramePhase::DelayedCalls: return "DelayedCalls";
        case FramePhase::LateUpdate: return "LateUpdate";
        case FramePhase::Render: return "Render";
        case FramePhase::EndOfFrame: return "EndOfFrame";
    }
    // Reached only when a number outside 0 to 10, such as 11, was cast to FramePhase.
    return "None";
}

}  // namespace engine
