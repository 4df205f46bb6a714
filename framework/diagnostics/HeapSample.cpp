// Heap figures from glibc's mallinfo2.
#include "diagnostics/HeapSample.h"

#include <malloc.h>

namespace lframe {

HeapSample HeapSample::Take() noexcept {
    const struct mallinfo2 info = ::mallinfo2();
    // uordblks counts only the arena chunks in use; blocks above the mmap threshold are in
    // hblkhd, and they are in use for as long as they are mapped.
    return {info.uordblks + info.hblkhd, info.arena + info.hblkhd};
}

}  // namespace lframe
