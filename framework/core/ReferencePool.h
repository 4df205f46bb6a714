// ReferencePool: a per-type stack of free records, with counters to spot records never given back.
#pragma once

#include <memory>
#include <stack>
#include <string>
#include <vector>

#include "core/TypeName.h"

namespace lframe {

namespace detail {
// Logs the counters: as info when every record handed out came back, as a warning otherwise.
void ReportReferencePool(const std::string& typeName, int newCount, int popCount, int pushCount);
void ReportAlreadyReleased();
}  // namespace detail

/// Free records of type T, the most recently released on top. Records are shared handles: one a
/// user never releases is freed with its last handle and simply not reused. Main thread only.
///
/// Most code uses a pool through `LReferenceObject<T>::Get()` and `Release()`.
template <class T>
class ReferencePool {
public:
    /// A free record as its release left it, or a new one when none is free.
    [[nodiscard]] std::shared_ptr<T> Get() {
        ++popCount;
        if (!m_Stack.empty()) {
            std::shared_ptr<T> element = std::move(m_Stack.top());
            m_Stack.pop();
            return element;
        }
        ++newCount;
        return std::make_shared<T>();
    }

    /// Takes `element` back. Releasing the record that is already on top is refused with an
    /// error; an earlier record released twice is not detected and would be handed out twice.
    /// A null element is ignored.
    void Release(std::shared_ptr<T> element) {
        if (element == nullptr) return;
        if (!m_Stack.empty() && m_Stack.top() == element) {
            detail::ReportAlreadyReleased();
            return;
        }
        ++pushCount;
        m_Stack.push(std::move(element));
    }

    /// Logs "<type> new = n, pop = n, push = n": info when pop equals push, a warning otherwise.
    void InspectPool() const {
        detail::ReportReferencePool(SimpleTypeName<T>(), newCount, popCount, pushCount);
    }

    /// Number of free records.
    [[nodiscard]] int FreeCount() const noexcept { return static_cast<int>(m_Stack.size()); }

    int newCount = 0;   // records created because the stack was empty
    int popCount = 0;   // records handed out
    int pushCount = 0;  // records given back

private:
    std::stack<std::shared_ptr<T>, std::vector<std::shared_ptr<T>>> m_Stack;
};

}  // namespace lframe
