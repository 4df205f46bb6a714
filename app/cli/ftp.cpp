// `lframe ftp put` / `lframe ftp ls`: publishes build output of the project's _Developer tree to
// the FTP server of its settings, and lists what the server holds, with the socket FTP client.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Command.h"
#include "Progress.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "ftp/FTPClientHelper.h"
#include "ftp/FtpReplyParser.h"
#include "settings/LDefine.h"
#include "settings/LSetting.h"
#include "tools/LTool_File.h"

namespace {

namespace fs = std::filesystem;

// The client's own text for a control connection that could not be made.
const std::string kCannotConnect = "不能连接ftp服务器";

// One set of values for both subcommands: project serves both, localPath and extensions are read
// by put, remoteDir and longListing by ls.
struct FtpOptions {
    std::string project = ".";
    std::string localPath;
    std::vector<std::string> extensions;
    std::string remoteDir;
    bool longListing = false;
};

struct FtpAddress {
    std::string host;
    // Stays 21 when the URL names no port.
    int port = 21;
    std::string path;  // the remote directory, without leading or trailing '/'
};

/// "ftp://HOST[:PORT][/PATH]" with a numeric IPv4 host; the reason when it is not one.
std::optional<FtpAddress> parseFtpUrl(const std::string& url, std::string& why) {
    if (url.size() < 6 || strncasecmp(url.c_str(), "ftp://", 6) != 0) {
        why = "it does not start with ftp://";
        return std::nullopt;
    }
    const std::size_t slash = url.find('/', 6);
    const std::string authority =
        url.substr(6, slash == std::string::npos ? std::string::npos : slash - 6);
    if (authority.find('@') != std::string::npos) {
        why =
            "it names a user; the user is FTPUserName and the password comes from "
            "LFRAME_FTP_PASSWORD";
        return std::nullopt;
    }
    FtpAddress address;
    const std::size_t colon = authority.rfind(':');
    // Without a colon the position is npos, and substr then takes the whole authority as the host.
    address.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        std::size_t used = 0;
        try {
            // stoi stops at the first character that is not a digit, so "21x" gives 21 with used =
            // 2, and the comparison with the length 3 below refuses it. Text without digits or a
            // number too large for int throws instead; used = 0 then fails the same test, and the
            // separate test for an empty port catches "HOST:", where 0 would equal the length.
            address.port = std::stoi(port, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (port.empty() || used != port.size() || address.port < 1 || address.port > 65535) {
            why = "its port is not a number from 1 to 65535";
            return std::nullopt;
        }
    }
    if (!engine::TcpSocket::isIpv4Address(address.host)) {
        why = "its host is not a numeric IPv4 address";
        return std::nullopt;
    }
    if (slash != std::string::npos) address.path = url.substr(slash);
    while (!address.path.empty() && address.path.front() == '/') address.path.erase(0, 1);
    while (!address.path.empty() && address.path.back() == '/') address.path.pop_back();
    return address;
}

/// `folder` made absolute, without a trailing '/': the framework's paths are joined to it, and
/// "proj/." or "proj/" would give "proj//_Developer".
fs::path absoluteFolder(const std::string& folder) {
    fs::path path = fs::absolute(folder).lexically_normal();
    // Normalizing "proj/." leaves "proj/", whose filename is empty; its parent is "proj". The root
    // has an empty filename too and must stay as it is.
    if (path.filename().empty() && path != path.root_path()) path = path.parent_path();
    return path;
}

/// Points the framework's project paths and settings at the project folder.
void useProject(const FtpOptions& options) {
    // put() and list() both call this before they read any project path or setting, since those
    // are taken from the folder configured here.
    engine::AppConfig config;
    config.workingDirectory = absoluteFolder(options.project);
    config.isAuthoring = true;
    config.launchBrowser = false;
    engine::Application::configure(config);
    // The client logs every server reply as an info line: shown with --verbose only.
    if (!cli::verbose()) engine::Log::setConsoleMinimum(engine::LogType::Warning);
}

/// Says which of the FTP values come from the settings file and which are the built-in defaults,
/// so that a login to 127.0.0.1 as "admin" is never a surprise.
void warnAboutDefaults(const std::string& command) {
    const std::string& file = lframe::LDefine::FullPath::Project::SettingFilePath();
    // A default-constructed setting supplies the built-in values, so the warnings keep in step
    // with the defaults of the struct.
    const lframe::VerSionSetting defaults;
    const std::string both =
        "FTPUrl " + defaults.FTPUrl + " and FTPUserName " + defaults.FTPUserName;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        cli::warn(command, "no settings file " + file + "; using the defaults " + both);
        return;
    }
    std::string text = lframe::LTool_File::ReadAllText(file);
    // With these arguments a syntax error gives a discarded value instead of an exception, which
    // the next test turns into a warning.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        cli::warn(command, file + " is not JSON; using the defaults " + both);
        return;
    }
    // A section that is absent or not an object counts as setting neither value. The loop compares
    // with end() before it looks inside, so the iterator is not dereferenced when there is no
    // section.
    const auto section = json.find("mVerSionSetting");
    std::vector<std::string> missing;
    for (const auto& [key, value] :
         {std::pair{"FTPUrl", &defaults.FTPUrl}, std::pair{"FTPUserName", &defaults.FTPUserName}})
        if (section == json.end() || !section->is_object() || !section->contains(key))
            missing.push_back(std::string(key) + " " + *value);
    // Each entry is the key, a space and the default value, so cutting "FTPUserName admin" at the
    // first space leaves the key alone.
    if (missing.size() == 1)
        cli::warn(command, file + " sets no " + missing[0].substr(0, missing[0].find(' ')) +
                               "; using the default " + missing[0]);
    else if (missing.size() == 2)
        cli::warn(command,
                  file + " sets neither FTPUrl nor FTPUserName; using the defaults " + both);
}

/// The codes of the replies the client receives, taken from the lines it logs for each (" #1"
/// and the reply): how far a login got before it failed.
class ReplyCodes {
public:
    // The listener captures this, so the object must not be copied or moved, and its destructor
    // has to remove the listener. It depends on info messages reaching listeners even after
    // useProject() has raised the console's minimum level.
    ReplyCodes() {
        id_ = engine::Log::addMessageReceived([this](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Log || !m.text.starts_with(" #1")) return;
            // Dropping the three characters of " #1" leaves the reply itself: " #1220 ready" is
            // parsed as "220 ready".
            codes_.push_back(lframe::FtpReplyParser::ReplyCode(m.text.substr(3)));
        });
    }
    ~ReplyCodes() { engine::Log::removeMessageReceived(id_); }
    ReplyCodes(const ReplyCodes&) = delete;
    ReplyCodes& operator=(const ReplyCodes&) = delete;

    [[nodiscard]] const std::vector<int>& codes() const noexcept { return codes_; }

private:
    engine::Log::CallbackId id_;
    std::vector<int> codes_;
};

/// What failed in a login, from the replies that came before the failure `why` (the client's
/// text, which the message keeps).
std::string loginFailure(const std::vector<int>& codes, const std::string& why,
                         const std::string& server, const std::string& user) {
    // The last reply is the one that ended the login; its number goes in front of the client's
    // text, as in "530 ".
    const std::string code = codes.empty() ? std::string() : std::to_string(codes.back()) + " ";
    if (codes.empty() && why.rfind(kCannotConnect, 0) == 0)
        return "cannot connect to " + server + ": " + why +
               " (nothing accepts connections there: is the FTP server running, and FTPUrl "
               "right?)";
    if (codes.empty())
        return "connected to " + server + ", but the server sent no greeting: " + why;
    // From here on the position tells the step: codes[0] is the greeting, codes[1] answers the
    // user name, codes[2] the password. The order of the tests keeps the indexes in range, as
    // codes[1] is read only after an empty list and a single reply have been ruled out.
    if (codes[0] != 220)
        return "the server at " + server + " refused the connection: " + code + why;
    if (codes.size() == 1)
        return "no reply from " + server + " to the user name " + user + ": " + why;
    // In FTP 331 asks for a password and 230 means that the user is logged in without one; another
    // code here is a refusal of the name.
    if (codes[1] != 331 && codes[1] != 230)
        return "cannot log in to " + server + " as " + user +
               ": the server refused the user name: " + code + why;
    // Two replies ending in 331 mean that the password was asked for and no answer to it came,
    // unlike the next case, where a third reply such as 530 turned it down.
    if (codes[1] == 331 && codes.size() == 2)
        return "cannot log in to " + server + " as " + user + ": no reply to the password within " +
               std::to_string(lframe::FTPClientHelper::TimeoutMs / 1000) +
               " s; servers often delay their answer to a wrong password (check " +
               lframe::VerSionSetting::kFTPPasswordVariable + "): " + why;
    if (codes[1] == 331 && codes.size() == 3)
        return "cannot log in to " + server + " as " + user +
               ": the server refused the password (check " +
               lframe::VerSionSetting::kFTPPasswordVariable + "): " + code + why;
    // What remains are logins that got through, for example 220, 331, 230 and then a refusal, or
    // 220, 230 and a refusal when no password was asked for.
    return "logged in to " + server + " as " + user +
           ", but the server refused the binary transfer type: " + code + why;
}

/// Logs in to the server of the project's settings and enters its folder; nullptr after saying
/// which step failed.
std::unique_ptr<lframe::FTPClientHelper> logIn(const std::string& command) {
    // The warning comes before any attempt to connect, so a failure further down is read with the
    // defaults already in view.
    warnAboutDefaults(command);
    const auto settings = lframe::LSetting::Version();
    std::string why;
    const auto address = parseFtpUrl(settings->FTPUrl, why);
    if (!address) {
        cli::fail(command, "FTPUrl \"" + settings->FTPUrl + "\" of " +
                               lframe::LDefine::FullPath::Project::SettingFilePath() +
                               " is not usable: " + why);
        return nullptr;
    }
    auto client = std::make_unique<lframe::FTPClientHelper>();
    // The client's 512-byte default makes large files crawl; a publish tool wants them moving.
    client->SetBlockSize(std::size_t{64} * 1024);
    // Address, user and password all have to be in place before Connect(), which opens the
    // connection and logs in with them.
    client->SetRemoteHost(address->host);
    client->SetRemotePort(address->port);
    client->SetRemoteUser(settings->FTPUserName);
    client->SetRemotePass(settings->GetFTPPassword());
    const std::string server = address->host + ":" + std::to_string(address->port);
    {
        // The folder is entered after the login, so that a missing folder is not taken for a
        // refused login.
        ReplyCodes replies;
        // The listener exists before Connect() sends anything and is still alive in the handler,
        // which needs its codes. It goes with this block, so replies to the folder change are not
        // gathered.
        try {
            client->Connect();
        } catch (const std::exception& e) {
            cli::fail(command,
                      loginFailure(replies.codes(), e.what(), server, settings->FTPUserName));
            return nullptr;
        }
    }
    try {
        client->ChDir(address->path);
    } catch (const std::exception& e) {
        cli::fail(command, "logged in to " + server + " as " + settings->FTPUserName +
                               ", but cannot change to the folder \"" + address->path +
                               "\" of FTPUrl: " + e.what());
        return nullptr;
    }
    return client;
}

// A size that cannot be read counts as 0. The figure feeds only the progress and the status lines,
// so it does not stop an upload.
std::uintmax_t fileSize(const std::string& file) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// Everything that can be checked locally comes before the login, so a wrong path costs no
// connection. The result is the exit code.
int put(const FtpOptions& options) {
    useProject(options);
    // Normalizing resolves ".." before the prefix test, so a path that climbs out of _Developer is
    // not accepted for its beginning.
    const std::string local = fs::absolute(options.localPath).lexically_normal().generic_string();
    const std::string& develop = lframe::LDefine::FullPath::Project::Develop();
    const std::string trimmed =
        local.size() > 1 && local.back() == '/' ? local.substr(0, local.size() - 1) : local;
    // The added "/" keeps a sibling such as "_DeveloperOld" from matching. Equality is tested
    // apart so that the whole tree can be published.
    if (trimmed != develop && trimmed.rfind(develop + "/", 0) != 0) {
        cli::fail("ftp put", trimmed + " is not under the project's " + develop +
                                 "; remote names are taken from that tree (see --project)");
        return 1;
    }
    std::vector<std::string> files;
    std::error_code ec;
    if (fs::is_directory(trimmed, ec)) {
        // The extension filter applies to folders only; a file named directly is sent whatever its
        // ending.
        lframe::LTool_File::GetAllFiles(trimmed, files, options.extensions);
    } else if (fs::is_regular_file(trimmed, ec)) {
        files.push_back(trimmed);
    } else {
        cli::fail("ftp put", "no file or folder " + trimmed);
        return 1;
    }
    auto client = logIn("ftp put");
    if (!client) return 1;

    std::uintmax_t total = 0;
    // The sizes are added up beforehand so that the bar has a total from the start. A folder
    // without matching files gives 0, skips the loop and ends with exit code 0.
    for (const std::string& file : files) total += fileSize(file);
    cli::Progress progress("ftp put", cli::Progress::Unit::Bytes);
    std::uintmax_t sent = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string remote = lframe::FTPClientHelper::RemoteNameOf(files[i]);
        const std::uintmax_t size = fileSize(files[i]);
        const std::string counter =
            "[" + std::to_string(i + 1) + "/" + std::to_string(files.size()) + "] ";
        // The line changes between files only: it names the file about to go, while the count
        // covers those already sent. With files of 10, 30 and 60 MiB it shows 40% during the
        // third.
        progress.update(sent, total, counter + remote);
        try {
            client->Put(files[i]);
        } catch (const std::exception& e) {
            // Since i counts from 0, it is also the number of files sent before this one. The
            // first failure ends the run, and the remaining files are not tried.
            cli::fail("ftp put", "the transfer of " + remote + " failed (" + std::to_string(i) +
                                     " of " + std::to_string(files.size()) +
                                     " files sent): " + e.what());
            return 1;
        }
        sent += size;
        cli::status(counter + remote + "  " + std::to_string(size) + " bytes");
    }
    progress.clear();
    try {
        // A failure to close still gives exit code 1, but the message says that the files
        // themselves were sent.
        client->DisConnect();
    } catch (const std::exception& e) {
        cli::fail(
            "ftp put",
            std::string("every file was sent, but closing the connection failed: ") + e.what());
        return 1;
    }
    return 0;
}

int list(const FtpOptions& options) {
    useProject(options);
    auto client = logIn("ftp ls");
    if (!client) return 1;
    try {
        if (options.longListing) {
            // The server's listing goes to stdout as the client returns it, while failures go to
            // stderr, so the output can be piped.
            std::fputs(client->GetFileInfo(options.remoteDir).c_str(), stdout);
        } else {
            for (const std::string& name : client->Dir(options.remoteDir))
                if (!name.empty()) std::printf("%s\n", name.c_str());
        }
        client->DisConnect();
    } catch (const std::exception& e) {
        cli::fail("ftp ls", "cannot list \"" + options.remoteDir + "\": " + e.what());
        return 1;
    }
    return 0;
}

// The object's constructor queues the installer during static initialization, before main() runs.
// The unnamed namespace lets each command file have its own reg.
cli::RegisterCommand reg([](CLI::App& app) {
    auto* ftp = app.add_subcommand(
        "ftp",
        "Publish build output to the FTP server of the project's settings (FTPUrl, "
        "FTPUserName of _Developer/AssetData/FrameSetting.json; the password from "
        "LFRAME_FTP_PASSWORD). --verbose shows every server reply");
    ftp->require_subcommand(1);
    // --project may also follow the subcommand.
    ftp->fallthrough();
    // Both subcommands and the shared --project option write into this one object; the callbacks
    // hold it by shared pointer, as it must outlive the installer.
    auto options = std::make_shared<FtpOptions>();
    ftp->add_option("-p,--project", options->project,
                    "The project folder, holding _Developer (default: .); its settings file is "
                    "_Developer/AssetData/FrameSetting.json")
        ->check(CLI::ExistingDirectory);

    auto* putCommand =
        ftp->add_subcommand("put",
                            "Upload a file, or every file of a folder, below _Developer; "
                            "remote names drop _Developer/AssetData/");
    putCommand
        ->add_option("local_path", options->localPath,
                     "A file or folder inside the project's _Developer tree")
        ->required();
    putCommand->add_option(
        "-e,--extension", options->extensions,
        "Only files ending so, any letter case, repeatable (default: every file)");
    // The callback runs once the command line has been parsed, so the options are filled in by
    // then, and put()'s result becomes the exit code of the program.
    putCommand->callback([options] { cli::exitCode() = put(*options); });

    auto* lsCommand =
        ftp->add_subcommand("ls", "List the names in a remote folder (default: the FTPUrl folder)");
    lsCommand->add_option("remote_dir", options->remoteDir, "Folder below the FTPUrl folder");
    lsCommand->add_flag("-l,--long", options->longListing,
                        "The server's full listing (LIST) instead of names");
    lsCommand->callback([options] { cli::exitCode() = list(*options); });
});

}  // namespace
