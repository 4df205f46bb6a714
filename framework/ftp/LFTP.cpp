// LFTP: the server check, the directory walk and the chain of callbacks of one upload.
#include "ftp/LFTP.h"

#include <array>
#include <fstream>

#include "engine/log/Error.h"
#include "engine/log/Log.h"
#include "engine/net/FtpRequest.h"
#include "settings/LDefine.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"

namespace lframe {
namespace {

// Uploads files to an FTP server in two phases. The calling thread makes the directories, checks
// that the server answers and starts a request per file; callbacks then copy the data and collect
// the server's final answer. A shared state object carries the request and its file from one
// callback to the next. The directory for a file is requested before its upload starts, and
// exceptions inside the callbacks end in the log rather than reaching the caller.
std::string FullDescription() {
    // std::current_exception() refers to an exception only while a handler is running, so call
    // this from inside a catch block.
    return engine::describeException(std::current_exception()).fullText();
}

void RemoveAll(std::string& text, const std::string& piece) {
    // An empty piece would match at the same position forever, and erasing nothing would never end
    // the loop.
    if (piece.empty()) return;
    // The search resumes at the erase position, since the following text has moved there. Text
    // joined across the cut is not searched again from before it.
    for (std::size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at))
        text.erase(at, piece.size());
}

std::string RemoteNameOf(const LFileInfo& file) {
    std::string name = LTool_Path::ToUnixPath(file.FullName());
    // The asset root goes first: when it lies below the development directory, removing that
    // shorter prefix first would leave a path the asset root no longer matches. The slash is part
    // of this piece but not of the next, so names from the development directory keep their
    // leading '/'.
    RemoveAll(name, LDefine::FullPath::Project::AssetRoot() + "/");
    RemoveAll(name, LDefine::FullPath::Project::Develop());
    return name;
}

}  // namespace

void LFTP::UploadFile(const std::string& ftpServerUrl, const std::string& userName,
                      const std::string& passWord, const std::string& filePath) {
    std::vector<LFileInfo> files;
    // A missing file leaves the list empty, yet Upload still makes the server directories and runs
    // the check.
    if (LFileInfo file(filePath); file.Exists()) files.push_back(file);
    Upload(ftpServerUrl, userName, passWord, filePath, files);
}

void LFTP::UploadDirectory(const std::string& ftpServerUrl, const std::string& userName,
                           const std::string& passWord, const std::string& filePath,
                           const std::vector<std::string>& extension) {
    std::vector<LFileInfo> files;
    LTool_File::GetAllFilesExcept(filePath, files, extension);
    Upload(ftpServerUrl, userName, passWord, filePath, files);
}

void LFTP::Upload(const std::string& ftpServerUrl, const std::string& userName,
                  const std::string& passWord, const std::string& filePath,
                  const std::vector<LFileInfo>& files) {
    FtpCheckDirectoryExist(ftpServerUrl, userName, passWord);
    if (!CheckFtp(ftpServerUrl, userName, passWord)) {
        engine::Log::warning("unable to connect ftp url = {0} name = {1}", ftpServerUrl, userName);
        return;
    }
    engine::FtpRequest::setConnectionLimit(ConnectionLimit);
    for (const LFileInfo& file : files)
        fileUpload(file, RemoteNameOf(file), ftpServerUrl, userName, passWord);
    engine::Log::info("upload done  {0}", filePath);
}

bool LFTP::CheckFtp(const std::string& ftpRootURL, const std::string& ftpUser,
                    const std::string& ftpPassword) {
    try {
        auto request = engine::FtpRequest::create(ftpRootURL);
        request->setMethod("NLST");
        request->setCredentials(ftpUser, ftpPassword);
        request->setTimeout(RequestTimeoutMs);
        (void)request->getResponse();
        // Any response that arrives without an exception counts as success; the listing itself is
        // not read.
        return true;
    } catch (const std::exception&) {
        engine::Log::error(FullDescription());
        return false;
    }
}

void LFTP::fileUpload(const LFileInfo& localFile, const std::string& ftpFileName,
                      const std::string& ftpRootURL, const std::string& ftpUser,
                      const std::string& ftpPassword) {
    const std::string destination = ftpRootURL + ftpFileName;
    // Every file walks its own directory levels again, so files sharing a directory repeat the
    // same MKD requests, and the repeats are expected to fail quietly.
    FtpCheckDirectoryExist(destination, ftpUser, ftpPassword);
    auto state = std::make_shared<FtpState>();
    state->File = localFile;
    state->Request = engine::FtpRequest::create(destination);
    state->Request->setCredentials(ftpUser, ftpPassword);
    state->Request->setUseBinary(true);
    state->Request->setKeepAlive(false);
    state->Request->setMethod("STOR");
    state->Request->setContentLength(static_cast<std::int64_t>(localFile.Length()));
    state->Request->setUsePassive(true);
    state->Request->setTimeout(RequestTimeoutMs);
    // The lambda holds its own shared_ptr, which keeps the request and file information alive
    // after this function returns.
    state->Request->beginGetRequestStream([state] { EndGetStreamCallback(state); });
}

void LFTP::EndGetStreamCallback(const std::shared_ptr<FtpState>& state) {
    try {
        auto stream = state->Request->endGetRequestStream();
        std::ifstream in(state->File.Path(), std::ios::binary);
        if (!in) throw engine::Error("cannot read " + state->File.FullName());
        std::array<char, CopyBlockSize> block{};
        // The last read usually comes up short and fails, but gcount() still tells how much
        // arrived. A 5000-byte file is written as 2048, 2048 and 904 bytes; the next read yields 0
        // and ends the loop.
        while (in.read(block.data(), block.size()) || in.gcount() > 0)
            stream->write(block.data(), static_cast<std::size_t>(in.gcount()));
        // Reaching the end also ends the loop, so bad() is what separates a real read error from a
        // normal finish.
        if (in.bad()) throw engine::Error("cannot read " + state->File.FullName());
        in.close();
        // Closing the stream marks the end of the data, so it comes before asking for the server's
        // final answer.
        stream->close();
        state->Request->beginGetResponse([state] { EndGetResponseCallback(state); });
    } catch (const std::exception&) {
        engine::Log::error("请求数据流失败！ {0} {1}", state->File.FullName(), FullDescription());
    }
}

void LFTP::EndGetResponseCallback(const std::shared_ptr<FtpState>& state) {
    try {
        (void)state->Request->endGetResponse();
    } catch (const std::exception&) {
        engine::Log::error("获取请求回应失败！");
    }
}

std::string LFTP::FtpParseDirectory(const std::string& destFilePath) {
    const std::size_t slash = destFilePath.rfind('/');
    return slash == std::string::npos ? destFilePath : destFilePath.substr(0, slash);
}

void LFTP::FtpCheckDirectoryExist(const std::string& destFilePath, const std::string& ftpUser,
                                  const std::string& ftpPassword) {
    const std::string directory = FtpParseDirectory(destFilePath);
    // The levels start after the server: "scheme://host[:port]".
    const std::size_t scheme = directory.find("://");
    const std::size_t pathStart = directory.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (pathStart == std::string::npos) return;
    for (std::size_t end = pathStart; end < directory.size();) {
        std::size_t next = directory.find('/', end + 1);
        if (next == std::string::npos) next = directory.size();
        // An empty piece ('//' after the server) names no level of its own.
        if (next > end + 1) {
            const std::string level = directory.substr(0, next);
            try {
                // Only an address that parses is worth asking for; FtpMakeDir is silent about the
                // rest.
                (void)engine::FtpRequest::create(level);
            } catch (const std::exception&) {
                engine::Log::error(FullDescription());
                end = next;
                continue;
            }
            // The result is ignored: false may just mean that the directory already exists, and a
            // deeper level can still succeed.
            FtpMakeDir(level, ftpUser, ftpPassword);
        }
        end = next;
    }
}

bool LFTP::FtpMakeDir(const std::string& address, const std::string& ftpUser,
                      const std::string& ftpPassword) {
    // Declared outside the try block so that the handler can abort it; it is still null there when
    // create() itself threw.
    std::shared_ptr<engine::FtpRequest> request;
    try {
        request = engine::FtpRequest::create(address);
        request->setMethod("MKD");
        request->setCredentials(ftpUser, ftpPassword);
        request->setTimeout(RequestTimeoutMs);
        (void)request->getResponse();
        request->abort();
        return true;
    } catch (const std::exception&) {
        if (request) request->abort();
        return false;
    }
}

}  // namespace lframe
