// LReferenceObject: the base of small records recycled through a pool of their own type.
#pragma once

#include <memory>

#include "core/FrameLife.h"
#include "core/IReferenceObject.h"
#include "core/ReferencePool.h"

namespace lframe {

/// Base of a pooled record type T (`class SAudioInfo : public LReferenceObject<SAudioInfo>`).
/// T resets its fields in CleanUp and has a parameterless constructor. Records are shared
/// handles taken from `Get()`; `Release()` resets the record and returns it to the pool, after
/// which the releasing user should drop its handle.
///
/// \code
///   struct SHit : lframe::LReferenceObject<SHit> {
///       int damage = 0;
///       void CleanUp() override { damage = 0; }
///   };
///   std::shared_ptr<SHit> hit = SHit::Get();
///   hit->damage = 12;
///   hit->Release();  // damage back to 0, ready for the next Get
/// \endcode
template <class T>
class LReferenceObject : public IReferenceObject, public std::enable_shared_from_this<T> {
public:
    /// The pool of free records of this type; it starts empty in each framework life
    /// (core/FrameLife.h), with its counters at 0.
    static inline ReferencePool<T> s_Rebuilders;

    /// A record from the type's pool (reset by its last release, or new).
    [[nodiscard]] static std::shared_ptr<T> Get() {
        (void)kLastsOneLife;
        return s_Rebuilders.Get();
    }

    /// Logs the pool's counters (see ReferencePool::InspectPool).
    static void InspectPool() {
        (void)kLastsOneLife;
        s_Rebuilders.InspectPool();
    }

    /// Resets this record (CleanUp, then CleanUpCustom), marks it valid and gives it back to the
    /// pool. The resets run even when the pool refuses it as already released. The record must
    /// be owned by a shared_ptr (as every record from Get is).
    void Release() {
        CleanUp();
        CleanUpCustom();
        IsValid = true;
        (void)kLastsOneLife;
        s_Rebuilders.Release(this->shared_from_this());
    }

    void MarkInvalid() noexcept { IsValid = false; }

    /// An extra reset step for derived types; runs after CleanUp.
    virtual void CleanUpCustom() {}
    /// Copies state from another record, where a type supports it.
    virtual void MergeFrom(const T& from) { static_cast<void>(from); }

    /// True on creation and after every release; cleared by MarkInvalid.
    bool IsValid = true;

protected:
    LReferenceObject() = default;

private:
    // Free records may hold what the ended engine's objects held.
    static inline const bool kLastsOneLife =
        FrameLife::AtEnd([] { s_Rebuilders = ReferencePool<T>{}; });
};

}  // namespace lframe
