// The framework's multicast callbacks: FrameAction<Args...> (no result) and the shared machinery
// FrameFunc builds on. Each callback is an ordered list of callables with comparable identities.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/object/Ref.h"

namespace lframe {

/// What makes two callables "the same" for removal: the receiver object and the member function
/// of a bound method, the address of a free function, or a number drawn once per wrapped lambda
/// (copies of the callback share it).
class CallbackIdentity {
public:
    /// A fresh identity that equals only itself and its copies.
    [[nodiscard]] static CallbackIdentity Unique() {
        static std::atomic<std::uint64_t> next{1};
        CallbackIdentity id;
        id.kind_ = Kind::Unique;
        id.unique_ = next.fetch_add(1, std::memory_order_relaxed);
        return id;
    }

    /// `receiver` must already be converted to the class that declares `method`, so that a
    /// derived pointer and a base pointer to one object compare equal. `object` is the whole
    /// object the receiver is part of (its most derived address), for ObjectAddress.
    template <class M>
    requires std::is_member_function_pointer_v<M>
    [[nodiscard]] static CallbackIdentity Member(const void* receiver, M method,
                                                 const void* object = nullptr) {
        CallbackIdentity id = FromBytes(Kind::Member, typeid(M), method);
        id.receiver_ = receiver;
        id.object_ = object != nullptr ? object : receiver;
        return id;
    }

    /// Whether this identifies a bound member function.
    [[nodiscard]] bool IsMember() const noexcept { return kind_ == Kind::Member; }
    /// For a bound member function, the most derived address of the object it is bound to
    /// (what dynamic_cast<const void*> gives for a polymorphic receiver); null otherwise.
    [[nodiscard]] const void* ObjectAddress() const noexcept {
        return kind_ == Kind::Member ? object_ : nullptr;
    }
    /// For a bound member function, a text naming the member function: equal for every Bind of
    /// that member, whatever the receiver. Empty otherwise.
    [[nodiscard]] std::string MemberKey() const {
        if (kind_ != Kind::Member) return {};
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string key = type_->name();
        key += '@';
        for (const unsigned char byte : bytes_) {
            key += kDigits[byte >> 4];
            key += kDigits[byte & 15];
        }
        return key;
    }

    template <class F>
    requires std::is_function_v<F>
    [[nodiscard]] static CallbackIdentity Function(F* function) {
        return FromBytes(Kind::Function, typeid(F*), function);
    }

    [[nodiscard]] bool operator==(const CallbackIdentity& other) const noexcept {
        if (kind_ != other.kind_) return false;
        if (kind_ == Kind::Unique) return unique_ == other.unique_;
        return receiver_ == other.receiver_ && *type_ == *other.type_ && bytes_ == other.bytes_;
    }

private:
    enum class Kind : std::uint8_t { Unique, Function, Member };

    template <class P>
    static CallbackIdentity FromBytes(Kind kind, const std::type_info& type, P pointer) {
        static_assert(sizeof(P) <= sizeof(Bytes), "callable pointer larger than expected");
        CallbackIdentity id;
        id.kind_ = kind;
        id.type_ = &type;
        std::memcpy(id.bytes_.data(), &pointer, sizeof(P));
        return id;
    }

    using Bytes = std::array<unsigned char, 4 * sizeof(void*)>;

    Kind kind_ = Kind::Unique;
    std::uint64_t unique_ = 0;
    const void* receiver_ = nullptr;  // weak: only compared, never dereferenced
    const void* object_ = nullptr;    // weak: the receiver's whole object, never dereferenced
    const std::type_info* type_ = nullptr;
    Bytes bytes_{};
};

template <class R, class... Args>
class MulticastCallback;

namespace detail {
// Callable objects other than the callback itself, null and plain function pointers (those have
// constructors of their own).
template <class F, class R, class... Args>
concept WrapsAsCallable = !std::is_same_v<std::remove_cvref_t<F>, MulticastCallback<R, Args...>> &&
                          !std::is_same_v<std::decay_t<F>, R (*)(Args...)> &&
                          !std::is_same_v<std::remove_cvref_t<F>, std::nullptr_t> &&
                          std::is_invocable_r_v<R, std::remove_cvref_t<F>&, Args...>;
}  // namespace detail

/// An immutable, ordered list of callables taking `Args...` and returning `R`; FrameAction and
/// FrameFunc are its two faces. Copies are cheap and share the list. Adding appends; removing
/// takes out the last occurrence of the removed callable(s); an empty list is the absent
/// callback and tests false.
///
/// Invoking calls every callable in order with the same arguments and returns the result of the
/// last one; an exception thrown by a callable stops the invocation and reaches the caller. The
/// list being invoked is a snapshot, so a callable may add or remove callbacks on the very
/// variable being invoked without disturbing the current call.
///
/// Identities: `Bind(object, &Class::Method)` equals every other Bind of the same object and
/// member; a free function equals itself; a lambda (or any other callable object) gets a fresh
/// identity when it is wrapped, so keep the wrapped callback to remove it later.
///
/// Bound receivers are not owned: remove a bound callback before its receiver goes away
/// (LBehaviour::RegisterEvent does this for components), or bind an engine object through its
/// engine::Ref handle, which turns a late call into an engine::DeadReferenceError.
template <class R, class... Args>
class MulticastCallback {
public:
    using Function = std::function<R(Args...)>;

    MulticastCallback() noexcept = default;
    MulticastCallback(std::nullptr_t) noexcept {}

    /// A free function: identified by its address.
    MulticastCallback(R (*function)(Args...)) {
        if (function != nullptr) Append(Function(function), CallbackIdentity::Function(function));
    }

    /// A lambda or other callable object: identified by a fresh identity its copies share.
    template <detail::WrapsAsCallable<R, Args...> F>
    MulticastCallback(F&& callable) {
        Function function(std::forward<F>(callable));
        if (function) Append(std::move(function), CallbackIdentity::Unique());
    }

    /// A member function of `receiver`, comparable with any other Bind of the same pair.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    [[nodiscard]] static MulticastCallback Bind(T* receiver, R (C::*method)(Args...)) {
        C* target = CheckReceiver(receiver, method != nullptr);
        return MulticastCallback(
            [target, method](Args... args) -> R {
                return (target->*method)(std::forward<Args>(args)...);
            },
            CallbackIdentity::Member(static_cast<const void*>(target), method,
                                     WholeObject(receiver)));
    }

    template <class T, class C>
    requires std::is_base_of_v<C, T>
    [[nodiscard]] static MulticastCallback Bind(const T* receiver, R (C::*method)(Args...) const) {
        const C* target = CheckReceiver(receiver, method != nullptr);
        return MulticastCallback(
            [target, method](Args... args) -> R {
                return (target->*method)(std::forward<Args>(args)...);
            },
            CallbackIdentity::Member(static_cast<const void*>(target), method,
                                     WholeObject(receiver)));
    }

    /// A member function of an engine object held by handle: calling it after the object is
    /// destroyed throws engine::DeadReferenceError instead of touching freed memory. Equal to a
    /// Bind of the same object's pointer and member.
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    [[nodiscard]] static MulticastCallback Bind(const engine::Ref<T>& receiver,
                                                R (C::*method)(Args...)) {
        const engine::Ref<C> target(receiver);
        CheckReceiver(target.get(), method != nullptr);
        return MulticastCallback(
            [target, method](Args... args) -> R {
                return ((*target).*method)(std::forward<Args>(args)...);
            },
            CallbackIdentity::Member(static_cast<const void*>(target.get()), method,
                                     WholeObject(receiver.get())));
    }

    /// `a` followed by `b`.
    [[nodiscard]] static MulticastCallback Combine(const MulticastCallback& a,
                                                   const MulticastCallback& b) {
        if (!a) return b;
        if (!b) return a;
        MulticastCallback result;
        auto entries = std::make_shared<Entries>(*a.entries_);
        entries->insert(entries->end(), b.entries_->begin(), b.entries_->end());
        result.entries_ = std::move(entries);
        return result;
    }

    /// `source` without the last occurrence of `value`'s callables (as one contiguous run, the
    /// way they were added); `source` itself when they do not occur.
    [[nodiscard]] static MulticastCallback Remove(const MulticastCallback& source,
                                                  const MulticastCallback& value) {
        if (!source || !value) return source;
        const Entries& from = *source.entries_;
        const Entries& what = *value.entries_;
        if (what.size() > from.size()) return source;
        for (std::size_t start = from.size() - what.size() + 1; start-- > 0;) {
            if (!MatchesAt(from, what, start)) continue;
            MulticastCallback result;
            if (from.size() == what.size()) return result;
            auto entries = std::make_shared<Entries>();
            entries->reserve(from.size() - what.size());
            entries->insert(entries->end(), from.begin(),
                            from.begin() + static_cast<std::ptrdiff_t>(start));
            entries->insert(entries->end(),
                            from.begin() + static_cast<std::ptrdiff_t>(start + what.size()),
                            from.end());
            result.entries_ = std::move(entries);
            return result;
        }
        return source;
    }

    MulticastCallback& operator+=(const MulticastCallback& other) {
        return *this = Combine(*this, other);
    }
    MulticastCallback& operator-=(const MulticastCallback& other) {
        return *this = Remove(*this, other);
    }
    [[nodiscard]] friend MulticastCallback operator+(const MulticastCallback& a,
                                                     const MulticastCallback& b) {
        return Combine(a, b);
    }
    [[nodiscard]] friend MulticastCallback operator-(const MulticastCallback& a,
                                                     const MulticastCallback& b) {
        return Remove(a, b);
    }

    /// False for the absent (empty) callback.
    [[nodiscard]] explicit operator bool() const noexcept { return entries_ != nullptr; }
    /// Number of callables in the list.
    [[nodiscard]] std::size_t Count() const noexcept { return entries_ ? entries_->size() : 0; }

    /// The identity of the callable at `index`; std::out_of_range past Count().
    [[nodiscard]] const CallbackIdentity& Identity(std::size_t index) const {
        if (index >= Count())
            throw std::out_of_range("MulticastCallback: no callable at that index");
        return (*entries_)[index].identity;
    }

    /// Same callables with the same identities in the same order.
    [[nodiscard]] bool operator==(const MulticastCallback& other) const noexcept {
        if (Count() != other.Count()) return false;
        return Count() == 0 || MatchesAt(*entries_, *other.entries_, 0);
    }

    /// Calls every callable in order; throws std::bad_function_call when the callback is absent
    /// (LFrameExtension::DoFrameAction / DoFrameFunc are the guards that tolerate that).
    R Invoke(Args... args) const {
        if (!entries_) throw std::bad_function_call();
        const std::shared_ptr<const Entries> snapshot = entries_;
        const std::size_t last = snapshot->size() - 1;
        for (std::size_t i = 0; i < last; ++i) (*snapshot)[i].function(args...);
        return (*snapshot)[last].function(args...);
    }
    R operator()(Args... args) const { return Invoke(args...); }

private:
    struct Entry {
        Function function;
        CallbackIdentity identity;
    };
    using Entries = std::vector<Entry>;

    template <class F>
    MulticastCallback(F&& callable, CallbackIdentity identity) {
        Append(Function(std::forward<F>(callable)), identity);
    }

    template <class P>
    static const void* WholeObject(const P* receiver) {
        if constexpr (std::is_polymorphic_v<P>)
            return dynamic_cast<const void*>(receiver);
        else
            return receiver;
    }

    template <class P>
    static P* CheckReceiver(P* receiver, bool hasMethod) {
        if (receiver == nullptr || !hasMethod)
            throw std::invalid_argument("Bind needs an object and a member function");
        return receiver;
    }

    void Append(Function function, CallbackIdentity identity) {
        auto entries = std::make_shared<Entries>();
        entries->push_back(Entry{std::move(function), identity});
        entries_ = std::move(entries);
    }

    static bool MatchesAt(const Entries& in, const Entries& what, std::size_t start) noexcept {
        for (std::size_t i = 0; i < what.size(); ++i) {
            if (!(in[start + i].identity == what[i].identity)) return false;
        }
        return true;
    }

    std::shared_ptr<const Entries> entries_;  // null when absent; never an empty vector
};

/// A callback without result taking `Args...` (none for `FrameAction<>`).
///
/// \code
///   lframe::FrameAction<int> onScore;
///   onScore += lframe::FrameAction<int>::Bind(&hud, &Hud::ShowScore);
///   lframe::FrameAction<int> log([](int s) { engine::Log::info("score {0}", s); });
///   onScore += log;
///   lframe::LFrameExtension::DoFrameAction(onScore, 120);  // both run, in that order
///   onScore -= log;                                          // the lambda is gone again
/// \endcode
template <class... Args>
using FrameAction = MulticastCallback<void, Args...>;

}  // namespace lframe
