// VerSionSetting: the settings file's version server and FTP access.
#pragma once

#include <string>

#include "engine/data/JsonRecord.h"

namespace lframe {

/// Read through LSetting::Version().
struct VerSionSetting {
    /// Root address of the HTTP server holding the version files and bundles; the settings file
    /// normally supplies it.
    std::string HttpServerAssetRootUrl = "http://192.168.1.100:8080/";
    /// FTP server for uploading build output.
    std::string FTPUrl = "ftp://127.0.0.1:21/";
    std::string FTPUserName = "admin";
    /// The password as the file holds it. Read the password through GetFTPPassword, which
    /// prefers the environment; never log either.
    std::string FTPPassword;

    /// The environment variable whose value, when set, replaces FTPPassword.
    static constexpr const char* kFTPPasswordVariable = "LFRAME_FTP_PASSWORD";

    /// LFRAME_FTP_PASSWORD when it is set and not empty, FTPPassword otherwise. The environment
    /// value is never copied into the record, so saving the settings cannot write it to the file.
    [[nodiscard]] std::string GetFTPPassword() const;

    ENGINE_JSON_FIELDS(VerSionSetting, HttpServerAssetRootUrl, FTPUrl, FTPUserName, FTPPassword)
};

}  // namespace lframe
