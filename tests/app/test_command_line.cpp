// What the three programs say at a terminal and to a script: the exit code and the one line of a
// failure, --version, --quiet and --verbose, and progress drawn only on a terminal.
#include <sys/stat.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using lframe::test::ChildProcess;
using lframe::test::TempDir;
using lframe::test::writeText;

// Set once, when the test binary initialises its globals. Tests that run the hosts as well build
// their paths from the program's name instead.
const std::string kCli = lframe::test::buildProgram("app/lframe");

// What is left of a finished child: its exit code and the output that run() collected, so a test
// can check both together and print the text when a check fails.
struct Result {
    int code;
    std::string text;
};

/// Runs a program; `text` is its stderr alone, or stderr and stdout when `withStdout`.
Result run(const std::string& program, std::vector<std::string> args, bool withStdout = false) {
    // The output is read to its end before the wait. The other way round, a child with more output
    // than its pipe holds would block on writing while the parent blocks on waiting.
    ChildProcess child(program, std::move(args), withStdout);
    std::string text = child.readAll();
    return {child.wait(), text};
}

// Splits at newlines and drops empty lines, so "a\n\nb" gives "a" and "b". A last line without a
// newline still counts, and empty text gives no lines. The one-line checks therefore count lines
// that hold text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // Without this, a text lacking a final newline would never end the loop: npos + 1 wraps
        // round to 0 and the scan would start again from the beginning.
        if (end == std::string::npos) end = text.size();
        if (end > at) lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

/// The two hosts' arguments for data of their own in `root`.
std::vector<std::string> hostArgs(const std::string& edition, const TempDir& root,
                                  std::vector<std::string> more) {
    // Directories named after the edition keep the two hosts' data apart under one root, as in
    // "thistle-p" and "thistle-c". Runs with the same edition and root share them, and the mail
    // test relies on the cache name to find the log files.
    std::vector<std::string> args = {"--persistent-dir", root.str() + "/" + edition + "-p",
                                     "--cache-dir", root.str() + "/" + edition + "-c"};
    // The caller's arguments come last, after the two directory options and their values.
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Runs a table of failing command lines, each in a process of its own. Code 2 stands for a usage
// error and 1 for work that was started and failed, the meaning the hosts' --help text gives them.
TEST(CommandLine, EveryFailureIsOneLineOnStderrWithTheConventionalExitCode) {
    TempDir dir;
    const std::string d = dir.str();
    writeText(dir / "tree/a.txt", "a");
    writeText(dir / "table.json", "{}");
    writeText(dir / "garbage.zip", "not an archive");
    // JSON that breaks off after the key, so that building a bundle from this folder fails in the
    // parser. The folder itself exists and passes the argument check.
    writeText(dir / "bad/a/P.template", "{\"root\": ");
    // This folder serves two cases: it is the project that "ftp put" is run for, and the folder
    // that "new" refuses because it is not empty. The file elsewhere.txt lies in the project but
    // outside _Developer, which is what the ftp case needs.
    writeText(dir / "project/_Developer/AssetData/FrameSetting.json", "{}");
    writeText(dir / "project/elsewhere.txt", "x");
    writeText(dir / "host.toml", "# a host's options\nframes = 3\nbogus-key = 1\n");
    writeText(dir / "section.toml", "frames = 3\n\n[mail]\nserver = \"x\"\n");
    writeText(dir / "script.txt", "frame 1 tap 1 1\n");
    // The mode is set explicitly to 0644, readable by group and others, because the umask could
    // otherwise leave the file private to its owner and the expected refusal would not come.
    writeText(dir / "readable-secret", "abcdefghijklmnop\n");
    ::chmod((dir / "readable-secret").c_str(), 0644);
    // A real asset folder, so that the bundle case with version "1.0" gets past the directory
    // check and fails on the version.
    const std::string demo = std::string(LFRAME_DATA_DIR) + "/BundleData";

    // One command line and its expected outcome. `line` is searched for as a substring, so a case
    // can leave out wording that comes from the system, as the zip case with just "lframe zip: "
    // does.
    struct Case {
        std::string program;
        std::vector<std::string> args;
        int code;
        std::string line;  // what the one line on stderr holds
    };
    // An entry is meant to have a single thing wrong. The md5 case with --bogus, for example,
    // names a file that exists, so the option alone can be the reason for the failure.
    std::vector<Case> cases = {
        {"lframe",
         {},
         2,
         "lframe: a command is needed: bundle, fetch, ftp, md5, new, publish, scramble, "
         "unscramble, unzip, zip (see lframe --help)"},
        {"lframe", {"--bogus"}, 2, "lframe: unknown option --bogus (see lframe --help)"},
        {"lframe", {"nosuch"}, 2, "lframe: unknown command \"nosuch\"; the commands are: bundle,"},
        {"lframe", {"md5"}, 2, "lframe md5: files is required (see lframe md5 --help)"},
        {"lframe", {"md5", "--bogus", d + "/table.json"}, 2, "lframe md5: unknown option --bogus"},
        // The framework's own text, without its trace.
        {"lframe",
         {"md5", d + "/nope.txt"},
         1,
         "[Error] read md5 file error : " + d +
             "/nope.txt e: lframe::LFileNotFoundException: "
             "cannot open " +
             d + "/nope.txt: No such file or directory"},
        {"lframe",
         {"md5", d + "/tree"},
         1,
         "lframe md5: " + d + "/tree is a directory, not a file"},
        {"lframe", {"scramble", d + "/nope"}, 2, "lframe scramble: path: Path does not exist"},
        {"lframe", {"unscramble", d + "/nope"}, 2, "lframe unscramble: path: Path does not exist"},
        {"lframe",
         {"unscramble", d + "/table.json", "-e", ".txt"},
         1,
         "lframe unscramble: " + d + "/table.json does not end with .txt"},
        {"lframe",
         {"zip", d + "/nope", d + "/out.zip"},
         2,
         "lframe zip: source: Directory does not exist"},
        {"lframe", {"zip", d + "/tree", d + "/table.json/out.zip"}, 1, "lframe zip: "},
        {"lframe",
         {"unzip", d + "/nope.zip", d + "/out"},
         2,
         "lframe unzip: archive: File does not exist"},
        {"lframe",
         {"unzip", d + "/garbage.zip", d + "/out"},
         1,
         "[Exception] engine::ZipError: Cannot open " + d + "/garbage.zip: not a zip archive"},
        {"lframe", {"fetch"}, 2, "lframe fetch: source is required"},
        {"lframe",
         {"fetch", d + "/nope.b", d + "/got.b"},
         1,
         "lframe fetch: " + d + "/got.b  FAILED: LoadFileByPath Error srcPath = " + d +
             "/nope.b destPath = " + d + "/got.b (err = "},
        {"lframe",
         {"fetch", "--names-from", d + "/nope.txt", d, d + "/out"},
         1,
         "lframe fetch: cannot read the list of names " + d + "/nope.txt"},
        {"lframe", {"bundle"}, 2, "lframe bundle: a command is needed: build"},
        {"lframe", {"bundle", "frob"}, 2, "lframe bundle: unknown command \"frob\""},
        {"lframe",
         {"bundle", "build", d + "/nope", d + "/out"},
         2,
         "lframe bundle build: ASSET_DIR: Directory does not exist"},
        {"lframe",
         {"bundle", "build", demo, d + "/out", "--version", "1.0"},
         2,
         "lframe bundle build: --version: the version \"1.0\" is not four numbers joined by '.'"},
        {"lframe",
         {"bundle", "build", d + "/bad", d + "/out"},
         1,
         "lframe bundle build: a/P.template: invalid JSON"},
        {"lframe", {"publish"}, 2, "lframe publish: BUILD_DIR is required"},
        {"lframe",
         {"publish", d + "/tree", d + "/server"},
         2,
         "lframe publish: --version is required"},
        {"lframe",
         {"publish", d + "/tree", d + "/server", "--version", "1.0.1"},
         2,
         "is not four numbers joined by '.'"},
        {"lframe",
         {"publish", d + "/tree", d + "/server", "--version", "1.0.0.1"},
         1,
         "lframe publish: no resource list at " + d + "/tree/File/VersionResList.json"},
        {"lframe", {"new"}, 2, "lframe new: DIR is required"},
        {"lframe", {"new", d + "/project"}, 1, "/project is not empty; give a new or empty folder"},
        {"lframe", {"new", d + "/fresh", "--name", "9lives"}, 2, "\"9lives\" is no project name"},
        {"lframe", {"ftp"}, 2, "lframe ftp: a command is needed: put, ls"},
        {"lframe", {"ftp", "put"}, 2, "lframe ftp put: local_path is required"},
        {"lframe",
         {"ftp", "-p", d + "/nope", "ls"},
         2,
         "--project: Directory does not exist: " + d + "/nope"},
        {"lframe",
         {"ftp", "put", d + "/project/elsewhere.txt", "-p", d + "/project"},
         1,
         "lframe ftp put: " + d + "/project/elsewhere.txt is not under the project's " + d +
             "/project/_Developer"},
    };
    // Both hosts must fail in the same words, apart from their own name at the start and their own
    // prefix on environment variables.
    for (const std::string edition : {"thistle", "emberfolk"}) {
        // Joined to PACKAGED_DIR in the last case below, where the hint has to name
        // THISTLE_PACKAGED_DIR or EMBERFOLK_PACKAGED_DIR according to the program.
        std::string env = edition == "thistle" ? "THISTLE_" : "EMBERFOLK_";
        // Several cases pass "--frames 1" beside the faulty option, so that a host which wrongly
        // accepted it would end after one frame and fail the check instead of running on.
        const std::vector<Case> host = {
            {edition,
             {"--bogus"},
             2,
             edition + ": The following argument was not expected: --bogus (see " + edition +
                 " --help)"},
            {edition, {"--frames", "0"}, 2, edition + ": --frames: \"0\" is not a number above 0"},
            {edition, {"--quiet", "--verbose"}, 2, edition + ": --quiet excludes --verbose"},
            {edition, {"--next-scene", "Attic"}, 2, edition + ": --next-scene: "},
            {edition,
             {"--config", d + "/host.toml"},
             2,
             edition + ": " + d +
                 "/host.toml:3: unknown key \"bogus-key\" in the TOML config file"},
            {edition,
             {"--config", d + "/section.toml"},
             2,
             edition + ": " + d +
                 "/section.toml:3: unknown section [mail] in the TOML config file"},
            {edition, {"--config", d + "/nope.toml"}, 2, edition + ": "},
            {edition,
             {"--frames", "1", "--input-script", d + "/script.txt"},
             2,
             edition + ": " + d + "/script.txt:1: unknown command 'tap'"},
            {edition,
             {"--frames", "1", "--mail-password-file", d + "/readable-secret"},
             2,
             "group or others have access"},
            {edition,
             {"--frames", "1", "--packaged-dir", d + "/nope"},
             1,
             edition + ": no data folder at " + d + "/nope (give --packaged-dir or " + env +
                 "PACKAGED_DIR)"},
        };
        // Taken by copy because `host` is const and the arguments are rewritten: the edition's
        // private directories go in front of the case's own options.
        for (Case c : host) {
            c.args = hostArgs(edition, dir, c.args);
            cases.push_back(c);
        }
    }

    for (const Case& c : cases) {
        // The whole command line goes into the trace, since the checks below are the same lines
        // for all cases and would not tell which one failed.
        std::string shown = c.program;
        for (const std::string& arg : c.args) shown += " " + arg;
        SCOPED_TRACE(shown);
        // `withStdout` keeps its default of false, so the text is stderr alone and a message
        // printed to stdout would count as missing.
        const Result r = run(lframe::test::buildProgram("app/" + c.program), c.args);
        EXPECT_EQ(r.code, c.code) << r.text;
        const auto lines = linesOf(r.text);
        // This has to be an ASSERT because lines[0] is read next. It leaves the test at the first
        // case with no line or several, so the cases after it do not run.
        ASSERT_EQ(lines.size(), 1u) << r.text;
        EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
        // Stack trace entries begin with "  at ". The verbose test looks for the same mark, there
        // expecting it to be present.
        EXPECT_EQ(r.text.find("  at "), std::string::npos) << r.text;
    }
}

TEST(CommandLine, VerboseBringsTheTraceBackAndQuietLeavesOnlyWarningsAndErrors) {
    TempDir dir;
    const Result verbose = run(kCli, {"md5", "--verbose", dir.str() + "/nope.txt"});
    // Asking for more output must not change the outcome: the code is 1, as in the table's md5
    // case for a missing file.
    EXPECT_EQ(verbose.code, 1);
    EXPECT_NE(verbose.text.find("read md5 file error : "), std::string::npos) << verbose.text;
    // The newline in front makes sure the trace stands on lines of its own after the message.
    EXPECT_NE(verbose.text.find("\n  at "), std::string::npos) << verbose.text;

    // The framework's "EncryptAllTables Finish!" lines and the summary go; an error stays.
    writeText(dir / "tables/items.txt", "id,name\n1,a row long enough to be scrambled at all\n");
    // Both streams are captured here, as the checks concern what is printed at all and not where
    // it goes. The quiet runs below do the same, so an empty text means silence on both.
    const Result scrambled = run(kCli, {"scramble", dir.str() + "/tables"}, true);
    EXPECT_NE(scrambled.text.find("[Log] EncryptAllTables Finish!"), std::string::npos);
    EXPECT_NE(scrambled.text.find("1 table scrambled, 0 files skipped"), std::string::npos)
        << scrambled.text;
    // The option stands before the command here and after it in the md5 call below, so both
    // positions are covered.
    EXPECT_EQ(run(kCli, {"-q", "scramble", dir.str() + "/tables"}, true).text, "");
    const Result quietError = run(kCli, {"md5", "-q", dir.str() + "/nope.txt"}, true);
    EXPECT_EQ(linesOf(quietError.text).size(), 1u) << quietError.text;

    for (const std::string edition : {"thistle", "emberfolk"}) {
        SCOPED_TRACE(edition);
        // A run without errors or warnings has nothing left to print under --quiet, even over 30
        // frames with start-up and shutdown.
        const Result quiet =
            run(lframe::test::buildProgram("app/" + edition),
                hostArgs(edition, dir, {"--headless", "--quiet", "--frames", "30"}), true);
        EXPECT_EQ(quiet.code, 0);
        EXPECT_EQ(quiet.text, "");
    }
}

// Replays a recorded input script that ends up sending a mail while no mail server is configured.
// The console gets the bare message, and the log file gets the message with its trace.
TEST(CommandLine, AFailedMailIsOneLineAndItsTraceStaysInTheLogFile) {
    TempDir dir;
    const std::string tour = std::string(LFRAME_DATA_DIR) + "/Sessions/FrontTour.txt";
    const Result run1 = run(
        lframe::test::buildProgram("app/thistle"),
        hostArgs("thistle", dir, {"--headless", "--frames", "900", "--input-script", tour}), true);
    // The failed mail does not fail the program, hence code 0. The ASSERT stops the test here if
    // the host itself broke down, before its log folder is read.
    ASSERT_EQ(run1.code, 0) << run1.text;
    // The expected text runs on into "\n[Log] ", which proves that the next thing printed is
    // another log entry and not a trace line.
    EXPECT_NE(run1.text.find("[Error] front::SendMailException: the registration mail has no "
                             "mail-server setting\n[Log] "),
              std::string::npos)
        << run1.text;
    EXPECT_EQ(run1.text.find("  at "), std::string::npos) << run1.text;
    // The log's file name is not assumed: the contents of all files in the folder are joined and
    // searched. The order of a directory listing is unspecified, which does no harm to searches
    // for single strings. The second run below uses the same directories, so the files have to be
    // read before it starts.
    std::string logs;
    for (const auto& entry : fs::directory_iterator(dir / "thistle-c/GameLog"))
        logs += lframe::test::readText(entry.path());
    EXPECT_NE(logs.find("SendMailException"), std::string::npos) << logs;
    EXPECT_NE(logs.find("  at "), std::string::npos) << logs;

    // --quiet keeps the error and the warning, nothing else.
    const Result quiet =
        run(lframe::test::buildProgram("app/thistle"),
            hostArgs("thistle", dir,
                     {"--headless", "--quiet", "--frames", "900", "--input-script", tour}),
            true);
    // Comparing the whole list fixes the order of the two lines and fails on any further line.
    EXPECT_EQ(linesOf(quiet.text),
              (std::vector<std::string>{
                  "[Error] front::SendMailException: the registration mail has no mail-server "
                  "setting",
                  "[Warning] no fan page address is configured for the thistle edition"}));
}

/// Whether `commit` names a commit of the source tree's git repository.
bool isCommitOfThisCheckout(const std::string& commit) {
    // "cat-file -e" prints no contents and reports through its exit code whether the object
    // exists. The "^{commit}" suffix makes git resolve the name to a commit, so the hash of a file
    // or a tree is refused.
    ChildProcess git("/usr/bin/git",
                     {"-C", LFRAME_SOURCE_DIR, "cat-file", "-e", commit + "^{commit}"});
    git.readAll();
    return git.wait() == 0;
}

TEST(CommandLine, VersionNamesTheProgramTheCommitTheEditionAndTheLibraries) {
    // A plain existence test, because .git is a folder in an ordinary clone but a file in a linked
    // worktree.
    const bool checkout = fs::exists(fs::path(LFRAME_SOURCE_DIR) / ".git");
    // The end of the first line differs by program: the tool serves all editions, while a host
    // names the one it was built as.
    const std::pair<const char*, const char*> programs[] = {{"lframe", "for every edition"},
                                                            {"thistle", "edition thistle"},
                                                            {"emberfolk", "edition emberfolk"}};
    for (const auto& [program, edition] : programs) {
        SCOPED_TRACE(program);
        const Result r =
            run(lframe::test::buildProgram(std::string("app/") + program), {"--version"}, true);
        EXPECT_EQ(r.code, 0);
        const auto lines = linesOf(r.text);
        ASSERT_EQ(lines.size(), 2u) << r.text;
        // Built from a git checkout, the build names its commit (a later commit may not have
        // been built yet, so any commit of the checkout will do).
        std::smatch first;
        // The commit part is optional in the pattern, so this matches with or without it. Group 1
        // takes the 12 hex digits and leaves out a "-dirty" suffix, which git would not understand
        // as part of a name.
        ASSERT_TRUE(std::regex_match(
            lines[0], first,
            std::regex(std::string(program) + " " + LFRAME_PROJECT_VERSION +
                       "(?: \\(commit ([0-9a-f]{12})(?:-dirty)?\\))?, " + edition)))
            << lines[0];
        // Decides what the optional group left open: a commit must appear when the sources are a
        // checkout and must be absent otherwise.
        EXPECT_EQ(first[1].matched, checkout) << lines[0];
        if (first[1].matched) {
            EXPECT_TRUE(isCommitOfThisCheckout(first[1].str())) << lines[0];
        }
        // regex_match has to cover the whole line, so the order of the libraries is checked too.
        // Version numbers are matched loosely as digits and dots, so upgrading a library does not
        // break the test.
        EXPECT_TRUE(std::regex_match(
            lines[1], std::regex("built with SDL2 [0-9.]+, OpenSSL [0-9.]+, libcurl [0-9.]+, "
                                 "libzip [0-9.]+, .*FFmpeg \\(libavformat [0-9.]+.*")))
            << lines[1];
    }
}

TEST(CommandLine, EmberfolkSpeaksInItsOwnNameAndReadsItsOwnVariables) {
    TempDir dir;
    // Created before the variables below are set, so this host runs without them and is expected
    // to report Android.
    ChildProcess host(lframe::test::buildProgram("app/emberfolk"),
                      hostArgs("emberfolk", dir, {"--headless", "--frames", "30"}), true);
    // Its own variables, not thistle's.
    setenv("EMBERFOLK_PLATFORM", "iOS", 1);
    // A decoy: if emberfolk read the other edition's variable, the run would not report iOS.
    setenv("THISTLE_PLATFORM", "Windows", 1);
    ChildProcess withEnv(lframe::test::buildProgram("app/emberfolk"),
                         hostArgs("emberfolk", dir, {"--headless", "--frames", "1"}), true);
    // The variables live in the test process and would be inherited by the programs it starts
    // later, so they are removed as soon as the second host exists.
    unsetenv("EMBERFOLK_PLATFORM");
    unsetenv("THISTLE_PLATFORM");
    const std::string text = host.readAll();
    EXPECT_EQ(host.wait(), 0) << text;
    for (const char* line : {"emberfolk: running headless\n",
                             "[Log] emberfolk: running on Android (persistent data in ",
                             "[Log] emberfolk: ending after 30 frames\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    // The ban covers paths as well as messages. It can hold because hostArgs names the directories
    // after the edition, "emberfolk-p" and "emberfolk-c" here.
    EXPECT_EQ(text.find("thistle"), std::string::npos) << text;
    // The app data folder it logs at start is one that exists: the repository's data.
    EXPECT_NE(text.find(std::string("[Log] ") + LFRAME_DATA_DIR + "\n"), std::string::npos) << text;
    const std::string envText = withEnv.readAll();
    EXPECT_EQ(withEnv.wait(), 0);
    EXPECT_NE(envText.find("emberfolk: running on iOS"), std::string::npos) << envText;

    const Result help = run(lframe::test::buildProgram("app/emberfolk"), {"--help"}, true);
    EXPECT_EQ(help.code, 0);
    // rfind with position 0 tries a match at the very start and nowhere else, so this is a test
    // for a prefix.
    EXPECT_EQ(help.text.rfind("emberfolk: the LFrame app host, edition emberfolk.", 0), 0u)
        << help.text;
    EXPECT_NE(help.text.find("EMBERFOLK_MAIL_SERVER"), std::string::npos);
    // The help shows the option's default value, which has to be the repository's data folder.
    EXPECT_NE(help.text.find(std::string("--packaged-dir TEXT=") + LFRAME_DATA_DIR),
              std::string::npos)
        << help.text;
    EXPECT_NE(help.text.find("Exit status: 0 success, 1 the work failed, 2 a usage error"),
              std::string::npos);
    EXPECT_EQ(help.text.find("THISTLE_"), std::string::npos) << help.text;
}

/// Runs `lframe args` with a pseudo-terminal as its stdin, stdout and stderr (Python's pty), as
/// a person at a terminal does; the text is what the terminal got.
Result onTerminal(const std::vector<std::string>& args) {
    // With -c, Python's sys.argv[1:] is what follows the script: the program's path and its
    // arguments. pty.spawn returns a wait status that holds the exit code in its high byte, so
    // code 1 arrives as 256 and the shift turns it back into 1.
    std::vector<std::string> all = {
        "-c", "import pty, sys\nsys.exit(pty.spawn(sys.argv[1:]) >> 8)\n", kCli};
    all.insert(all.end(), args.begin(), args.end());
    return run("/usr/bin/python3", all, true);
}

TEST(CommandLine, LongWorkRedrawsItsProgressOnATerminalAndPrintsNoneElsewhere) {
    TempDir dir;
    // Eight files of 256 KiB make 2 MiB to pack, which gives the progress line something to
    // advance through.
    std::string block(256 * 1024, 'x');
    for (int i = 0; i < 8; ++i) writeText(dir / ("tree/f" + std::to_string(i) + ".bin"), block);

    const Result terminal = onTerminal({"zip", dir.str() + "/tree", dir.str() + "/one.zip"});
    EXPECT_EQ(terminal.code, 0) << terminal.text;
    // The line redrawn in place, complete at the end, cleared before the result.
    EXPECT_NE(terminal.text.find("\r\033[Kzip one.zip  ["), std::string::npos) << terminal.text;
    EXPECT_NE(terminal.text.find("100%"), std::string::npos) << terminal.text;
    // The line is cleared directly before the result, so no rest of the progress bar stays in
    // front of the path. The program's "\n" arrives as "\r\n" because the terminal translates it.
    EXPECT_NE(terminal.text.find("\r\033[K" + dir.str() + "/one.zip\r\n"), std::string::npos)
        << terminal.text;

    // Stdout is left out because the zip command prints the archive's path there as its result;
    // stderr is where progress would appear.
    const Result piped = run(kCli, {"zip", dir.str() + "/tree", dir.str() + "/two.zip"});
    EXPECT_EQ(piped.code, 0);
    EXPECT_EQ(piped.text, "");  // stderr only: no progress outside a terminal

    // A file's size is known before it is fetched: the line says how much of it arrived.
    writeText(dir / "big.bin", std::string(2 * 1024 * 1024, 'y'));
    const Result fetched =
        onTerminal({"fetch", dir.str() + "/big.bin", dir.str() + "/fetched.bin"});
    EXPECT_EQ(fetched.code, 0) << fetched.text;
    EXPECT_NE(fetched.text.find("\r\033[Kfetch fetched.bin  ["), std::string::npos) << fetched.text;
    // The file is 2 × 1024 × 1024 bytes, which in units of 1024 reads as exactly 2.0 MiB.
    EXPECT_NE(fetched.text.find(" of 2.0 MiB"), std::string::npos) << fetched.text;
}

// Joins a root that already ends in "/" with a name, once for an HTTP address and once for a local
// folder.
TEST(CommandLine, FetchFromARootEndingInASlashBuildsNoDoubleSlash) {
    TempDir dir;
    writeText(dir / "server/Bundle/ui.b", "ui");
    // The failure line quotes the address that was built (nothing listens on port 9).
    const Result r = run(kCli, {"fetch", "http://127.0.0.1:9/root/", dir.str() + "/out", "a.b"});
    EXPECT_EQ(r.code, 1);
    // The space after "a.b" closes the address, so extra characters behind the name would fail the
    // check.
    EXPECT_NE(r.text.find("srcPath = http://127.0.0.1:9/root/a.b "), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("root//a.b"), std::string::npos) << r.text;
    // The local copy succeeds, and the name's folder part is recreated under the destination:
    // "Bundle/ui.b" ends up as out/Bundle/ui.b.
    const Result local =
        run(kCli, {"fetch", dir.str() + "/server/", dir.str() + "/out", "Bundle/ui.b"}, true);
    EXPECT_EQ(local.code, 0) << local.text;
    EXPECT_EQ(lframe::test::readText(dir / "out/Bundle/ui.b"), "ui");
}

}  // namespace
}  // namespace lframe::test
