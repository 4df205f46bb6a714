// `lframe ftp put` / `lframe ftp ls`: publishes build output of the project's _Developer tree to
// the FTP server of its settings, and lists what the server holds, with the socket FTP client.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "ftp/FTPClientHelper.h"
#include "settings/LDefine.h"
#include "settings/LSetting.h"
#include "tools/LTool_File.h"

namespace {

namespace fs = std::filesystem;

// One set for both subcommands: put reads localPath and extensions, ls reads remoteDir and
// longListing, and useProject reads project and verbose for both.
struct FtpOptions {
    std::string project = ".";
    bool verbose = false;
    std::string localPath;
    std::vector<std::string> extensions;
    std::string remoteDir;
    bool longListing = false;
};

struct FtpAddress {
    std::string host;
    // Stays 21 when the URL gives no port.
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
    // Without a colon the count is npos, which takes the whole authority as the host.
    address.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
        const std::string port = authority.substr(colon + 1);
        // Receives how many characters stoi consumed. "21x" converts to 21 but uses 2 of 3
        // characters, so the comparison below rejects it.
        std::size_t used = 0;
        try {
            address.port = std::stoi(port, &used);
        } catch (const std::exception&) {
            // stoi throws on text without digits and on numbers too large for an int. The port
            // then still holds its default of 21, so it is the 0 here that gets the URL rejected.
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
    // The slice still has its leading slash; the loops below strip any number of slashes at both
    // ends, so a path of "/" becomes empty.
    if (slash != std::string::npos) address.path = url.substr(slash);
    while (!address.path.empty() && address.path.front() == '/') address.path.erase(0, 1);
    while (!address.path.empty() && address.path.back() == '/') address.path.pop_back();
    return address;
}

/// Points the framework's project paths and settings at the project folder.
void useProject(const FtpOptions& options) {
    engine::AppConfig config;
    // Absolute and without "." or ".." parts, the same form put() gives the local path before
    // comparing the two as text.
    config.workingDirectory = fs::absolute(options.project).lexically_normal();
    config.isAuthoring = true;
    config.launchBrowser = false;
    engine::Application::configure(config);
    engine::Log::setConsoleMinimum(options.verbose ? engine::LogType::Log
                                                   : engine::LogType::Warning);
}

/// Logs in to the server of the project's settings; nullptr after printing why it could not.
std::unique_ptr<lframe::FTPClientHelper> logIn(const char* command) {
    // Reads the project's settings, so useProject must have run first, as it does in put() and
    // list().
    const auto settings = lframe::LSetting::Version();
    std::string why;
    const auto address = parseFtpUrl(settings->FTPUrl, why);
    if (!address) {
        std::fprintf(stderr, "ftp %s: FTPUrl \"%s\" of %s is not usable: %s\n", command,
                     settings->FTPUrl.c_str(),
                     lframe::LDefine::FullPath::Project::SettingFilePath().c_str(), why.c_str());
        return nullptr;
    }
    auto client = std::make_unique<lframe::FTPClientHelper>();
    // The client's 512-byte default makes large files crawl; a publish tool wants them moving.
    client->SetBlockSize(std::size_t{64} * 1024);
    // The address and the login are set before Connect(), which opens the session with them.
    client->SetRemoteHost(address->host);
    client->SetRemotePort(address->port);
    client->SetRemotePath(address->path);
    client->SetRemoteUser(settings->FTPUserName);
    client->SetRemotePass(settings->GetFTPPassword());
    try {
        client->Connect();
    } catch (const std::exception& e) {
        // Names the server and the user but leaves the password out.
        std::fprintf(stderr, "ftp %s: cannot log in to %s:%d as %s: %s\n", command,
                     address->host.c_str(), address->port, settings->FTPUserName.c_str(), e.what());
        return nullptr;
    }
    return client;
}

// One decimal place in units of 1024 * 1024 bytes: 1572864 becomes "1.5 MiB". Even the largest
// 64-bit size fits the 32-character buffer.
std::string megabytes(std::uintmax_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

/// A bar on the last line of a terminal, redrawn after every file; nothing elsewhere.
class ProgressBar {
public:
    ProgressBar(std::size_t files, std::uintmax_t bytes)
        : files_(files), bytes_(bytes), shown_(isatty(STDOUT_FILENO) != 0) {}

    // Goes back to the start of the line and erases it with the terminal's escape sequence. draw()
    // does neither, so clear() must come between a draw and whatever is printed next.
    void clear() {
        if (shown_) std::printf("\r\033[K");
    }
    // The bar follows bytes rather than files, so one large file weighs more than many small ones:
    // 25 of 100 bytes gives 7.5, cut to 7 marks. With no bytes to send the bar is full, which
    // avoids dividing by zero. bytesDone must not exceed the total, or the count of dots turns
    // negative.
    void draw(std::size_t filesDone, std::uintmax_t bytesDone) {
        if (!shown_) return;
        constexpr int kWidth = 30;
        const double part =
            bytes_ == 0 ? 1.0 : static_cast<double>(bytesDone) / static_cast<double>(bytes_);
        const int filled = static_cast<int>(part * kWidth);
        std::printf("[%s%s] %zu/%zu files  %s of %s", std::string(filled, '#').c_str(),
                    std::string(kWidth - filled, '.').c_str(), filesDone, files_,
                    megabytes(bytesDone).c_str(), megabytes(bytes_).c_str());
        std::fflush(stdout);
    }

private:
    std::size_t files_;
    std::uintmax_t bytes_;
    bool shown_;
};

// Checks the path, collects the files, logs in and sends them one by one, stopping at the first
// failure. Returns the process exit code.
int put(const FtpOptions& options) {
    useProject(options);
    const std::string local = fs::absolute(options.localPath).lexically_normal().generic_string();
    const std::string& develop = lframe::LDefine::FullPath::Project::Develop();
    // Normalising keeps a trailing slash, so "_Developer/" would not equal the tree's own path.
    // The size test leaves a lone "/" intact.
    const std::string trimmed =
        local.size() > 1 && local.back() == '/' ? local.substr(0, local.size() - 1) : local;
    // The slash added to the prefix matters: without it a sibling such as "_DeveloperOld" would
    // pass as part of the tree.
    if (trimmed != develop && trimmed.rfind(develop + "/", 0) != 0) {
        std::fprintf(
            stderr,
            "ftp put: %s is not under the project's %s; remote names are taken from that tree\n",
            trimmed.c_str(), develop.c_str());
        return 1;
    }
    std::vector<std::string> files;
    std::error_code ec;
    // The extension filter applies to folders; a file named directly is sent whatever its ending.
    // A path that does not exist fails both tests and reaches the message below.
    if (fs::is_directory(trimmed, ec)) {
        lframe::LTool_File::GetAllFiles(trimmed, files, options.extensions);
    } else if (fs::is_regular_file(trimmed, ec)) {
        files.push_back(trimmed);
    } else {
        std::fprintf(stderr, "ftp put: no file or folder %s\n", trimmed.c_str());
        return 1;
    }
    // Comes after the path checks, so a wrong path is reported without contacting the server.
    // logIn has already printed the reason when it returns null.
    auto client = logIn("put");
    if (!client) return 1;

    std::uintmax_t total = 0;
    for (const std::string& file : files) total += fs::file_size(file, ec);
    ProgressBar bar(files.size(), total);
    std::uintmax_t sent = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Used for the report lines; Put() is given the local path.
        const std::string remote = lframe::FTPClientHelper::RemoteNameOf(files[i]);
        const std::uintmax_t size = fs::file_size(files[i], ec);
        // i is the number of files already finished, so the bar does not count the one about to be
        // sent.
        bar.draw(i, sent);
        try {
            client->Put(files[i]);
        } catch (const std::exception& e) {
            // The bar has to go before the result is printed, or its remains would share the line.
            bar.clear();
            std::printf("[%zu/%zu] %s  FAILED: %s\n", i + 1, files.size(), remote.c_str(),
                        e.what());
            // Files go in order and the loop stops here, so i is also the number sent: a failure
            // at i = 3 means 3 files arrived.
            std::fprintf(stderr, "ftp put: %zu of %zu files sent\n", i, files.size());
            return 1;
        }
        sent += size;
        bar.clear();
        std::printf("[%zu/%zu] %s  %ju bytes\n", i + 1, files.size(), remote.c_str(), size);
        std::fflush(stdout);
    }
    try {
        // A failure here still gives exit code 1, but with its own message, so that the user knows
        // the uploads themselves went through.
        client->DisConnect();
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "ftp put: every file was sent, but closing the connection failed: %s\n",
                     e.what());
        return 1;
    }
    return 0;
}

int list(const FtpOptions& options) {
    useProject(options);
    auto client = logIn("ls");
    if (!client) return 1;
    try {
        if (options.longListing) {
            // Written as it came, without a format string, so a '%' in a file name is harmless to
            // the output.
            std::fputs(client->GetFileInfo(options.remoteDir).c_str(), stdout);
        } else {
            // Empty names are dropped rather than printed as blank lines.
            for (const std::string& name : client->Dir(options.remoteDir))
                if (!name.empty()) std::printf("%s\n", name.c_str());
        }
        client->DisConnect();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ftp ls: %s\n", e.what());
        return 1;
    }
    return 0;
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* ftp = app.add_subcommand(
        "ftp",
        "Publish build output to the FTP server of the project's settings (FTPUrl, "
        "FTPUserName; the password from LFRAME_FTP_PASSWORD)");
    // Plain `lframe ftp` is a parse error, since put or ls must follow.
    ftp->require_subcommand(1);
    // --project and --verbose may also follow the subcommand.
    ftp->fallthrough();
    // Both callbacks share this object, which keeps it alive until parsing has filled it and the
    // chosen one runs.
    auto options = std::make_shared<FtpOptions>();
    ftp->add_option("-p,--project", options->project,
                    "The project folder, holding _Developer (default: .)");
    ftp->add_flag("-v,--verbose", options->verbose, "Show every server reply");

    // Added after fallthrough() because a CLI11 subcommand copies that setting from its parent
    // when it is created.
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
    putCommand->callback([options] { cli::exitCode() = put(*options); });

    auto* lsCommand =
        ftp->add_subcommand("ls", "List the names in a remote folder (default: the FTPUrl folder)");
    lsCommand->add_option("remote_dir", options->remoteDir, "Folder below the FTPUrl folder");
    lsCommand->add_flag("-l,--long", options->longListing,
                        "The server's full listing (LIST) instead of names");
    lsCommand->callback([options] { cli::exitCode() = list(*options); });
});

}  // namespace
