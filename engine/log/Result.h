// What work that can fail for reasons outside the program gives back: its value, or why there is
// none.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

/// The reason of a failed Result, made where the failure is found:
/// `return engine::Failure{"cannot open " + path.string()};`
struct Failure {
    /// What failed and why, as a sentence for the log; empty reads as "failed".
    std::string reason;
};

namespace detail {
/// Throws engine::Error for a value read from a failed result (out of line: Error.h stays out).
[[noreturn]] void throwFailedResult(const std::string& reason);
}  // namespace detail

/// The outcome of recoverable work: a file, an archive, a socket, a server, a device. On success it
/// holds the value; on failure the reason, a sentence for the log that names what failed (the
/// file, the address) and never a secret. [[nodiscard]], so that a failure cannot go unnoticed
/// by accident. Reading the value of a failed result is a misuse and throws engine::Error.
///
/// This is the engine's one shape of a recoverable failure (engine/README.md, "Failures"); work
/// that ends later reports through it too (Ping::result(), ZipExtraction::result()).
///
/// \code
///   engine::Result<std::string> readName(const std::filesystem::path& file) {
///       std::ifstream in(file);
///       if (!in) return engine::Failure{"cannot open " + file.string()};
///       std::string name;
///       std::getline(in, name);
///       return name;
///   }
///   auto name = readName("player.txt");
///   if (!name) engine::Log::warning("no player name: {0}", name.error());
///   else greet(*name);
/// \endcode
template <class T = void>
class [[nodiscard]] Result {
public:
    /// A success holding `value`.
    Result(T value) : value_(std::move(value)) {}
    /// A failure; an empty reason reads as "failed".
    Result(Failure failure) : error_(std::move(failure.reason)) {
        if (error_.empty()) error_ = "failed";
    }

    /// True on success, when there is a value.
    [[nodiscard]] bool ok() const noexcept { return value_.has_value(); }
    /// The same as ok().
    explicit operator bool() const noexcept { return ok(); }
    /// Why it failed; empty on success.
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

    /// The value; throws engine::Error with the reason when the result is a failure.
    /// @{
    [[nodiscard]] T& value() & { return checked(); }
    [[nodiscard]] const T& value() const& { return checked(); }
    [[nodiscard]] T&& value() && { return std::move(checked()); }
    /// @}
    /// The value, as value() does: throws engine::Error when the result is a failure.
    /// @{
    [[nodiscard]] T& operator*() & { return checked(); }
    [[nodiscard]] const T& operator*() const& { return checked(); }
    [[nodiscard]] T* operator->() { return &checked(); }
    [[nodiscard]] const T* operator->() const { return &checked(); }
    /// @}
    /// The value, or `fallback` when the result is a failure.
    [[nodiscard]] T valueOr(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

private:
    T& checked() {
        if (!value_) detail::throwFailedResult(error_);
        return *value_;
    }
    const T& checked() const {
        if (!value_) detail::throwFailedResult(error_);
        return *value_;
    }

    std::optional<T> value_;
    std::string error_;
};

/// The outcome of recoverable work that has no value: done, or why not.
template <>
class [[nodiscard]] Result<void> {
public:
    /// Success.
    Result() = default;
    /// A failure; an empty reason reads as "failed".
    Result(Failure failure) : error_(std::move(failure.reason)) {
        if (error_.empty()) error_ = "failed";
    }

    /// True on success.
    [[nodiscard]] bool ok() const noexcept { return error_.empty(); }
    /// The same as ok().
    explicit operator bool() const noexcept { return ok(); }
    /// Why it failed; empty on success.
    [[nodiscard]] const std::string& error() const noexcept { return error_; }

private:
    std::string error_;
};

}  // namespace engine
