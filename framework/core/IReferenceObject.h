// IReferenceObject: a record that can be reset for reuse by a reference pool.
#pragma once

namespace lframe {

/// A poolable record: `CleanUp` puts every field back to its starting value.
class IReferenceObject {
public:
    virtual ~IReferenceObject() = default;
    virtual void CleanUp() = 0;

protected:
    IReferenceObject() = default;
    IReferenceObject(const IReferenceObject&) = default;
    IReferenceObject& operator=(const IReferenceObject&) = default;
};

}  // namespace lframe
