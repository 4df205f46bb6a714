// LEnum: named, numbered enumeration members that are objects, with one numbering and one
// registry shared by every class derived from it.
#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace lframe {

/// A named enumeration member with an integer number. Derive from it to make an enumeration
/// whose members are objects:
///
/// \code
///   class LLayers : public lframe::LEnum {
///   public:
///       using LEnum::LEnum;
///       static const LLayers Default;   // defined in one source file, in numbering order
///       static const LLayers UI;
///   };
///   const LLayers LLayers::Default{"Default", 0};
///   const LLayers LLayers::UI{"UI", 5};
///
///   int bits = LLayers::UI;                         // 5
///   lframe::LEnum ui = static_cast<lframe::LEnum>(5);  // the member named "UI"
/// \endcode
///
/// Numbering is shared by all derived classes: a member created with a name only takes the
/// number after the last one handed out (the first member ever gets 0); a member created with a
/// number sets the counter to it. Every member is kept, in creation order; the first member
/// created for a number is the registered one for that number.
///
/// An LEnum value is a reference to a member, as members are objects: copies refer to the same
/// member, so renaming through a copy renames the member. Members live until the program ends.
class LEnum {
public:
    /// A new member with the next number.
    explicit LEnum(std::string name);
    /// A new member with the given number; following unnumbered members continue after it.
    LEnum(std::string name, int value);
    /// Conversion from a number: the registered member for `value`, or else a new member named
    /// with the number's decimal text (which then becomes the registered one).
    explicit LEnum(int value);

    [[nodiscard]] const std::string& Name() const noexcept;
    void SetName(std::string name);
    [[nodiscard]] int Value() const noexcept;
    /// Changes the number only: the registry keeps the member under the number it was created with.
    void SetValue(int value) noexcept;

    [[nodiscard]] std::string ToString() const { return Name(); }
    /// Conversion to a number: the member's Value.
    operator int() const noexcept { return Value(); }

    /// −1, 0 or 1 by the two numbers.
    [[nodiscard]] int CompareTo(const LEnum& other) const noexcept;
    /// The numbers are equal.
    [[nodiscard]] bool Equals(const LEnum& other) const noexcept {
        return Value() == other.Value();
    }
    /// An absent member is never equal.
    [[nodiscard]] bool Equals(const LEnum* other) const noexcept {
        return other != nullptr && Equals(*other);
    }
    /// The identity of the registered member for this member's number, so members with equal
    /// numbers hash alike (a number nobody registered hashes by the number itself).
    [[nodiscard]] std::size_t GetHashCode() const;

    /// Calls `callback` for every member ever created, in creation order. Members created by the
    /// callback itself are not visited by the same walk.
    static void ForEach(const std::function<void(const LEnum&)>& callback);

    friend bool operator==(const LEnum& a, const LEnum& b) noexcept {
        return a.Value() == b.Value();
    }
    friend std::strong_ordering operator<=>(const LEnum& a, const LEnum& b) noexcept {
        return a.Value() <=> b.Value();
    }

    struct Member;

private:
    explicit LEnum(std::shared_ptr<Member> member) : member_(std::move(member)) {}
    std::shared_ptr<Member> member_;
};

}  // namespace lframe

template <>
struct std::hash<lframe::LEnum> {
    std::size_t operator()(const lframe::LEnum& e) const { return e.GetHashCode(); }
};
