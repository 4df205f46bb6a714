// `lframe ftp` as a user runs it: publishing a project's build output to a real FTP server
// (pyftpdlib on loopback) with the project's settings and the password from the environment.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/PyFtpServer.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::ChildProcess;
using lframe::test::readText;
using lframe::test::writeText;

constexpr const char* kPassword = "cli-Secret-4417";

struct Result {
    int code;
    std::string output;
};

class LframeFtp : public ::testing::Test {
protected:
    LframeFtp() : server_({{"builder", kPassword, home_.str()}}) {
        setenv("LFRAME_FTP_PASSWORD", kPassword, 1);
        writeText(
            project_.path() / "_Developer/AssetData/FrameSetting.json",
            R"({"mVerSionSetting":{"FTPUrl":")" + server_.url() + R"(","FTPUserName":"builder"}})");
    }

    Result run(std::vector<std::string> args) {
        args.insert(args.begin(), "ftp");
        args.push_back("--project");
        args.push_back(project_.str());
        ChildProcess cli(lframe::test::buildProgram("app/lframe"), std::move(args), true);
        std::string output = cli.readAll();
        return {cli.wait(), output};
    }

    lframe::test::TempDir home_;
    lframe::test::TempDir project_;
    lframe::test::PyFtpServer server_;
};

TEST_F(LframeFtp, PutPublishesAFolderWithALinePerFileAndLsListsIt) {
    writeText(project_.path() / "_Developer/AssetData/Android/ui.b", "ui bundle");
    writeText(project_.path() / "_Developer/AssetData/Android/map.b", "map");
    Result put = run({"put", (project_.path() / "_Developer/AssetData/Android").string()});
    ASSERT_EQ(put.code, 0) << put.output;
    EXPECT_NE(put.output.find("] Android/ui.b  9 bytes\n"), std::string::npos) << put.output;
    EXPECT_NE(put.output.find("] Android/map.b  3 bytes\n"), std::string::npos) << put.output;
    EXPECT_EQ(readText(home_.path() / "Android/ui.b"), "ui bundle");
    EXPECT_EQ(put.output.find(kPassword), std::string::npos);

    Result ls = run({"ls", "Android"});
    ASSERT_EQ(ls.code, 0) << ls.output;
    EXPECT_EQ(ls.output, "map.b\nui.b\n");
}

TEST_F(LframeFtp, EveryFailureIsReportedWithExitCodeOne) {
    writeText(project_.path() / "_Developer/VersionCode.json", "{}");
    writeText(project_.path() / "elsewhere.txt", "x");

    Result outside = run({"put", (project_.path() / "elsewhere.txt").string()});
    EXPECT_EQ(outside.code, 1);
    EXPECT_NE(outside.output.find("is not under the project's"), std::string::npos)
        << outside.output;

    setenv("LFRAME_FTP_PASSWORD", "wrong-Pw-2", 1);
    Result denied = run({"put", (project_.path() / "_Developer/VersionCode.json").string()});
    EXPECT_EQ(denied.code, 1);
    EXPECT_NE(denied.output.find("cannot log in"), std::string::npos) << denied.output;
    EXPECT_NE(denied.output.find("Authentication failed."), std::string::npos) << denied.output;
    EXPECT_EQ(denied.output.find("wrong-Pw-2"), std::string::npos) << denied.output;

    setenv("LFRAME_FTP_PASSWORD", kPassword, 1);
    Result missing = run({"ls", "no-such-folder"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(fs::is_empty(home_.path()));
}

}  // namespace
}  // namespace lframe::test
