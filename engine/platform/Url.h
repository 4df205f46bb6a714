// Small tools for web addresses: escaping path pieces, making a typed address valid, and hiding
// the credentials an address may carry before it is shown or logged.
#pragma once

#include <string>
#include <string_view>

namespace engine {

/// True when `text` starts with "scheme://" (a letter, then letters, digits, '+', '-', '.').
/// Anything else is taken for a file path by WebRequest.
[[nodiscard]] bool hasUrlScheme(std::string_view text) noexcept;

/// Percent-encodes a file name or a relative path for use in a URL: every byte but the
/// unreserved characters (letters, digits, '-', '.', '_', '~') and '/' becomes %XX, so that
/// "Level One/take#2.b" is "Level%20One/take%232.b".
[[nodiscard]] std::string encodeUrlPath(std::string_view path);

/// Percent-encodes the bytes that never stand in a URL as they are (blanks, control characters,
/// bytes beyond ASCII, and " < > \ ^ ` { | }), as a browser does with a typed address. Every
/// character with a meaning in URLs ('%', '#', '?', '/', ...) keeps it.
[[nodiscard]] std::string toValidUrl(std::string_view url);

/// The address with its user name and password replaced by "***"
/// ("http://user:pw@host/a" -> "http://***@host/a"); anything without credentials as it is.
[[nodiscard]] std::string redactUrl(std::string_view url);

}  // namespace engine
