// The engine's UI callback types: what controls' run-time listeners are.
#pragma once

#include <functional>

namespace engine {

/// A run-time listener of a control's event without an argument (a button's click).
using UIAction = std::function<void()>;
/// A run-time listener of a control's event with one argument (a slider's value).
template <class T>
using UIAction1 = std::function<void(T)>;

}  // namespace engine
