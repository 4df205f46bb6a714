// The socket FTP client against a real FTP server (pyftpdlib on loopback).
#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "FtpTestProject.h"
#include "ftp/FTPClientHelper.h"
#include "tools/LIOException.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::FTPClientHelper;
using lframe::LIOException;
using lframe::LTool_File;
using lframe::test::readText;

// Drives the client through uploads, downloads, listings, directory commands and failures, and
// checks uploads on the server's disk instead of trusting the client's own answers. Remote names
// come from a file's place in the project's develop tree, while downloads go to folders under the
// temporary root. The client remembers its remote directory and logs in when a command needs it,
// so several tests go on using one after its connection was dropped. Failures reach a test either
// as LIOException or, for the binary Get, only as an error in log_.
class FTPClientHelperTest : public lframe::test::FtpTestProject {
protected:
    // The constructor taking credentials already logs in, so callers get a connected client
    // without calling Connect().
    [[nodiscard]] std::unique_ptr<FTPClientHelper> logIn(const std::string& remotePath = "") {
        return std::make_unique<FTPClientHelper>("127.0.0.1", remotePath, kUser, kPassword,
                                                 server_.port());
    }
    // Paths made here lie beside the server's home directory, under the same temporary root.
    [[nodiscard]] std::string local(const std::string& relative) const {
        return (root_.path() / relative).string();
    }
    // Reads the file straight from disk, so a fault in the client's download cannot hide a fault
    // in its upload.
    [[nodiscard]] std::string onServer(const std::string& relative) const {
        return readText(serverHome() / relative);
    }
};

TEST_F(FTPClientHelperTest, PublishesTheDevelopTreeUnderNamesRelativeToIt) {
    put(assetRoot() + "/Android/ui.b", "ui bundle");
    // This name contains ".b" but does not end in it, so it shows that the filter of the folder
    // upload compares endings.
    put(assetRoot() + "/Android/ui.b.meta", "meta");
    put(assetRoot() + "/File/BundleMap.json", "{}");
    const std::string version = put(develop() + "/VersionCode.json", "{\"v\":1}");

    auto ftp = logIn();
    ASSERT_TRUE(ftp->Connected());
    // A file below the asset root loses that whole prefix, while the version file, which lies
    // directly in the develop folder, loses only the develop path.
    EXPECT_EQ(FTPClientHelper::RemoteNameOf(assetRoot() + "/Android/ui.b"), "Android/ui.b");
    EXPECT_EQ(FTPClientHelper::RemoteNameOf(version), "VersionCode.json");

    ftp->Put(assetRoot(), {".b", ".json"});
    ftp->Put(version);
    EXPECT_EQ(onServer("Android/ui.b"), "ui bundle");
    EXPECT_EQ(onServer("File/BundleMap.json"), "{}");
    EXPECT_EQ(onServer("VersionCode.json"), "{\"v\":1}");
    EXPECT_FALSE(fs::exists(serverHome() / "Android/ui.b.meta"));
    EXPECT_TRUE(log_.contains(engine::LogType::Log, version));

    // pyftpdlib ends every name with CR LF: the listing keeps an empty last entry.
    EXPECT_EQ(ftp->Dir("Android"), (std::vector<std::string>{"ui.b", ""}));
    ftp->DisConnect();
    EXPECT_FALSE(ftp->Connected());
}

TEST_F(FTPClientHelperTest, AWrongPasswordFailsWithTheServersTextAndThePasswordIsNeverLogged) {
    // The default constructor makes no connection; host, port, user and password must be set
    // before Connect().
    FTPClientHelper ftp;
    ftp.SetRemoteHost("127.0.0.1");
    ftp.SetRemotePort(server_.port());
    ftp.SetRemoteUser(kUser);
    ftp.SetRemotePass("not-the-password-42");
    try {
        ftp.Connect();
        FAIL() << "logged in with a wrong password";
    } catch (const LIOException& e) {
        EXPECT_EQ(std::string(e.what()), "Authentication failed.");
    }
    EXPECT_FALSE(ftp.Connected());

    // The same object is used again, so a refused login must leave it able to connect once the
    // password is right. The log then covers both a failed and a successful login.
    ftp.SetRemotePass(kPassword);
    ftp.Connect();
    EXPECT_TRUE(ftp.Connected());
    // Without this check the loop would pass on an empty log and prove nothing about the
    // passwords.
    ASSERT_FALSE(log_.messages().empty());
    for (const auto& m : log_.messages()) {
        EXPECT_EQ(m.text.find("not-the-password-42"), std::string::npos) << m.text;
        EXPECT_EQ(m.text.find(kPassword), std::string::npos) << m.text;
    }
}

TEST_F(FTPClientHelperTest, ListsSizesAndDescribesFiles) {
    lframe::test::writeText(serverHome() / "a.txt", "twelve bytes");
    lframe::test::writeText(serverHome() / "sub/b.txt", "b");
    auto ftp = logIn();
    EXPECT_EQ(ftp->Dir(""), (std::vector<std::string>{"a.txt", "sub", ""}));
    EXPECT_EQ(ftp->GetFileSize("a.txt"), 12);
    // Only the last path component is asked for, in the current directory.
    EXPECT_EQ(ftp->GetFileSize("elsewhere/a.txt"), 12);
    const std::string info = ftp->GetFileInfo("a.txt");
    EXPECT_NE(info.find("a.txt"), std::string::npos) << info;
    // The spaces on both sides keep 12 from matching inside a longer number, such as 120 or a time
    // of day.
    EXPECT_NE(info.find(" 12 "), std::string::npos) << info;
    EXPECT_THROW((void)ftp->GetFileSize("missing.txt"), LIOException);
}

TEST_F(FTPClientHelperTest, DownloadsOneFileOrEveryListedNameIntoAFolder) {
    lframe::test::writeText(serverHome() / "a.txt", "alpha");
    lframe::test::writeText(serverHome() / "b.txt", "beta");
    // A directory among the files gives the download by mask a listed name that it cannot fetch.
    fs::create_directories(serverHome() / "folder");
    const std::string into = local("downloads");
    fs::create_directories(into);
    auto ftp = logIn();

    // An empty third argument keeps the remote name for the local file.
    ftp->Get("a.txt", into, "");
    ftp->Get("a.txt", into, "renamed.txt");
    ftp->GetNoBinary("b.txt", into, "b-copy.txt");
    EXPECT_EQ(readText(into + "/a.txt"), "alpha");
    EXPECT_EQ(readText(into + "/renamed.txt"), "alpha");
    EXPECT_EQ(readText(into + "/b-copy.txt"), "beta");
    // Local paths are joined with '/': no file named "downloads\a.txt" beside the folder.
    for (const auto& entry : fs::directory_iterator(root_.path()))
        EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos) << entry.path();

    // By mask: "folder" cannot be fetched as a file; that Get logs its failure and drops the
    // connection, and the next one logs in again.
    const std::string all = local("all");
    fs::create_directories(all);
    // The empty mask lists a.txt, b.txt and folder. The failure on folder must not escape as an
    // exception, or the checks below would never run.
    ftp->Get("", all);
    EXPECT_EQ(readText(all + "/a.txt"), "alpha");
    EXPECT_EQ(readText(all + "/b.txt"), "beta");
    EXPECT_FALSE(fs::exists(all + "/folder"));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Error,
                                      "Get file error : folder -> " + all + "/folder e: "));
}

TEST_F(FTPClientHelperTest, ABinaryRoundTripKeepsEveryByte) {
    // The random bytes have CR LF pairs planted every 997 bytes, so a transfer that translated
    // line ends would change the content and its hash.
    const std::string original = put(assetRoot() + "/Android/big.b", randomBytes(5 * 1024 * 1024));
    auto ftp = logIn();
    ftp->Put(original);
    // The upload landed in Android/big.b. GetFileSize asks only for the last path component, so
    // the working directory has to be changed first.
    ftp->ChDir("Android");
    EXPECT_EQ(ftp->GetFileSize("big.b"), 5 * 1024 * 1024);
    const std::string into = local("back");
    fs::create_directories(into);
    ftp->Get("big.b", into, "");
    EXPECT_EQ(LTool_File::GetFileMD5(into + "/big.b"), LTool_File::GetFileMD5(original));
}

TEST_F(FTPClientHelperTest, PutByGuidSendsACopyUnderTheGuidAndNewPutByGuidSendsTheFileOfThatName) {
    const std::string file = put(local("out/game.apk"), "the build");
    auto ftp = logIn();

    // The copy named after the guid stands beside the source only during the upload; afterwards it
    // is gone and the source is unchanged.
    ftp->PutByGuid(file, "3f2a-guid");
    EXPECT_EQ(onServer("3f2a-guid"), "the build");
    EXPECT_FALSE(fs::exists(local("out/3f2a-guid")));
    EXPECT_EQ(readText(file), "the build");

    // A file already named like the guid is never overwritten: the operation fails, nothing goes.
    put(local("out/taken-guid"), "someone else's");
    EXPECT_THROW(ftp->PutByGuid(file, "taken-guid"), LIOException);
    EXPECT_EQ(readText(local("out/taken-guid")), "someone else's");
    EXPECT_FALSE(fs::exists(serverHome() / "taken-guid"));

    put(local("out/prepared-guid"), "prepared copy");
    // Only the folder of `file` matters here: the sibling named like the guid is sent, hence
    // "prepared copy" and not "the build". Unlike the temporary copy of PutByGuid, that sibling
    // stays on disk.
    ftp->NewPutByGuid(file, "prepared-guid");
    EXPECT_EQ(onServer("prepared-guid"), "prepared copy");
    EXPECT_TRUE(fs::exists(local("out/prepared-guid")));
    EXPECT_THROW(ftp->NewPutByGuid(file, "no-such-guid"), lframe::LFileNotFoundException);
}

TEST_F(FTPClientHelperTest, DirectoryAndFileCommandsWithTheirFailures) {
    lframe::test::writeText(serverHome() / "old.txt", "x");
    auto ftp = logIn();
    ftp->MkDir("a/b/c");
    ftp->MkDir("a/b/c");  // every level exists now: 550s, still a success
    EXPECT_TRUE(fs::is_directory(serverHome() / "a/b/c"));
    // Only the last level is removed; a must survive, because the rename below moves a file into
    // it.
    ftp->RmDir("a/b/c");
    EXPECT_FALSE(fs::exists(serverHome() / "a/b/c"));

    ftp->Rename("old.txt", "a/new.txt");
    EXPECT_EQ(onServer("a/new.txt"), "x");
    ftp->Delete("a/new.txt");
    EXPECT_FALSE(fs::exists(serverHome() / "a/new.txt"));

    // Failures carry the server's text without the code.
    try {
        ftp->Delete("a/new.txt");
        FAIL() << "deleted a missing file";
    } catch (const LIOException& e) {
        // rfind with position 0 is a test for a prefix: a reply code left in front of the text
        // would fail it, while anything after the phrase is allowed.
        EXPECT_EQ(std::string(e.what()).rfind("No such file or directory", 0), 0u) << e.what();
    }
    EXPECT_THROW(ftp->RmDir("never-made"), LIOException);
    EXPECT_THROW(ftp->Rename("missing.txt", "x.txt"), LIOException);
}

TEST_F(FTPClientHelperTest, ChDirFollowsTheWorkingDirectoryAcrossLogins) {
    fs::create_directories(serverHome() / "builds/today");
    FTPClientHelper ftp;
    // "." and "" ask nothing of the server, so they do not even log in.
    ftp.ChDir(".");
    ftp.ChDir("");
    EXPECT_FALSE(ftp.Connected());

    ftp.SetRemoteHost("127.0.0.1");
    ftp.SetRemotePort(server_.port());
    ftp.SetRemoteUser(kUser);
    ftp.SetRemotePass(kPassword);
    // No Connect() comes before this, so the first real directory change logs in by itself. The
    // second step is relative to the first, which gives "builds/today".
    ftp.ChDir("builds");
    ftp.ChDir("today");
    EXPECT_EQ(ftp.RemotePath(), "builds/today");
    ftp.PutByGuid(put(local("game.apk"), "apk"), "guid-1");
    EXPECT_EQ(onServer("builds/today/guid-1"), "apk");

    ftp.DisConnect();
    // Logging in again goes back to the same place.
    EXPECT_EQ(ftp.Dir(""), (std::vector<std::string>{"guid-1", ""}));
    // A refused change must not alter the remembered path, since the next login returns to it.
    EXPECT_THROW(ftp.ChDir("missing"), LIOException);
    EXPECT_EQ(ftp.RemotePath(), "builds/today");
}

TEST_F(FTPClientHelperTest, AFailedBinaryGetIsLoggedAndLeavesNoLocalFile) {
    const std::string into = local("downloads");
    fs::create_directories(into);
    auto ftp = logIn();
    // The binary Get swallows the failure, so a caller can notice it only by the dropped
    // connection, the absent file or the logged error.
    EXPECT_NO_THROW(ftp->Get("missing.bin", into, ""));
    EXPECT_FALSE(ftp->Connected());
    EXPECT_FALSE(fs::exists(into + "/missing.bin"));
    EXPECT_TRUE(log_.containsFragment(
        engine::LogType::Error, "Get file error : missing.bin -> " + into + "/missing.bin e: "));

    // The non-binary Get reports the same failure to its caller.
    EXPECT_THROW(ftp->GetNoBinary("missing.bin", into, ""), LIOException);
}

TEST_F(FTPClientHelperTest, TwoClientsOnTwoThreadsTransferSideBySide) {
    std::atomic<int> failures{0};
    // Each thread has its own client, local folder and remote folder, all told apart by `name`;
    // the failure counter is shared and therefore atomic.
    auto work = [&](const std::string& name) {
        try {
            FTPClientHelper ftp("127.0.0.1", "", kUser, kPassword, server_.port());
            const std::string into = local("in-" + name);
            fs::create_directories(into);
            for (int i = 0; i < 5; ++i) {
                const std::string file = name + std::to_string(i) + ".b";
                const std::string bytes =
                    randomBytes(64 * 1024 + static_cast<std::size_t>(i), static_cast<unsigned>(i));
                ftp.Put(put(assetRoot() + "/" + name + "/" + file, bytes));
                // The upload went to a name such as left/left0.b, while Get is given only left0.b.
                // Going back to "/" after it lets the next round's relative upload name start from
                // the root again.
                ftp.ChDir(name);
                ftp.Get(file, into, "");
                ftp.ChDir("/");
                // Get logs a failure instead of throwing it, so the content has to be compared to
                // notice a bad transfer.
                if (readText(into + "/" + file) != bytes) ++failures;
            }
            ftp.DisConnect();
        } catch (const std::exception&) {
            // An exception leaving a thread's function would end the whole process, so it is
            // counted as a failure here.
            ++failures;
        }
    };
    std::thread first(work, "left");
    std::thread second(work, "right");
    first.join();
    second.join();
    // Comes after both joins and before the count of errors, so messages still pending from the
    // threads are included.
    engine::Log::deliverPending();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(log_.count(engine::LogType::Error), 0);
}

TEST_F(FTPClientHelperTest, AServerThatStopsAnsweringFailsWithATimeOut) {
    // The login must finish before the server is paused, so that the time-out strikes the listing
    // and not the connection.
    auto ftp = logIn();
    server_.pause();
    try {
        (void)ftp->Dir("");
        FAIL() << "a silent server answered";
    } catch (const LIOException& e) {
        // The code tells a time-out apart from other failures that also arrive as LIOException.
        EXPECT_EQ(e.code(), std::errc::timed_out) << e.what();
    }
    server_.resume();
}

}  // namespace
}  // namespace lframe::test
