// The FTP uploader against a real FTP server (pyftpdlib on loopback): a project's tree lands in
// the same layout, uploads finish in the background, failures are logged.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "FtpTestProject.h"
#include "engine/net/FtpRequest.h"
#include "ftp/LFTP.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using engine::LogType;
using lframe::LFTP;
using lframe::test::readText;

class LFTPTest : public lframe::test::FtpTestProject {
protected:
    /// Lets the uploads end and hands their messages to the log capture.
    void finishUploads() {
        engine::FtpRequest::waitIdle();
        engine::Log::deliverPending();
    }
    [[nodiscard]] std::string onServer(const std::string& relative) const {
        return readText(serverHome() / relative);
    }
};

TEST_F(LFTPTest, UploadsATreeInTheProjectsLayoutLeavingOutTheListedEndings) {
    const std::string big = randomBytes(3 * 1024 * 1024);
    put(assetRoot() + "/Android/ui.b", "ui");
    put(assetRoot() + "/Android/ui.b.meta", "meta");
    put(assetRoot() + "/Android/SHOUT.META", "meta too");
    put(assetRoot() + "/Android/sub/deep/big.b", big);
    put(assetRoot() + "/File/BundleMap.json", "{}");

    LFTP::UploadDirectory(server_.url(), kUser, kPassword, assetRoot(), {".meta"});
    EXPECT_TRUE(log_.contains(LogType::Log, "upload done  " + assetRoot()));
    finishUploads();
    EXPECT_EQ(onServer("Android/ui.b"), "ui");
    EXPECT_EQ(onServer("Android/sub/deep/big.b"), big);
    EXPECT_EQ(onServer("File/BundleMap.json"), "{}");
    EXPECT_FALSE(fs::exists(serverHome() / "Android/ui.b.meta"));
    EXPECT_FALSE(fs::exists(serverHome() / "Android/SHOUT.META"));
    EXPECT_EQ(log_.count(LogType::Error), 0);

    // A file of the development directory itself goes to '/' + its name.
    LFTP::UploadFile(server_.url(), kUser, kPassword,
                     put(develop() + "/VersionCode.json", "{\"v\":2}"));
    finishUploads();
    EXPECT_EQ(onServer("VersionCode.json"), "{\"v\":2}");

    // Again, over directories that exist now: their MKDs fail without a word, the files are
    // replaced.
    put(assetRoot() + "/Android/ui.b", "ui, second build");
    LFTP::UploadDirectory(server_.url(), kUser, kPassword, assetRoot(), {".meta"});
    finishUploads();
    EXPECT_EQ(onServer("Android/ui.b"), "ui, second build");
    EXPECT_EQ(log_.count(LogType::Error), 0);
    EXPECT_EQ(log_.count(LogType::Warning), 0);
}

TEST_F(LFTPTest, AMissingFileStillChecksTheServerAndSaysDone) {
    const std::string missing = develop() + "/NotBuiltYet.json";
    LFTP::UploadFile(server_.url(), kUser, kPassword, missing);
    finishUploads();
    EXPECT_TRUE(log_.contains(LogType::Log, "upload done  " + missing));
    EXPECT_TRUE(fs::is_empty(serverHome()));
    EXPECT_EQ(log_.count(LogType::Error), 0);
}

TEST_F(LFTPTest, AServerThatFailsTheCheckGetsNothing) {
    put(assetRoot() + "/Android/ui.b", "ui");
    // A port nobody listens on: bound, never listened, closed.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&a), &length);
    const std::string closed = "ftp://127.0.0.1:" + std::to_string(ntohs(a.sin_port)) + "/";
    ::close(probe);

    struct Case {
        std::string url;
        std::string password;
    };
    for (const Case& c : {Case{closed, kPassword}, Case{server_.url(), "wrong-Pw-00"}}) {
        log_.clear();
        LFTP::UploadDirectory(c.url, kUser, c.password, assetRoot(), {});
        finishUploads();
        EXPECT_TRUE(log_.contains(LogType::Warning,
                                  "unable to connect ftp url = " + c.url + " name = " + kUser))
            << c.url;
        EXPECT_TRUE(log_.containsFragment(LogType::Error, "FtpError: ")) << c.url;
        for (const auto& m : log_.messages())
            EXPECT_EQ(m.text.find("wrong-Pw-00"), std::string::npos) << m.text;
    }
    EXPECT_TRUE(fs::is_empty(serverHome()));
}

TEST_F(LFTPTest, AnUploadTheServerRefusesIsLoggedWithItsFile) {
    // A second user who may only read.
    lframe::test::PyFtpServer readOnly({{"reader", "pw-r", serverHome().string(), "elr"}});
    const std::string file = put(assetRoot() + "/Android/ui.b", "ui");
    LFTP::UploadFile(readOnly.url(), "reader", "pw-r", file);
    finishUploads();
    const std::string failure = "请求数据流失败！ " + file + " engine::FtpError: ";
    ASSERT_TRUE(log_.containsFragment(LogType::Error, failure)) << log_.count(LogType::Error);
    EXPECT_FALSE(fs::exists(serverHome() / "Android/ui.b"));
    // The message was logged by the upload's callback on an FTP worker, not inside UploadFile.
    for (const auto& m : log_.messages()) {
        if (m.text.rfind(failure, 0) != 0) continue;
        ASSERT_FALSE(m.stackTrace().empty());
        EXPECT_EQ(m.stackTrace().find("TestBody"), std::string::npos) << m.stackTrace();
    }
}

TEST_F(LFTPTest, DirectoryLevelsWhoseAddressDoesNotParseAreLoggedAndSkipped) {
    LFTP::FtpCheckDirectoryExist("ftp://127.0.0.1:99999/a/b/file.b", kUser, kPassword);
    EXPECT_EQ(log_.count(LogType::Error), 2);
    EXPECT_TRUE(log_.containsFragment(LogType::Error, "bad ftp address ftp://127.0.0.1:99999/a: "));
    EXPECT_TRUE(
        log_.containsFragment(LogType::Error, "bad ftp address ftp://127.0.0.1:99999/a/b: "));

    // The levels of a good address are made from the top down.
    LFTP::FtpCheckDirectoryExist(server_.url() + "x/y/file.b", kUser, kPassword);
    EXPECT_TRUE(fs::is_directory(serverHome() / "x/y"));
    EXPECT_EQ(LFTP::FtpParseDirectory(server_.url() + "x/y/file.b"), server_.url() + "x/y");
}

}  // namespace
}  // namespace lframe::test
