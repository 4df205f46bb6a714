// The exceptions of the file, directory and path tools: file-system and text-encoding failures
// that reach the caller.
#pragma once

#include <string>
#include <system_error>

#include "engine/log/Error.h"

namespace lframe {

/// A file-system operation failed (no permission, disk full, an invalid path...). `path()` is the
/// path it was working on, `code()` the system's reason when there is one.
class LIOException : public engine::Error {
public:
    LIOException(const std::string& message, std::string path, std::error_code code = {})
        : Error(code ? message + ": " + code.message() : message),
          path_(std::move(path)),
          code_(code) {}

    [[nodiscard]] const std::string& path() const noexcept { return path_; }
    [[nodiscard]] std::error_code code() const noexcept { return code_; }

private:
    std::string path_;
    std::error_code code_;
};

/// The file to read does not exist.
class LFileNotFoundException : public LIOException {
public:
    using LIOException::LIOException;
};

/// The directory to work on does not exist.
class LDirectoryNotFoundException : public LIOException {
public:
    using LIOException::LIOException;
};

/// A text could not be converted: an encoding name the platform does not know, or bytes that are
/// not valid in the encoding they are read as.
class LEncodingException : public engine::Error {
public:
    using Error::Error;
};

}  // namespace lframe
