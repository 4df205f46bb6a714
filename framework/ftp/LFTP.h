// LFTP: uploads a file or a directory tree to an FTP server through the engine's FTP requests,
// in the background, keeping the project's layout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ftp/FtpState.h"
#include "tools/LFileInfo.h"

namespace lframe {

/// Stateless uploader. UploadFile and UploadDirectory check that the server answers, make the
/// destination directories, start one upload per file and return at once; the uploads finish
/// later, on the FTP requests' worker threads, in any order and in parallel. Nothing tracks them:
/// failures show only as error messages ("请求数据流失败！ {0} {1}" when the data could not be
/// sent, "获取请求回应失败！" when the server's final answer failed).
/// engine::FtpRequest::waitIdle() waits for them.
///
/// Remote names are the local paths without the project's asset root and development directory,
/// appended to the server address as they are: '<project>/_Developer/AssetData/Android/ui.b' goes
/// to server address + 'Android/ui.b', '<project>/_Developer/VersionCode.json' to server address
/// + '/VersionCode.json'. Pass the address with a trailing '/' ("ftp://192.0.2.10/").
///
/// \code
///   lframe::LFTP::UploadDirectory("ftp://192.0.2.10/", "uploader", password,
///                                 lframe::LDefine::FullPath::Project::AssetRoot(), {".meta"});
///   engine::FtpRequest::waitIdle();   // a tool that must end only when they are done
/// \endcode
class LFTP {
public:
    static constexpr long RequestTimeoutMs = 100000;
    static constexpr int ConnectionLimit = 1000;
    static constexpr std::size_t CopyBlockSize = 2048;

    /// Uploads the one file at `filePath` (nothing when it does not exist).
    static void UploadFile(const std::string& ftpServerUrl, const std::string& userName,
                           const std::string& passWord, const std::string& filePath);
    /// Uploads every file below `filePath` whose path ends with none of `extension`, ignoring case.
    static void UploadDirectory(const std::string& ftpServerUrl, const std::string& userName,
                                const std::string& passWord, const std::string& filePath,
                                const std::vector<std::string>& extension);
    /// An "NLST" of the address answers. A failure logs its full description as an error.
    [[nodiscard]] static bool CheckFtp(const std::string& ftpRootURL, const std::string& ftpUser,
                                       const std::string& ftpPassword);
    /// Starts the upload of one file to `ftpRootURL` followed directly by `ftpFileName`.
    static void fileUpload(const LFileInfo& localFile, const std::string& ftpFileName,
                           const std::string& ftpRootURL, const std::string& ftpUser,
                           const std::string& ftpPassword);
    /// "MKD" for every directory level of the address below the server, from the top down; a
    /// level whose address does not parse logs the failure as an error and the walk goes on.
    static void FtpCheckDirectoryExist(const std::string& destFilePath, const std::string& ftpUser,
                                       const std::string& ftpPassword);
    /// The text before the last '/'.
    [[nodiscard]] static std::string FtpParseDirectory(const std::string& destFilePath);
    /// True when the server made the directory; false, silently, otherwise (it may exist).
    static bool FtpMakeDir(const std::string& address, const std::string& ftpUser,
                           const std::string& ftpPassword);

    /// Completion of getting the request stream: copies the file in 2048-byte blocks, then asks
    /// for the response. Runs on an FTP worker thread.
    static void EndGetStreamCallback(const std::shared_ptr<FtpState>& state);
    /// Completion of the response: takes it and lets it go. Runs on an FTP worker thread.
    static void EndGetResponseCallback(const std::shared_ptr<FtpState>& state);

private:
    static void Upload(const std::string& ftpServerUrl, const std::string& userName,
                       const std::string& passWord, const std::string& filePath,
                       const std::vector<LFileInfo>& files);
};

}  // namespace lframe
