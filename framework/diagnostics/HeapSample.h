// HeapSample: the process allocator's own figures for the heap in use and the heap reserved.
#pragma once

#include <cstddef>

namespace lframe {

/// One reading of the process heap, in bytes.
struct HeapSample {
    /// Bytes handed out to the program and not yet freed, large mapped blocks included.
    std::size_t usedBytes = 0;
    /// Bytes the allocator holds from the system: its arenas plus the large mapped blocks.
    std::size_t reservedBytes = 0;

    /// Reads the C library allocator's statistics (all arenas). Cheap enough for every frame,
    /// but it takes the allocator's locks. A process whose allocator is replaced (a sanitizer,
    /// another malloc) reports only what still goes through the C library's.
    [[nodiscard]] static HeapSample Take() noexcept;
};

}  // namespace lframe
