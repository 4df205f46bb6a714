// FTPClientHelper: the control connection (commands, whole replies, login) and the operations.
#include "ftp/FTPClientHelper.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/platform/AtomicFile.h"
#include "ftp/FtpReplyParser.h"
#include "settings/LDefine.h"
#include "tools/LIOException.h"
#include "tools/LTool_File.h"
#include "tools/LTool_Path.h"

namespace lframe {

// Recursive because locked methods call each other on one thread: Connect holds it while
// CloseControl locks it again, and SendCommand does the same with ReadReply. A plain mutex would
// deadlock there.
std::recursive_mutex FTPClientHelper::Obj;

namespace {

namespace fs = std::filesystem;
using Milliseconds = std::chrono::milliseconds;

const char* const kCannotConnect = "不能连接ftp服务器";
const char* const kCannotConnectData = "无法连接ftp服务器";

bool IsOneOf(int code, std::initializer_list<int> codes) {
    for (int c : codes)
        if (c == code) return true;
    return false;
}

/// Socket failures of the connections become the client's I/O errors.
[[noreturn]] void FailFromSocket(const char* what, const engine::SocketError& e,
                                 const std::string& host) {
    // The socket's error code travels along, so a caller can still tell a time-out from a reset.
    throw LIOException(what, host, e.code());
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty `from` matches at every position, so with an empty `to` the loop below would never
    // advance.
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
    // again: "a" to "aa" turns "aba" into "aabaa" and ends.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

/// The folder of a local file: the text before its last '/' or '\', empty without either.
std::string FolderOf(const std::string& fileName) {
    const std::size_t at = fileName.find_last_of("/\\");
    return at == std::string::npos ? std::string() : fileName.substr(0, at);
}

std::string Beside(const std::string& fileName, const std::string& name) {
    const std::string folder = FolderOf(fileName);
    return folder.empty() ? name : LTool_Path::CombinePath(folder, name);
}

/// A name from the server that would put a download outside its folder.
bool LeavesFolder(const std::string& name) {
    // The name must not be empty, since front() needs a character; Get skips empty names before it
    // asks.
    if (name.front() == '/' || name.front() == '\\') return true;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = name.find_first_of("/\\", start);
        // Whole path pieces are compared, not substrings: "a/../b" is caught at its second piece,
        // while "a..b" passes. Both slash kinds separate pieces, because the local system may
        // accept either.
        if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") ==
            0)
            return true;
        if (end == std::string::npos) return false;
        start = end + 1;
    }
}

// Returns at least one line, even for empty text, which is why ReadReply may call back() on the
// result. "a\r\nb\r\n" gives "a", "b" and a final empty line.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) return lines;
        start = end + 1;
    }
}

std::ifstream OpenForUpload(const std::string& localPath) {
    std::ifstream in(localPath, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // Tells a missing file from one that exists but will not open. A directory counts as
        // missing here, as it is not a regular file. The error_code overload keeps the check
        // itself from throwing.
        if (!fs::is_regular_file(localPath, ec))
            throw LFileNotFoundException("no file " + localPath, localPath);
        throw LIOException("cannot read " + localPath, localPath,
                           std::make_error_code(std::errc::permission_denied));
    }
    return in;
}

}  // namespace

FTPClientHelper::FTPClientHelper(std::string remoteHost, std::string remotePath,
                                 std::string remoteUser, std::string remotePass, int remotePort)
    : _strRemoteHost(std::move(remoteHost)),
      _strRemotePort(remotePort),
      _strRemotePath(std::move(remotePath)),
      _strRemoteUser(std::move(remoteUser)),
      _strRemotePass(std::move(remotePass)) {
    Connect();
}

// ---- the control connection ----

void FTPClientHelper::Connect() {
    {
        // The lock covers only closing the old socket and opening the new one. The login below
        // takes it again for each exchange, so other instances can get their commands in between.
        std::lock_guard lock(Obj);
        // Also discards unread bytes of the old connection, which would otherwise be taken for the
        // new server's greeting.
        CloseControl();
        if (!engine::TcpSocket::isIpv4Address(_strRemoteHost))
            throw LIOException(kCannotConnect, _strRemoteHost);
        try {
            _socketControl.connect(_strRemoteHost, _strRemotePort, Milliseconds(TimeoutMs));
            _socketControl.setTimeouts(Milliseconds(TimeoutMs));
            // Each command waits for its reply: nothing to gain from holding it back.
            _socketControl.setNoDelay(true);
        } catch (const engine::SocketError&) {
            throw LIOException(kCannotConnect, _strRemoteHost);
        }
    }
    try {
        // The server speaks first, so the greeting is read without sending a command.
        ReadReply();
        if (_iReplyCode != 220) {
            // The reply to QUIT overwrites `_strReply`. The greeting is saved and put back so that
            // FailWithReply reports the real cause: "421 Too many users" becomes the error text
            // "Too many users".
            const std::string greeting = _strReply;
            try {
                SendCommand("QUIT");
            } catch (const engine::Error&) {
                // The greeting already failed the login; QUIT is only a courtesy.
            }
            CloseControl();
            _strReply = greeting;
            FailWithReply();
        }
        SendCommand("USER " + _strRemoteUser);
        // 331 asks for a password; 230 means the user name alone was enough, and PASS is not sent.
        if (_iReplyCode == 331) {
            SendCommand("PASS " + _strRemotePass);
            if (!IsOneOf(_iReplyCode, {202, 230})) FailWithReply();
        } else if (_iReplyCode != 230) {
            FailWithReply();
        }
    } catch (...) {
        // A login that fails halfway must not leave an open socket behind; the next operation then
        // starts again with a fresh connection.
        CloseControl();
        throw;
    }
    // Must be set before SetTransferType, which calls EnsureConnected: with the flag still false
    // that would call Connect again, without end.
    _bConnected = true;
    // Servers start in ASCII (RFC 959's default), which rewrites the line ends of binary
    // uploads; the client's own type is what every transfer assumes.
    SetTransferType(_trType);
    // EnterDirectory rather than ChDir, because ChDir would join the path onto itself and turn
    // "builds" into "builds/builds".
    EnterDirectory(_strRemotePath);
}

void FTPClientHelper::DisConnect() {
    std::lock_guard lock(Obj);
    if (!_socketControl.isOpen()) {
        _bConnected = false;
        return;
    }
    try {
        SendCommand("QUIT");
    } catch (...) {
        CloseControl();
        throw;
    }
    CloseControl();
}

// Drops the received but unread bytes together with the socket, as they belong to that connection.
// `_strReply` and `_iReplyCode` are left alone.
void FTPClientHelper::CloseControl() noexcept {
    std::lock_guard lock(Obj);
    _socketControl.close();
    _bConnected = false;
    _strMsg.clear();
}

void FTPClientHelper::EnsureConnected() {
    // Only the flag is tested; the socket is not probed. Login sets the flag, and CloseControl
    // clears it.
    if (!_bConnected) Connect();
}

void FTPClientHelper::SendCommand(const std::string& strCommand) {
    // Checked before anything is sent, so a refused command leaves the connection and the last
    // reply as they were.
    if (strCommand.find_first_of("\r\n") != std::string::npos)
        throw LIOException("an FTP command may not hold a line break", "");
    std::lock_guard lock(Obj);
    try {
        _socketControl.sendAll(strCommand + "\r\n");
    } catch (const engine::SocketError& e) {
        FailFromSocket("the FTP control connection failed", e, _strRemoteHost);
    }
    // On return `_strReply` and `_iReplyCode` describe this command's reply. SendCommand does not
    // judge the code; callers do that with ExpectReply before sending the next command.
    ReadReply();
}

void FTPClientHelper::ReadReply() {
    std::lock_guard lock(Obj);
    // One deadline for the whole reply, not one for each receive, so a server that trickles single
    // bytes cannot stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + Milliseconds(TimeoutMs);
    FtpReplyParser::Scan scan;
    // The buffer is examined before the socket is read, because an earlier receive may have
    // brought this reply already. If "150 Opening\r\n226 Done\r\n" arrived at once, the first call
    // takes the 150 line and the second returns the 226 line without waiting for the network.
    std::size_t length = scan.CompleteReplyLength(_strMsg);
    while (length == 0) {
        // A server that never ends its reply is cut off by the deadline or by the size, even
        // while it keeps sending; what it sent is no use to the next reply.
        if (_strMsg.size() > MaxReplySize) {
            CloseControl();
            throw LIOException("the FTP server's reply is longer than 1 MiB", _strRemoteHost,
                               std::make_error_code(std::errc::message_size));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            CloseControl();
            throw LIOException("no whole reply from the FTP server within 3000 ms", _strRemoteHost,
                               std::make_error_code(std::errc::timed_out));
        }
        std::size_t n = 0;
        try {
            n = _socketControl.receiveBefore(_buffer.data(), _buffer.size(), deadline);
        } catch (const engine::SocketError& e) {
            if (e.code() == std::errc::timed_out)
                FailFromSocket("no whole reply from the FTP server within 3000 ms", e,
                               _strRemoteHost);
            FailFromSocket("the FTP control connection failed", e, _strRemoteHost);
        }
        // Zero bytes is the end of the stream: the rest of the reply cannot come any more.
        if (n == 0)
            throw LIOException("the FTP server closed the control connection", _strRemoteHost,
                               std::make_error_code(std::errc::connection_reset));
        _strMsg.append(_buffer.data(), n);
        length = scan.CompleteReplyLength(_strMsg);
    }
    // Whatever follows the reply (a 226 sent right after its 150) is the next reply's start.
    std::string reply = _strMsg.substr(0, length);
    // Exactly one reply is removed; cutting more would lose the next one and shift every later
    // reply by one command.
    _strMsg.erase(0, length);

    while (!reply.empty() && (reply.back() == '\n' || reply.back() == '\r')) reply.pop_back();
    // The trailing line breaks are already gone, so the last split line is the one that closes the
    // reply. For "230-Welcome\r\n230 Logged in" the " #2" message shows "230-Welcome" and
    // `_strReply` becomes "230 Logged in".
    engine::Log::info(" #1" + reply);
    std::vector<std::string> lines = SplitLines(reply);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) engine::Log::info(" #2" + lines[i]);
    _strReply = lines.back();
    _iReplyCode = FtpReplyParser::ReplyCode(_strReply);
}

void FTPClientHelper::FailWithReply() const {
    // Skips the three digits and the separator: "530 Login incorrect" gives "Login incorrect". A
    // bare "530" gives an empty text instead of an out-of-range substr.
    throw LIOException(_strReply.size() > 4 ? _strReply.substr(4) : std::string(), "");
}

void FTPClientHelper::ExpectReply(std::initializer_list<int> codes) const {
    // Judges the most recent reply only, so it has to follow directly on the SendCommand or
    // ReadReply it belongs to.
    if (!IsOneOf(_iReplyCode, codes)) FailWithReply();
}

void FTPClientHelper::EnterDirectory(const std::string& strDirName) {
    // An empty path or "." means staying in the directory the login starts in.
    if (strDirName.empty() || strDirName == ".") return;
    SendCommand("CWD " + strDirName);
    ExpectReply({250});
}

void FTPClientHelper::ChDir(const std::string& strDirName) {
    if (strDirName.empty() || strDirName == ".") return;
    // A login made here enters the old `_strRemotePath` first, so a relative name is resolved from
    // the same place as on a connection that was still open.
    EnsureConnected();
    // Runs before the stored path changes: when the server refuses the directory, this throws and
    // `_strRemotePath` still names the last one entered.
    EnterDirectory(strDirName);
    // Kept as the path from the login directory, so a later login comes back here.
    if (strDirName.front() == '/' || _strRemotePath.empty() || _strRemotePath == ".")
        _strRemotePath = strDirName;
    else
        _strRemotePath = LTool_Path::CombinePath(_strRemotePath, strDirName);
}

void FTPClientHelper::SetTransferType(TransferType ttType) {
    EnsureConnected();
    SendCommand(ttType == TransferType::Binary ? "TYPE I" : "TYPE A");
    ExpectReply({200});
    // Stored only after the server's 200, so the field holds the type that was accepted; Connect
    // sends it again after each login.
    _trType = ttType;
}

// ---- data connections ----

engine::TcpSocket FTPClientHelper::CreateDataSocket() {
    // PASV makes the server listen on a port of its choice. The connection is made here, before
    // the caller sends the transfer command that uses it, and each transfer needs a new one.
    SendCommand("PASV");
    ExpectReply({227});
    const FtpReplyParser::PasvTarget target = FtpReplyParser::ParsePasv(_strReply);
    // Only the port is taken from the reply: the address it names could send the data
    // connection anywhere (a hostile or misconfigured server), so it goes to the control peer.
    engine::TcpSocket data;
    try {
        std::string peer;
        {
            // Held only to read the peer address. The connect below can take up to 3000 ms and
            // would otherwise stall the commands of other instances.
            std::lock_guard lock(Obj);
            peer = _socketControl.peerAddress();
        }
        data.connect(peer, target.port, Milliseconds(TimeoutMs));
        data.setTimeouts(Milliseconds(TimeoutMs));
    } catch (const engine::SocketError&) {
        throw LIOException(kCannotConnectData, _strRemoteHost);
    }
    return data;
}

std::string FTPClientHelper::ReadAll(engine::TcpSocket& data) {
    std::string text;
    try {
        // The server marks the end of a listing by closing the data connection, so reading goes on
        // until receive returns 0.
        for (std::size_t n; (n = data.receive(_buffer.data(), _buffer.size())) > 0;)
            text.append(_buffer.data(), n);
    } catch (const engine::SocketError& e) {
        FailFromSocket("the FTP data connection failed", e, _strRemoteHost);
    }
    return text;
}

std::vector<std::string> FTPClientHelper::Dir(const std::string& strMask) {
    EnsureConnected();
    engine::TcpSocket data = CreateDataSocket();
    SendCommand("NLST " + strMask);
    ExpectReply({125, 150, 226});
    // A 226 at this point is already the final reply. Waiting for another one would run into the
    // time-out, so the second ReadReply is made only after 125 or 150.
    const bool done = _iReplyCode == 226;
    // The listing is drained before the final reply is awaited, since the server reports
    // completion only after it has sent the data.
    std::vector<std::string> lines = SplitLines(ReadAll(data));
    data.close();
    if (!done) {
        ReadReply();
        ExpectReply({226});
    }
    return lines;
}

std::string FTPClientHelper::GetFileInfo(const std::string& strFileName) {
    EnsureConnected();
    engine::TcpSocket data = CreateDataSocket();
    SendCommand("LIST " + strFileName);
    ExpectReply({125, 150, 226, 250});
    // Same exchange as in Dir, except that 250 also counts as a final reply here.
    const bool done = _iReplyCode == 226 || _iReplyCode == 250;
    std::string text = ReadAll(data);
    data.close();
    if (!done) {
        ReadReply();
        ExpectReply({226, 250});
    }
    return text;
}

std::int64_t FTPClientHelper::GetFileSize(const std::string& strFileName) {
    EnsureConnected();
    // "Android/ui.b" is sent as "SIZE ui.b", so the size is looked up in the current remote
    // directory.
    const std::size_t slash = strFileName.find_last_of('/');
    SendCommand("SIZE " +
                (slash == std::string::npos ? strFileName : strFileName.substr(slash + 1)));
    ExpectReply({213});
    const std::string digits = _strReply.size() > 4 ? _strReply.substr(4) : std::string();
    std::int64_t size = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    // The whole text must be a number: "213 1024" gives 1024, while "213 1024 bytes" stops early
    // and is refused. Overflow arrives as an error from from_chars, and a negative value is
    // refused too.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || size < 0)
        throw LIOException("the FTP server sent a size that is not a number: " + _strReply,
                           strFileName);
    return size;
}

void FTPClientHelper::Delete(const std::string& strFileName) {
    EnsureConnected();
    SendCommand("DELE " + strFileName);
    ExpectReply({250});
}

void FTPClientHelper::Rename(const std::string& strOldFileName, const std::string& strNewFileName) {
    EnsureConnected();
    SendCommand("RNFR " + strOldFileName);
    // 350 means the server has noted the old name and waits for the new one. RNTO has to be the
    // very next command, so nothing may be sent in between.
    ExpectReply({350});
    SendCommand("RNTO " + strNewFileName);
    ExpectReply({250});
}

void FTPClientHelper::MkDir(const std::string& strDirName) {
    EnsureConnected();
    std::string prefix;
    std::size_t start = 0;
    // `start` may equal the size, where substr gives an empty piece, as after the last '/' of
    // "a/". The final piece sets it to size + 1, which ends the loop.
    while (start <= strDirName.size()) {
        // Capping at the size keeps npos out of `end + 1`, which would wrap to 0 and start over.
        const std::size_t end = std::min(strDirName.find('/', start), strDirName.size());
        const std::string piece = strDirName.substr(start, end - start);
        start = end + 1;
        // A leading '/' stays on the prefix; empty pieces name no level of their own.
        if (piece.empty()) {
            if (end == 0) prefix = "/";
            continue;
        }
        // Builds one level per round, parents first. "/a//b" sets the prefix to "/", then sends
        // "MKD /a", skips the empty piece and sends "MKD /a/b".
        prefix = prefix.empty()  ? piece
                 : prefix == "/" ? "/" + piece
                                 : LTool_Path::CombinePath(prefix, piece);
        SendCommand("MKD " + prefix);
        ExpectReply({257, 550});
    }
}

void FTPClientHelper::RmDir(const std::string& strDirName) {
    EnsureConnected();
    SendCommand("RMD " + strDirName);
    ExpectReply({250});
}

// ---- downloads ----

void FTPClientHelper::Get(const std::string& strFileNameMask, const std::string& strFolder) {
    // Dir finishes completely first, its final reply included, so the control connection is free
    // for the downloads.
    for (const std::string& name : Dir(strFileNameMask)) {
        // A listing that ends with a line break has an empty last entry.
        if (name.empty()) continue;
        if (LeavesFolder(name)) {
            engine::Log::error("Get refused remote name {0}: it leaves {1}", name, strFolder);
            continue;
        }
        // A failed transfer is logged inside and the loop goes on with the next name, logging in
        // again. A failed login or data connection does throw and ends the loop.
        Get(name, strFolder, "");
    }
}

void FTPClientHelper::Download(engine::TcpSocket& data, const std::string& strRemoteFileName,
                               const std::string& localPath) {
    SendCommand("RETR " + strRemoteFileName);
    // A refused RETR throws here, before the local writer is created.
    ExpectReply({125, 150, 226, 250});
    const bool done = _iReplyCode == 226 || _iReplyCode == 250;
    // The file takes its name only once the server has said the transfer is complete: a cut-off
    // download never passes for the whole file, and a file of that name stays as it was.
    engine::AtomicFileWriter out(localPath, {.durable = false});
    const auto failWrite = [&] {
        throw LIOException("cannot write " + localPath + ": " + out.error(), localPath,
                           std::make_error_code(std::errc::io_error));
    };
    if (!out.isOpen()) failWrite();
    try {
        for (std::size_t n; (n = data.receive(_buffer.data(), _buffer.size())) > 0;)
            if (!out.write(_buffer.data(), n)) failWrite();
    } catch (const engine::SocketError& e) {
        FailFromSocket("the FTP data connection failed", e, _strRemoteHost);
    }
    // Our end is closed and the final reply checked before commit. The end of the data alone
    // proves nothing, since a broken transfer can also end in a closed connection.
    data.close();
    if (!done) {
        ReadReply();
        ExpectReply({226, 250});
    }
    if (!out.commit()) failWrite();
}

void FTPClientHelper::Get(const std::string& strRemoteFileName, const std::string& strFolder,
                          const std::string& strLocalFileName) {
    const std::string localPath = LTool_Path::CombinePath(
        strFolder, strLocalFileName.empty() ? strRemoteFileName : strLocalFileName);
    // Logging in again first lets a Get after a failed one work.
    EnsureConnected();
    // Failures to open the data connection reach the caller; everything after is guarded.
    engine::TcpSocket data = CreateDataSocket();
    try {
        // The client is connected at this point, so no new login happens that would part the data
        // socket from its control connection. The type stays Binary afterwards, also for a later
        // GetNoBinary.
        SetTransferType(TransferType::Binary);
        Download(data, strRemoteFileName, localPath);
    } catch (const std::exception& e) {
        data.close();
        // After a failure the control connection may still owe a final reply. Closing it keeps the
        // next command from taking that reply as its own; the next operation logs in again.
        CloseControl();
        engine::Log::error("Get file error : {0} -> {1} e: {2}", strRemoteFileName, localPath,
                           e.what());
    }
}

void FTPClientHelper::GetNoBinary(const std::string& strRemoteFileName,
                                  const std::string& strFolder,
                                  const std::string& strLocalFileName) {
    const std::string localPath = LTool_Path::CombinePath(
        strFolder, strLocalFileName.empty() ? strRemoteFileName : strLocalFileName);
    // The type is not touched here: the transfer runs in whatever SetTransferType, or an earlier
    // binary Get, left in force.
    EnsureConnected();
    engine::TcpSocket data = CreateDataSocket();
    Download(data, strRemoteFileName, localPath);
}

// ---- uploads ----

std::string FTPClientHelper::RemoteNameOf(const std::string& localPath) {
    // Converted first, so that a path written with '\' can match the two directory prefixes.
    std::string name = LTool_Path::ToUnixPath(localPath);
    // The asset root goes first because it lies below the development directory. The other way
    // round its prefix would no longer match, and "AssetData/" would stay in the remote name.
    ReplaceAll(name, LDefine::FullPath::Project::AssetRoot() + "/", "");
    ReplaceAll(name, LDefine::FullPath::Project::Develop(), "");
    // Cutting off the development directory can leave "/VersionCode.json"; without its '/' the
    // name is relative to the remote working directory.
    if (!name.empty() && name.front() == '/') name.erase(0, 1);
    return name;
}

void FTPClientHelper::Upload(const std::string& localPath, const std::string& remoteName,
                             bool makeFolders) {
    // Opened before STOR: a file that cannot be read must not truncate the remote copy.
    std::ifstream in = OpenForUpload(localPath);
    EnsureConnected();
    engine::TcpSocket data = CreateDataSocket();
    if (makeFolders) {
        const std::size_t slash = remoteName.find_last_of('/');
        // "Android/ui.b" makes the folder "Android"; a name without '/' needs none. This comes
        // before STOR, which would fail in a missing folder.
        if (slash != std::string::npos) MkDir(remoteName.substr(0, slash));
    }
    SendCommand("STOR " + remoteName);
    // Final codes are not accepted here, because no data has been sent yet.
    ExpectReply({125, 150});
    try {
        // The last block is usually short: read then reports failure although gcount is positive,
        // and those bytes must still go out. With 512-byte blocks a file of 1300 bytes is sent as
        // 512, 512 and 276; the next read yields 0 and ends the loop.
        while (in.read(_buffer.data(), static_cast<std::streamsize>(_buffer.size())) ||
               in.gcount() > 0)
            data.sendAll(_buffer.data(), static_cast<std::size_t>(in.gcount()));
    } catch (const engine::SocketError& e) {
        FailFromSocket("the FTP data connection failed", e, _strRemoteHost);
    }
    // End of file also stops the loop, but only a real read error sets bad().
    if (in.bad())
        throw LIOException("cannot read " + localPath, localPath,
                           std::make_error_code(std::errc::io_error));
    in.close();
    // Closing the data connection tells the server that the file is complete. It has to come
    // before ReadReply, or the server would wait for more data while the client waits for its
    // reply.
    data.close();
    engine::Log::info(localPath);
    ReadReply();
    if (!IsOneOf(_iReplyCode, {226, 250})) {
        engine::Log::info("_iReplyCode = {0} _strReply = {1}", _iReplyCode, _strReply);
        FailWithReply();
    }
}

void FTPClientHelper::Put(const std::string& strFileName) {
    Upload(strFileName, RemoteNameOf(strFileName), true);
}

void FTPClientHelper::Put(const std::string& strFolder, const std::vector<std::string>& extension) {
    std::vector<std::string> files;
    LTool_File::GetAllFiles(strFolder, files, extension);
    // The list is complete before the first upload. Each file gets its own data connection and its
    // folders made anew, where 550 for an existing folder counts as success.
    for (const std::string& file : files) Put(file);
}

void FTPClientHelper::PutByGuid(const std::string& strFileName, const std::string& strGuid) {
    const std::string copy = Beside(strFileName, strGuid);
    std::error_code ec;
    // With copy_options::none an existing target is an error. The throw comes before `removeCopy`
    // exists, so a file that was already there is not deleted.
    if (!fs::copy_file(strFileName, copy, fs::copy_options::none, ec))
        throw LIOException("cannot copy " + strFileName + " to " + copy, copy, ec);
    // The copy is ours: it goes whatever happens to the upload.
    struct RemoveCopy {
        // A reference is enough: `copy` is declared earlier and so outlives this guard.
        const std::string& path;
        ~RemoveCopy() {
            std::error_code ignored;
            fs::remove(path, ignored);
        }
    } removeCopy{copy};
    // A copy can take over the read-only state of its source; the added owner rights let it be
    // opened and removed. The result is not checked, as a copy that cannot be read makes Upload
    // throw.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    ec);
    // No folders are made: the copy goes straight into the current remote directory. Upload has
    // closed its file stream by the time the guard deletes the copy.
    Upload(copy, strGuid, false);
}

void FTPClientHelper::NewPutByGuid(const std::string& strFileName, const std::string& strGuid) {
    // The file must exist already. If it does not, Upload throws LFileNotFoundException before it
    // contacts the server. Nothing is copied or deleted here.
    Upload(Beside(strFileName, strGuid), strGuid, false);
}

}  // namespace lframe
