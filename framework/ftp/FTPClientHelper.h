// FTPClientHelper: a small FTP client (RFC 959) on plain TCP sockets, for publishing build output
// from the authoring side.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

#include "engine/net/TcpSocket.h"
#include "ftp/TransferType.h"

namespace lframe {

/// One control connection for commands and replies, and a new passive-mode data connection for
/// every listing or transfer. Every call blocks its caller until the server has answered.
///
/// Failures reach the caller as LIOException: its text is the server's reply after the code and
/// the blank ("Authentication failed."), or one of "不能连接ftp服务器" (the control connection
/// could not be made; also for a host that is not a numeric IPv4 address), "无法连接ftp服务器"
/// (the data connection could not be made) and "Malformed PASV strReply: " followed by the
/// reply. A reply that does not come whole within 3000 ms, and a data connection silent for
/// 3000 ms, fail with a time-out. Only the binary Get swallows its failures: it logs an error,
/// deletes the partial local file and resets the connection.
///
/// Replies are read whole (multi-line replies included), each one logged as an info message
/// prefixed with " #1", the lines before its last one also with " #2". Commands are never
/// logged, so neither is the password. A command text holding a line break is refused: it
/// would let a file name smuggle in commands of its own.
///
/// After every login the client sets the transfer type it holds (Binary at first) and enters
/// RemotePath. Operations log in again when the client is not connected.
///
/// Remote names are relative to the project's development directory: the file
/// '<project>/_Developer/AssetData/Android/ui.b' is stored as 'Android/ui.b', and
/// '<project>/_Developer/VersionCode.json' as 'VersionCode.json'.
///
/// One instance serves one caller at a time. All instances share one lock that makes each
/// command-and-reply exchange, the connection set-up and the closing of a control connection
/// atomic; data transfers run outside it.
///
/// \code
///   lframe::FTPClientHelper ftp("192.0.2.10", "builds", "uploader", password, 21);  // logs in
///   ftp.Put(lframe::LDefine::FullPath::Project::AssetRoot(), {".b", ".json"});
///   for (const std::string& name : ftp.Dir("Android")) { ... }
///   ftp.DisConnect();
/// \endcode
class FTPClientHelper {
public:
    static constexpr std::size_t BlockSize = 512;
    /// Connect limit, reply limit (a whole reply, however the server sends it) and data
    /// inactivity limit, in milliseconds.
    static constexpr int TimeoutMs = 3000;
    /// The longest reply read: a longer one fails its command (and closes the connection).
    static constexpr std::size_t MaxReplySize = std::size_t{1} << 20;

    /// Not connected; set the properties, then call Connect (or any operation).
    FTPClientHelper() = default;
    /// Stores the values and logs in at once.
    FTPClientHelper(std::string remoteHost, std::string remotePath, std::string remoteUser,
                    std::string remotePass, int remotePort);
    ~FTPClientHelper() = default;
    FTPClientHelper(const FTPClientHelper&) = delete;
    FTPClientHelper& operator=(const FTPClientHelper&) = delete;

    [[nodiscard]] const std::string& RemoteHost() const noexcept { return _strRemoteHost; }
    void SetRemoteHost(std::string value) { _strRemoteHost = std::move(value); }
    [[nodiscard]] int RemotePort() const noexcept { return _strRemotePort; }
    void SetRemotePort(int value) noexcept { _strRemotePort = value; }
    /// The remote working directory, entered after every login. ChDir keeps it up to date: a
    /// relative name is joined to it, a name starting with '/' replaces it.
    [[nodiscard]] const std::string& RemotePath() const noexcept { return _strRemotePath; }
    void SetRemotePath(std::string value) { _strRemotePath = std::move(value); }
    void SetRemoteUser(std::string value) { _strRemoteUser = std::move(value); }
    void SetRemotePass(std::string value) { _strRemotePass = std::move(value); }
    /// The size of the one buffer every socket read and file block goes through: BlockSize
    /// (512 bytes) unless changed. Large files move several times faster with 64 KiB.
    [[nodiscard]] std::size_t GetBlockSize() const noexcept { return _buffer.size(); }
    void SetBlockSize(std::size_t bytes) { _buffer.assign(bytes == 0 ? 1 : bytes, '\0'); }
    /// Logged in and usable.
    [[nodiscard]] bool Connected() const noexcept { return _bConnected; }

    /// Closes any connection, then: greeting 220; "USER " 230, or 331 then "PASS " 202 or 230;
    /// the transfer type; then RemotePath.
    void Connect();
    /// "QUIT" when a control connection exists, then closes it. A QUIT that fails still closes
    /// the connection; its failure then reaches the caller.
    void DisConnect();

    /// "CWD " 250. "." and the empty text do nothing.
    void ChDir(const std::string& strDirName);
    /// "TYPE I" or "TYPE A", 200.
    void SetTransferType(TransferType ttType);
    [[nodiscard]] TransferType GetTransferType() const noexcept { return _trType; }

    /// "NLST " and the mask: the lines of the listing. A listing that ends with a line break
    /// keeps an empty last entry.
    [[nodiscard]] std::vector<std::string> Dir(const std::string& strMask);
    /// "SIZE " with the name's last path component, 213.
    [[nodiscard]] std::int64_t GetFileSize(const std::string& strFileName);
    /// "LIST " and the name: the listing as the server wrote it.
    [[nodiscard]] std::string GetFileInfo(const std::string& strFileName);
    /// "DELE " 250.
    void Delete(const std::string& strFileName);
    /// "RNFR " 350, then "RNTO " 250.
    void Rename(const std::string& strOldFileName, const std::string& strNewFileName);

    /// Downloads every name `Dir(strFileNameMask)` lists into `strFolder` (binary Get each).
    /// Names that would leave the folder ('..', a leading '/') are refused with an error message.
    void Get(const std::string& strFileNameMask, const std::string& strFolder);
    /// Downloads one file in binary to `strFolder`/`strLocalFileName` (the remote name when the
    /// local name is empty). Failures after the data connection is open are not thrown: the
    /// error "Get file error : {0} -> {1} e: {2}" is logged with the remote name, the local path
    /// and the reason, no partial local file is left and the client disconnects. The download is
    /// written beside the local file and takes its name only once complete, so a file already
    /// there stays as it was when the download fails.
    void Get(const std::string& strRemoteFileName, const std::string& strFolder,
             const std::string& strLocalFileName);
    /// As Get, in the transfer type last set, and every failure reaches the caller (no partial
    /// local file is left).
    void GetNoBinary(const std::string& strRemoteFileName, const std::string& strFolder,
                     const std::string& strLocalFileName);

    /// Uploads every file below `strFolder` that matches `extension` (all files for an empty
    /// list), in enumeration order; the first failure ends the run.
    void Put(const std::string& strFolder, const std::vector<std::string>& extension);
    /// Uploads one file under its name relative to the development directory, making the remote
    /// folders first ("MKD "), then "STOR " 125 or 150, and 226 or 250 at the end.
    void Put(const std::string& strFileName);
    /// Uploads a copy of the file, made beside it under the name `strGuid`, as `strGuid`; the copy
    /// is deleted afterwards. An existing file of that name fails the operation and is kept.
    void PutByGuid(const std::string& strFileName, const std::string& strGuid);
    /// Uploads the existing local file named `strGuid` beside `strFileName` as `strGuid`.
    void NewPutByGuid(const std::string& strFileName, const std::string& strGuid);

    /// "MKD " for 'a', then 'a/b', then 'a/b/c'; 257 (made) and 550 (exists) both count as success.
    void MkDir(const std::string& strDirName);
    /// "RMD " 250.
    void RmDir(const std::string& strDirName);

    /// The remote name Put gives a local file: its '/' form without the asset root and the
    /// development directory, and without a leading '/'.
    [[nodiscard]] static std::string RemoteNameOf(const std::string& localPath);

private:
    void EnsureConnected();
    void SendCommand(const std::string& strCommand);
    void ReadReply();
    /// The reply's text after the code and blank, as an LIOException.
    [[noreturn]] void FailWithReply() const;
    void ExpectReply(std::initializer_list<int> codes) const;
    void EnterDirectory(const std::string& strDirName);
    void CloseControl() noexcept;
    [[nodiscard]] engine::TcpSocket CreateDataSocket();
    [[nodiscard]] std::string ReadAll(engine::TcpSocket& data);
    void Download(engine::TcpSocket& data, const std::string& strRemoteFileName,
                  const std::string& localPath);
    void Upload(const std::string& localPath, const std::string& remoteName, bool makeFolders);

    std::string _strRemoteHost;
    int _strRemotePort = 21;
    std::string _strRemotePath;
    std::string _strRemoteUser;
    std::string _strRemotePass;  // never logged
    bool _bConnected = false;
    engine::TcpSocket _socketControl;
    std::string _strReply;  // the last line of the last reply, without its line break
    int _iReplyCode = 0;
    std::string _strMsg;  // received on the control connection, not yet taken as a reply
    TransferType _trType = TransferType::Binary;
    std::vector<char> _buffer = std::vector<char>(BlockSize);  // every socket read and file block

    /// One for all instances; re-entrant, as a command holds it while reading its reply.
    static std::recursive_mutex Obj;
};

}  // namespace lframe
