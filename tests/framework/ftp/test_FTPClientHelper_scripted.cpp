// The socket FTP client against a scripted server: replies cut into pieces or sent together, a
// hostile PASV address, silence, cut-off downloads, and the lock all clients share.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "ScriptedFtpServer.h"
#include "engine/log/LogCapture.h"
#include "ftp/FTPClientHelper.h"
#include "support/TempDir.h"
#include "tools/LIOException.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::FTPClientHelper;
using lframe::LIOException;
using lframe::test::ScriptedFtpServer;
using Session = ScriptedFtpServer::Session;

/// Points the client at the scripted server.
void aim(FTPClientHelper& ftp, const ScriptedFtpServer& server) {
    // The address has to be numeric: Connect fails for names such as localhost. A test that needs
    // another host calls SetRemoteHost after aim, because aim overwrites it.
    ftp.SetRemoteHost("127.0.0.1");
    ftp.SetRemotePort(server.port());
    ftp.SetRemoteUser("builder");
    ftp.SetRemotePass("pw");
}

/// PASV answered with a listener of the session's own; the port.
void answerPasv(Session& s) {
    // The listener must be open before the reply names its port, since the client may connect as
    // soon as it has read the reply.
    const int port = s.listenForData();
    s.answer(Session::pasvReply("127.0.0.1", port));
}

TEST(FTPClientHelperScripted, TheDataConnectionGoesToTheControlPeerWhateverPasvNames) {
    // A listener on another loopback address, on the very port the data connection should use.
    std::atomic<int> decoy{-1};
    // The script runs while the test's own thread is blocked inside Connect and Dir, so the decoy
    // descriptor crosses threads and is held in an atomic.
    ScriptedFtpServer server([&decoy](Session& s) {
        s.logIn();
        const int port = s.listenForData("127.0.0.1");
        // The decoy opens before the reply goes out, so a client that obeyed the reply would find
        // a listener there and leave a connection for the poll below to see.
        decoy = ScriptedFtpServer::listenOn("127.0.0.2", port);
        s.answer(Session::pasvReply("127.0.0.2", port));
        s.readCommand();  // NLST
        if (!s.acceptData()) return;
        s.send("150 here it comes\r\n");
        s.sendData("a.txt\r\nb.txt\r\n");
        s.closeData();
        s.send("226 done\r\n");
        s.staySilent();
    });
    FTPClientHelper ftp;
    aim(ftp, server);
    ftp.Connect();
    // The listing is split at its line breaks and the last piece is kept: two names, each ended by
    // a break, give three entries, the third empty.
    EXPECT_EQ(ftp.Dir(""), (std::vector<std::string>{"a.txt", "b.txt", ""}));
    // poll ignores a negative descriptor and returns 0, so without this check a decoy that failed
    // to open would pass as one nobody connected to.
    ASSERT_GE(decoy, 0);
    // A listening socket polls as readable once a connection is waiting to be accepted. Dir has
    // already returned, so a zero timeout is enough.
    pollfd p{decoy.load(), POLLIN, 0};
    EXPECT_EQ(::poll(&p, 1, 0), 0) << "the client connected where the PASV reply pointed";
    ::close(decoy.load());
}

TEST(FTPClientHelperScripted, RepliesAreReadWholeHoweverTheyArrive) {
    engine::LogCapture log;
    ScriptedFtpServer server([](Session& s) {
        // A greeting of three lines in three pieces.
        s.send("220-Welcome\r\n");
        // The pause keeps TCP from joining the pieces. Neither 220- line ends the reply, so the
        // client has to go on reading until the code is followed by a blank.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        s.send("220-to the scripted server\r\n");
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        s.send("220 ready\r\n");
        s.answer("230 no password needed");  // USER: no PASS follows
        s.answer("200 type set");
        answerPasv(s);
        s.readCommand();  // NLST
        if (!s.acceptData()) return;
        // The preliminary and the final reply in one piece, before the data.
        s.send("150 listing\r\n226 listing sent\r\n");
        // The 226 went out before this data, so the client must keep the second reply for later
        // and still read the data connection to its end.
        s.sendData("x.b\r\n");
        s.closeData();
        s.answer("257 made");
        // This answers MKD a/b. The refusal must not stop MkDir, which goes on to a/b/c because a
        // level may exist already.
        s.answer("550 exists");
        s.answer("257 made");
        s.staySilent();
    });
    FTPClientHelper ftp;
    aim(ftp, server);
    ftp.Connect();
    EXPECT_TRUE(ftp.Connected());
    EXPECT_EQ(ftp.Dir(""), (std::vector<std::string>{"x.b", ""}));
    // Changing to "." sends no command, as the list below shows. A CWD here would use up the 257
    // scripted for the first MKD.
    ftp.ChDir(".");
    ftp.MkDir("a/b/c");
    EXPECT_EQ(server.commands(),
              (std::vector<std::string>{"USER builder", "TYPE I", "PASV", "NLST ", "MKD a",
                                        "MKD a/b", "MKD a/b/c"}));
    EXPECT_TRUE(log.contains(engine::LogType::Log, " #2220-Welcome"));
    EXPECT_TRUE(log.contains(engine::LogType::Log, " #2220-to the scripted server"));
    EXPECT_TRUE(log.containsFragment(engine::LogType::Log, " #1220-Welcome"));
}

TEST(FTPClientHelperScripted, ABadPasvReplyFailsTheOperation) {
    // A port nobody listens on: bound, never listened, closed.
    const int probe = ScriptedFtpServer::listenOn("127.0.0.1", 0);
    // The system chose the port, so it has to be read back while the socket is still open.
    const int closedPort = ScriptedFtpServer::boundPort(probe);
    ::close(probe);
    struct Case {
        std::string reply;
        std::string error;
    };
    // Only the blanks after the commas make this malformed; without them the last two numbers
    // would give port 4 * 256 + 1 = 1025.
    const std::string malformed = "227 Entering Passive Mode (127, 0, 0, 1, 4, 1)";
    // The cases fail at three stages: parsing the address, connecting to it, and the reply code
    // itself. For a refusal the error text is the reply without its code and the blank after it.
    const Case cases[] = {
        {malformed, "Malformed PASV strReply: " + malformed},
        {Session::pasvReply("127.0.0.1", closedPort), "无法连接ftp服务器"},
        {"425 Can't open data connection.", "Can't open data connection."},
    };
    for (const Case& c : cases) {
        ScriptedFtpServer server([&c](Session& s) {
            s.logIn();
            s.answer(c.reply);
            s.staySilent();
        });
        FTPClientHelper ftp;
        aim(ftp, server);
        ftp.Connect();
        try {
            (void)ftp.Dir("");
            ADD_FAILURE() << "accepted " << c.reply;
        } catch (const LIOException& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST(FTPClientHelperScripted, ARefusedGreetingIsAnsweredWithQuitARefusedUserIsNot) {
    // The greeting answers no command, so it is sent unasked. The 221 then waits for the command
    // the client sends on being refused, which must be QUIT.
    ScriptedFtpServer busy([](Session& s) {
        s.send("421 Too many users, try later.\r\n");
        s.answer("221 bye");
    });
    FTPClientHelper first;
    aim(first, busy);
    try {
        first.Connect();
        ADD_FAILURE() << "logged in to a busy server";
    } catch (const LIOException& e) {
        EXPECT_EQ(std::string(e.what()), "Too many users, try later.");
    }
    EXPECT_FALSE(first.Connected());
    EXPECT_EQ(busy.commands(), (std::vector<std::string>{"QUIT"}));

    ScriptedFtpServer strict([](Session& s) {
        s.send("220 ready\r\n");
        s.answer("530 This server is for known users only.");
        s.staySilent();
    });
    FTPClientHelper second;
    aim(second, strict);
    try {
        second.Connect();
        ADD_FAILURE() << "logged in as an unknown user";
    } catch (const LIOException& e) {
        EXPECT_EQ(std::string(e.what()), "This server is for known users only.");
    }
    EXPECT_FALSE(second.Connected());
    EXPECT_EQ(strict.commands(), (std::vector<std::string>{"USER builder"}));
}

TEST(FTPClientHelperScripted, AGreetingThatNeverEndsIsCutOffBySizeOrByTheDeadline) {
    struct Case {
        const char* what;
        int pauseMs;  // between pieces of greeting lines
        std::errc code;
    };
    // Each case can reach only its own limit. Slow pieces of 20 bytes, one per 10 ms, come to
    // about 6000 bytes in 3000 ms, far below 1 MiB. They also show that the deadline covers the
    // whole reply, since a timeout restarted by each piece would not expire.
    const Case cases[] = {
        {"as fast as it can: past 1 MiB", 0, std::errc::message_size},
        {"a line every 10 ms: past 3000 ms", 10, std::errc::timed_out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedFtpServer server([&c](Session& s) {
            // The fast piece is 64 + 2 + 4 = 70 bytes, so roughly 15,000 of them pass 1 MiB. It
            // ends in an open 220-, which the next piece completes, so no line ever has the code
            // followed by a blank.
            const std::string piece = c.pauseMs > 0 ? std::string("220-still greeting\r\n")
                                                    : std::string(64, 'x') + "\r\n220-";
            // Eight seconds is longer than the client's 3000 ms deadline, so the client should
            // give up first; the limit still ends the script if it does not. A failed send ends
            // the loop sooner.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(8);
            s.send("220-welcome\r\n");
            while (std::chrono::steady_clock::now() < end && s.send(piece))
                if (c.pauseMs > 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
        });
        FTPClientHelper ftp;
        aim(ftp, server);
        try {
            ftp.Connect();
            ADD_FAILURE() << "logged in on a greeting that never ended";
        } catch (const LIOException& e) {
            EXPECT_EQ(e.code(), c.code) << e.what();
        }
        EXPECT_FALSE(ftp.Connected());
        // Unlike the refusal with 421, a greeting that was never complete is not answered with
        // QUIT.
        EXPECT_TRUE(server.commands().empty());
    }
}

TEST(FTPClientHelperScripted, ListedNamesThatWouldLeaveTheFolderAreNotDownloaded) {
    lframe::test::TempDir dir;
    engine::LogCapture log;
    ScriptedFtpServer server([](Session& s) {
        s.logIn();
        answerPasv(s);
        s.readCommand();  // NLST
        if (!s.acceptData()) return;
        s.send("150 listing\r\n");
        // One name climbs directly, one is absolute, and one enters sub and then climbs two
        // levels, ending beside the folder. Only ok.txt stays inside, so the script below holds
        // replies for a single download.
        s.sendData("../escaped.txt\r\n/etc/escaped.txt\r\nsub/../../escaped.txt\r\nok.txt\r\n");
        s.closeData();
        s.send("226 done\r\n");
        // Replies are matched to commands by position alone, so the script must follow the
        // client's order for a binary download: PASV, TYPE, then RETR.
        answerPasv(s);
        s.answer("200 type set");
        s.readCommand();  // RETR ok.txt
        if (!s.acceptData()) return;
        s.send("150 sending\r\n");
        s.sendData("fine");
        s.closeData();
        s.send("226 sent\r\n");
        s.staySilent();
    });
    // The folder lies one level below the temporary directory, so a name that climbs out by one
    // level would land where the test can look for it.
    const fs::path folder = dir.path() / "in";
    fs::create_directories(folder);
    FTPClientHelper ftp;
    aim(ftp, server);
    ftp.Connect();
    ftp.Get("", folder.string());
    EXPECT_EQ(lframe::test::readText(folder / "ok.txt"), "fine");
    EXPECT_FALSE(fs::exists(dir.path() / "escaped.txt"));
    EXPECT_EQ(log.count(engine::LogType::Error), 3);
    EXPECT_TRUE(
        log.contains(engine::LogType::Error,
                     "Get refused remote name ../escaped.txt: it leaves " + folder.string()));
    // The refusal must come before the name is used in a command: leaving the local file unwritten
    // is not enough.
    for (const std::string& command : server.commands())
        EXPECT_EQ(command.find("escaped"), std::string::npos) << command;
}

TEST(FTPClientHelperScripted, ASilentDataConnectionTimesOut) {
    ScriptedFtpServer server([](Session& s) {
        s.logIn();
        answerPasv(s);
        s.readCommand();
        if (!s.acceptData()) return;
        s.send("150 listing\r\n");
        s.staySilent();  // the data connection stays open and empty
    });
    FTPClientHelper ftp;
    aim(ftp, server);
    ftp.Connect();
    try {
        (void)ftp.Dir("");
        FAIL() << "a silent data connection gave a listing";
    } catch (const LIOException& e) {
        EXPECT_EQ(e.code(), std::errc::timed_out) << e.what();
    }
}

TEST(FTPClientHelperScripted, ACutOffDownloadLeavesNoPartialFileAndKeepsTheOldOne) {
    lframe::test::TempDir dir;
    engine::LogCapture log;
    // Get sends TYPE between PASV and RETR, GetNoBinary does not. The flag keeps the script in
    // step; otherwise the later replies would answer the wrong commands.
    auto cutOff = [](Session& s, bool binary) {
        s.logIn();
        answerPasv(s);
        if (binary) s.answer("200 type set");
        s.readCommand();  // RETR
        if (!s.acceptData()) return;
        s.send("150 sending\r\n");
        s.sendData(std::string(1000, 'x'));
        // Closing the data connection is also how a complete download ends, so only the 426 that
        // follows tells the client that these 1000 bytes are not the whole file.
        s.closeData();
        s.send("426 Connection closed; transfer aborted.\r\n");
        s.staySilent();
    };
    ScriptedFtpServer binary([&cutOff](Session& s) { cutOff(s, true); });
    FTPClientHelper ftp;
    aim(ftp, binary);
    ftp.Connect();
    // Get reports the failure in the log and returns, while GetNoBinary below throws it. Both must
    // leave the target path as it was.
    ftp.Get("big.b", dir.str(), "");
    EXPECT_FALSE(fs::exists(dir.path() / "big.b"));
    EXPECT_FALSE(ftp.Connected());
    EXPECT_TRUE(
        log.contains(engine::LogType::Error, "Get file error : big.b -> " + dir.str() +
                                                 "/big.b e: Connection closed; transfer aborted."));

    // A file already there keeps its content: the download only replaces it once complete.
    lframe::test::writeText(dir.path() / "big.b", "the old build");
    ScriptedFtpServer plain([&cutOff](Session& s) { cutOff(s, false); });
    FTPClientHelper other;
    aim(other, plain);
    other.Connect();
    EXPECT_THROW(other.GetNoBinary("big.b", dir.str(), ""), LIOException);
    EXPECT_EQ(lframe::test::readText(dir.path() / "big.b"), "the old build");
    // Counting the directory's entries also catches a partial file left under another name: only
    // big.b itself may remain.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(FTPClientHelperScripted, HostNamesFailBeforeAnyConnection) {
    ScriptedFtpServer server([](Session& s) { s.logIn(); });
    for (const char* host : {"localhost", "ftp.example.org", "", "127.0.0.1:21", "127.1"}) {
        FTPClientHelper ftp;
        aim(ftp, server);
        ftp.SetRemoteHost(host);
        try {
            ftp.Connect();
            ADD_FAILURE() << "connected to " << host;
        } catch (const LIOException& e) {
            EXPECT_EQ(std::string(e.what()), "不能连接ftp服务器") << host;
        }
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST(FTPClientHelperScripted, ACommandTextWithALineBreakIsRefused) {
    ScriptedFtpServer server([](Session& s) {
        s.logIn();
        s.staySilent();
    });
    FTPClientHelper ftp;
    aim(ftp, server);
    ftp.Connect();
    // A line break ends an FTP command, so the first text would reach the server as DELE a.txt
    // followed by a separate RMD important. The second attempt shows that a bare line feed is
    // refused too.
    for (const auto& attempt : std::vector<std::function<void()>>{
             [&ftp] { ftp.Delete("a.txt\r\nRMD important"); },
             [&ftp] { ftp.Rename("a.txt\nRMD important", "b.txt"); },
             [&ftp] { ftp.MkDir("new\r\nDELE important"); },
         }) {
        try {
            attempt();
            ADD_FAILURE() << "a line break went through";
        } catch (const LIOException& e) {
            EXPECT_EQ(std::string(e.what()), "an FTP command may not hold a line break");
        }
    }
    for (const std::string& command : server.commands())
        EXPECT_EQ(command.find("RMD"), std::string::npos);
}

TEST(FTPClientHelperScripted, CommandExchangesOfAllClientsNeverOverlap) {
    using Clock = std::chrono::steady_clock;
    struct Exchange {
        int session;
        Clock::time_point received;
        Clock::time_point answered;
    };
    std::mutex mutex;
    std::vector<Exchange> exchanges;
    std::atomic<int> sessions{0};
    ScriptedFtpServer server([&](Session& s) {
        // The script runs once per connection and both clients are connected at once, so the
        // counter is atomic and the shared list is guarded by the mutex.
        const int id = sessions++;
        s.logIn();
        for (;;) {
            const std::string command = s.readCommand();
            if (command.empty() || command == "QUIT") break;
            const auto received = Clock::now();
            // A slow server: without the shared lock the other client's command would come now.
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
            // Taken before the reply is sent: once the client has it, the other client may start,
            // and a later timestamp could show an overlap that never happened.
            const auto answered = Clock::now();
            s.send("250 ok\r\n");
            std::lock_guard lock(mutex);
            exchanges.push_back({id, received, answered});
        }
        s.send("221 bye\r\n");
    });
    auto work = [&server] {
        FTPClientHelper ftp;
        aim(ftp, server);
        ftp.Connect();
        for (int i = 0; i < 10; ++i) ftp.ChDir("d" + std::to_string(i));
        ftp.DisConnect();
    };
    std::thread first(work);
    std::thread second(work);
    first.join();
    second.join();
    // Two clients with ten ChDir calls each give 20 records; login and QUIT are not recorded. A
    // shorter list would let the comparison below pass without having tested much.
    ASSERT_EQ(exchanges.size(), 20u);
    for (const Exchange& a : exchanges) {
        for (const Exchange& b : exchanges) {
            if (a.session == b.session) continue;
            // One exchange must end before the other begins, in either order. If one runs from 0
            // to 15 ms, a command from the other session received at 16 ms passes and one received
            // at 10 ms fails.
            EXPECT_TRUE(a.answered <= b.received || b.answered <= a.received)
                << "two exchanges overlapped";
        }
    }
}

}  // namespace
}  // namespace lframe::test
