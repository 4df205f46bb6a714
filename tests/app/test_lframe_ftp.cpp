// `lframe ftp` as a user runs it: publishing a project's build output to a real FTP server
// (pyftpdlib on loopback) with the project's settings and the password from the environment,
// from any project folder, and a message that names the step when it fails.
#include <stdlib.h>

#include <filesystem>
#include <optional>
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

// Runs the built lframe program as a child process against a pyftpdlib server whose home is a
// temporary folder, and checks the exit code, the output and the files that arrive. The fixture
// gives a test its own project, home and server, then sets the password in the environment and the
// server's address in the project's settings, so that both are in place before a child starts. run
// names the project with --project, while runIn changes into a folder first, to test how lframe
// finds the project from there. Both hand the child to finish, which reads the output to its end
// before it waits for the exit code.
constexpr const char* kPassword = "cli-Secret-4417";
const std::string kCli = lframe::test::buildProgram("app/lframe");

struct Result {
    int code;
    std::string output;
};

Result finish(ChildProcess& cli) {
    std::string output = cli.readAll();
    return {cli.wait(), output};
}

class LframeFtp : public ::testing::Test {
protected:
    // The password is set in the test process, from which the children take it. The constructor
    // runs again for the next test, so a value that one test leaves behind does not reach another.
    LframeFtp() : server_({{"builder", kPassword, home_.str()}}) {
        setenv("LFRAME_FTP_PASSWORD", kPassword, 1);
        useSettings(server_.url(), "builder");
    }

    // Replaces the whole settings file. Both values go into the JSON text without escaping, so
    // they must hold no quotes or backslashes.
    void useSettings(const std::string& url, const std::string& user) {
        writeText(settingsFile(), R"({"mVerSionSetting":{"FTPUrl":")" + url +
                                      R"(","FTPUserName":")" + user + R"("}})");
    }
    [[nodiscard]] fs::path settingsFile() const {
        return project_.path() / "_Developer/AssetData/FrameSetting.json";
    }

    /// `lframe ftp ARGS --project <the project>`; stdout too when `withStdout`.
    Result run(std::vector<std::string> args, bool withStdout = true) {
        // The caller gives only the subcommand and its arguments: {"ls", "Android"} becomes ftp ls
        // Android --project <folder>.
        args.insert(args.begin(), "ftp");
        args.push_back("--project");
        args.push_back(project_.str());
        ChildProcess cli(kCli, std::move(args), withStdout);
        return finish(cli);
    }

    /// `lframe ARGS` started in the folder `cwd`, as a user at a shell there.
    static Result runIn(const fs::path& cwd, std::vector<std::string> args) {
        // The word sh fills $0, so cwd is $1; shift drops it and leaves the program and its
        // arguments in "$@". exec puts lframe in the shell's place, which makes the exit code its
        // own, and a failed cd starts nothing.
        args.insert(args.begin(),
                    {"-c", "cd \"$1\" && shift && exec \"$@\"", "sh", cwd.string(), kCli});
        ChildProcess cli("/bin/sh", std::move(args), true);
        return finish(cli);
    }

    // home_ must stay declared before server_: members are built in the order of declaration, and
    // server_ takes home_.str() when it is built.
    lframe::test::TempDir home_;
    lframe::test::TempDir project_;
    lframe::test::PyFtpServer server_;
};

TEST_F(LframeFtp, PutPublishesAFolderWithALinePerFileAndLsListsIt) {
    writeText(project_.path() / "_Developer/AssetData/Android/ui.b", "ui bundle");
    writeText(project_.path() / "_Developer/AssetData/Android/map.b", "map");
    Result put = run({"put", (project_.path() / "_Developer/AssetData/Android").string()});
    ASSERT_EQ(put.code, 0) << put.output;
    // The search starts at the bracket, so whatever stands before it in the line is left open. The
    // remote name keeps the last folder of the local path, and "ui bundle" is 9 bytes long.
    EXPECT_NE(put.output.find("] Android/ui.b  9 bytes\n"), std::string::npos) << put.output;
    EXPECT_NE(put.output.find("] Android/map.b  3 bytes\n"), std::string::npos) << put.output;
    EXPECT_EQ(readText(home_.path() / "Android/ui.b"), "ui bundle");
    EXPECT_EQ(put.output.find(kPassword), std::string::npos);

    Result ls = run({"ls", "Android"});
    ASSERT_EQ(ls.code, 0) << ls.output;
    // Compared as a whole: sorted names, one to a line, and no warning or other text beside them.
    EXPECT_EQ(ls.output, "map.b\nui.b\n");
}

TEST_F(LframeFtp, PutTakesTheProjectFolderRelativeOrByDefaultTheCurrentOne) {
    writeText(project_.path() / "_Developer/AssetData/Android/ui.b", "ui bundle");
    writeText(project_.path() / "_Developer/VersionCode.json", "Android_1.0.0.1");
    // No --project: the folder the command runs in.
    const Result here = runIn(project_.path(), {"ftp", "put", "_Developer/AssetData/Android"});
    ASSERT_EQ(here.code, 0) << here.output;
    EXPECT_EQ(readText(home_.path() / "Android/ui.b"), "ui bundle");
    // A relative --project, with a slash at its end, from the folder above it.
    const std::string name = project_.path().filename().string();
    const Result above =
        runIn(project_.path().parent_path(),
              {"ftp", "-p", name + "/", "put", name + "/_Developer/VersionCode.json"});
    ASSERT_EQ(above.code, 0) << above.output;
    EXPECT_NE(above.output.find("] VersionCode.json  15 bytes"), std::string::npos) << above.output;
    EXPECT_EQ(readText(home_.path() / "VersionCode.json"), "Android_1.0.0.1");
}

TEST_F(LframeFtp, EachFailureNamesItsStepInOneLineAndKeepsTheClientsWords) {
    writeText(project_.path() / "_Developer/VersionCode.json", "{}");
    const std::string file = (project_.path() / "_Developer/VersionCode.json").string();
    const std::string at = "127.0.0.1:" + std::to_string(server_.port());
    // A server that waits longer than the client's 3 s before refusing a wrong password, and a
    // port where nothing listens any more.
    lframe::test::PyFtpServer slow({{"builder", kPassword, home_.str()}}, 4.0);
    // The letters elr allow changing folder, listing and reading but not storing, so the login
    // succeeds and only the transfer is refused.
    lframe::test::PyFtpServer reader({{"reader", "pw-r", home_.str(), "elr"}});
    std::optional<lframe::test::PyFtpServer> gone;
    gone.emplace(std::vector<lframe::test::PyFtpServer::User>{});
    const std::string goneUrl = gone->url();
    const std::string goneAt = "127.0.0.1:" + std::to_string(gone->port());
    // The server ran just to get a port that is free again now. Its address had to be copied
    // first, as the object no longer exists after this.
    gone.reset();

    struct Case {
        std::string url;
        std::string user;
        std::string password;
        std::string line;  // what the one line on stderr holds
    };
    // The cases follow the steps of a connection: connect, log in (refused, then unanswered),
    // change folder, transfer.
    const Case cases[] = {
        {goneUrl, "builder", kPassword,
         "lframe ftp put: cannot connect to " + goneAt +
             ": 不能连接ftp服务器 (nothing accepts "
             "connections there"},
        {server_.url(), "builder", "wrong-Pw-2",
         "lframe ftp put: cannot log in to " + at +
             " as builder: the server refused the password "
             "(check LFRAME_FTP_PASSWORD): 530 Authentication failed."},
        {slow.url(), "builder", "wrong-Pw-2",
         "lframe ftp put: cannot log in to 127.0.0.1:" + std::to_string(slow.port()) +
             " as builder: no reply to the password within 3 s; servers often delay their answer "
             "to a wrong password (check LFRAME_FTP_PASSWORD): "},
        {server_.url() + "no-such-folder", "builder", kPassword,
         "lframe ftp put: logged in to " + at +
             " as builder, but cannot change to the folder "
             "\"no-such-folder\" of FTPUrl: "},
        {reader.url(), "reader", "pw-r",
         "lframe ftp put: the transfer of VersionCode.json failed (0 of 1 files sent): "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url + " " + c.user);
        useSettings(c.url, c.user);
        setenv("LFRAME_FTP_PASSWORD", c.password.c_str(), 1);
        // Without stdout the output is the error line alone, which the checks on its start and its
        // single newline rely on.
        const Result r = run({"put", file}, false);
        EXPECT_EQ(r.code, 1) << r.output;
        // rfind from position 0 can match only at the start, so this is a test for a prefix. Where
        // the expected text ends in a colon and a space, the words after it are left open.
        EXPECT_EQ(r.output.rfind(c.line, 0), 0u) << r.output;
        // The first newline must also be the last character. Empty output would pass here, npos
        // being equal to size() - 1, but it fails the prefix check above.
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;  // one line
        EXPECT_EQ(r.output.find(c.password), std::string::npos) << r.output;
    }
    setenv("LFRAME_FTP_PASSWORD", kPassword, 1);
    useSettings(server_.url(), "builder");
    // The servers that have a user all share home_ as their folder, so this one check covers all
    // the failed uploads.
    EXPECT_FALSE(fs::exists(home_.path() / "VersionCode.json"));

    const Result missing = run({"ls", "no-such-folder"}, false);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.output.rfind("lframe ftp ls: cannot list \"no-such-folder\": ", 0), 0u)
        << missing.output;

    writeText(project_.path() / "elsewhere.txt", "x");
    // Lying in the project is not enough: this file is in the project's top folder and is still
    // refused.
    const Result outside = run({"put", (project_.path() / "elsewhere.txt").string()});
    EXPECT_EQ(outside.code, 1);
    EXPECT_NE(outside.output.find("is not under the project's"), std::string::npos)
        << outside.output;
}

TEST_F(LframeFtp, SaysWhichFileItLookedForAndWhichValuesAreDefaults) {
    writeText(settingsFile(), R"({"mVerSionSetting":{"FTPUrl":")" + server_.url() + R"("}})");
    Result r = run({"ls"}, false);
    EXPECT_EQ(r.code, 1);  // "admin" has no account there
    EXPECT_EQ(r.output.rfind("lframe ftp ls: warning: " + settingsFile().string() +
                                 " sets no FTPUserName; using the default FTPUserName admin\n",
                             0),
              0u)
        << r.output;

    // With no file, both values fall back to defaults and one warning names them together. The run
    // then tries port 21 on loopback, and the test leaves open at which step it fails.
    fs::remove(settingsFile());
    r = run({"ls"}, false);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.output.rfind("lframe ftp ls: warning: no settings file " + settingsFile().string() +
                                 "; using the defaults FTPUrl ftp://127.0.0.1:21/ and "
                                 "FTPUserName admin\n",
                             0),
              0u)
        << r.output;
}

}  // namespace
}  // namespace lframe::test
