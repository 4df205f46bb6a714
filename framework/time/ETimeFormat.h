// ETimeFormat: how the owner of a timer component means its seconds to be shown.
#pragma once

namespace lframe {

enum class ETimeFormat {
    Simple = 0,
    Custom_1 = 1,
    Second = 2,
};

}  // namespace lframe
