// LVersionUpdate: the whole flow against a real static server (python3 -m http.server) on
// loopback, with bundles built and published by the real commands.
#include "update/LVersionUpdate.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "UpdateFixture.h"
#include "engine/platform/Application.h"
#include "resources/LResource.h"
#include "settings/LSerialize.h"
#include "tools/LTool_File.h"
#include "update/LDownload.h"
#include "update/UpdateJournal.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using Step = LDefine::VersionStep;

// The two sets differ in three ways: ui/Welcome changes its text, old/Gone is only in the packaged
// set, and fresh/New is only in the updated one. An update from one to the other therefore has to
// replace, delete and add.
const TextAssets kPackaged = {{"ui/Welcome", "packaged welcome"}, {"old/Gone", "gone"}};
const TextAssets kUpdated = {{"ui/Welcome", "updated welcome"}, {"fresh/New", "new text"}};

using Confirm = FrameAction<FrameAction<>, FrameAction<>>;

// A port on loopback with nothing listening.
int ClosedPort() {
    // The port in the address stays 0, so bind lets the kernel pick a free one and getsockname
    // reads it back. Closing the socket without ever listening leaves the number with no listener,
    // and a connect to it is refused at once.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A server that takes connections and never answers (the kernel completes the handshake of a
// listening socket that nobody accepts on).
class SilentServer {
public:
    // Binds to port 0 as ClosedPort does, but keeps the socket open and listening. A client can
    // connect and send its request, then waits for a reply that never comes.
    SilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size);
        ::listen(fd_, 16);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
        port_ = ntohs(address.sin_port);
    }
    // The port stays open only as long as this object lives, so a test has to keep it in scope
    // until its update has ended.
    ~SilentServer() { ::close(fd_); }
    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/";
    }

private:
    int fd_;
    int port_ = 0;
};

// A rename within one file system keeps the inode number, while a newly written file gets its own.
// Comparing the numbers tells a moved file from one fetched again. The result is 0 when the path
// cannot be read, so check that the file exists first.
ino_t Inode(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Adds a scripted answer to the consent question and checks of the device's files to the update
// fixture. A test publishes its bundles, calls StartFramework, sets the consent and then runs the
// flow. The consent comes after the start because it is stored on the running framework's resource
// object.
class LVersionUpdateTest : public UpdateFixture {
protected:
    // Packaged as kPackaged, kUpdated published as 1.0.0.1 and served.
    void PrepareUpdate() {
        Package(kPackaged);
        Publish(kUpdated, "1.0.0.1");
        Serve();
    }
    // Wraps the answer so that each question is counted and its frame noted before the answer
    // runs. The answer may invoke confirm or cancel inside the call, or keep one of them for
    // later.
    void SetConsent(std::function<void(FrameAction<>, FrameAction<>)> answer) {
        answer_ = std::move(answer);
        LFrame::Resource().OnVersionUpdate =
            Confirm([this](FrameAction<> confirm, FrameAction<> cancel) {
                ++asked_;
                askedInFrame_ = engine_->time().frameCount;
                answer_(confirm, cancel);
            });
    }
    void ConfirmAtOnce() {
        SetConsent([](FrameAction<> confirm, FrameAction<>) { confirm.Invoke(); });
    }
    // Hashes with the same function for both sides of a comparison, so a match means equal content
    // whatever form the digest text has.
    [[nodiscard]] std::string Md5(const fs::path& path) const {
        return LTool_File::GetFileMD5(path.generic_string());
    }
    // Nothing of the update reached the device's files.
    void ExpectDeviceUnchanged() {
        // Only the final places are looked at, not the staging folder. The check therefore also
        // holds after a failed try that left good files staged, as in the fault test below.
        EXPECT_EQ(VersionFile(), "");
        EXPECT_FALSE(fs::exists(Persistent("Bundle/ui.b")));
        EXPECT_FALSE(fs::exists(Persistent("Bundle/fresh.b")));
        EXPECT_EQ(SavedList()->mVersion.NumberText(), "0.0.0.0");
    }

    std::function<void(FrameAction<>, FrameAction<>)> answer_;
    int asked_ = 0;
    // No frame has the number -1, so a comparison with the current frame fails if the question was
    // never asked.
    std::int64_t askedInFrame_ = -1;
};

TEST_F(LVersionUpdateTest, FirstRunFetchesDeletesRecordsAndReloads) {
    PrepareUpdate();
    StartFramework();
    // A file of the packaged version that the new one no longer has.
    writeText(Persistent("Bundle/old.b"), "stale");
    ConfirmAtOnce();
    // Drops what the start logged, so that the demand for no warnings at all covers the update
    // alone.
    log_.clear();
    ASSERT_TRUE(RunUpdate());

    // The counts in the log follow from the two sets. One deletion is Bundle/old.b; the four
    // updates are Bundle/ui.b, Bundle/fresh.b, the manifest Bundle/Bundle.b and
    // File/BundleMap.json, the same four names compared by MD5 further down.
    EXPECT_EQ(asked_, 1);
    for (const char* line :
         {"ServerVersion: Android_1.0.0.1", "LocalVersion: Android_0.0.0.0", "Delete Asset 1",
          "Update Asset 4", "ConfrimUpdate  version", "Current step = ConfrimUpdate",
          "Current step = UpdateResource", "first ver = Android_0.0.0.0",
          "current ver = Android_1.0.0.1", "Current step = VersionDone"})
        EXPECT_TRUE(log_.contains(engine::LogType::Log, line)) << line;
    EXPECT_EQ(log_.texts(engine::LogType::Warning), std::vector<std::string>{});

    EXPECT_EQ(LTool_File::ReadAllText((root_.path() / "persistent/VersionCode.json").string()),
              "Android_1.0.0.1");
    for (const char* name :
         {"Bundle/ui.b", "Bundle/fresh.b", "Bundle/Bundle.b", "File/BundleMap.json"})
        EXPECT_EQ(Md5(Persistent(name)), Md5(Published("1.0.0.1", name))) << name;
    EXPECT_FALSE(fs::exists(Persistent("Bundle/old.b")));
    EXPECT_FALSE(fs::exists(Persistent(LVersionUpdate::kStagingFolder)));

    // The saved list is the server's: a later comparison fetches none of these again.
    const auto saved = SavedList();
    const auto served = LSerialize::LoadFromPath<LAssetBundleVersionInfo>(
        Published("1.0.0.1", "File/VersionResList.json").generic_string());
    EXPECT_EQ(saved->mVersion.NumberText(), "1.0.0.1");
    // The sizes have to match before the loop, which uses one index for both lists. The loop also
    // demands the same order of entries, not just the same set.
    ASSERT_EQ(saved->mUpdateAssetInfoList.size(), served->mUpdateAssetInfoList.size());
    for (std::size_t i = 0; i < saved->mUpdateAssetInfoList.size(); ++i) {
        EXPECT_EQ(saved->mUpdateAssetInfoList[i].filename,
                  served->mUpdateAssetInfoList[i].filename);
        EXPECT_EQ(saved->mUpdateAssetInfoList[i].md5, served->mUpdateAssetInfoList[i].md5);
    }

    // The manifest and the bundle map were read again: the new bundles load from the new files.
    EXPECT_EQ(LoadText("ui/Welcome"), "updated welcome");
    EXPECT_EQ(LoadText("fresh/New"), "new text");
}

// The device already holds the server's version, so the flow ends before it fetches the list. The
// byte order mark is a literal of its own because a hex escape takes in every hex digit after it,
// and the A of Android would count as one.
TEST_F(LVersionUpdateTest, EqualVersionsEndAfterTheVersionFiles) {
    PrepareUpdate();
    // The version text as the device writes it, platform included.
    writeText(root_.path() / "persistent/VersionCode.json",
              "\xEF\xBB\xBF"
              "Android_1.0.0.1");
    StartFramework();
    ConfirmAtOnce();
    ASSERT_TRUE(RunUpdate());
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Current step = GetVersionFile"));
    EXPECT_FALSE(log_.contains(engine::LogType::Log, "Current step = GetVersionListFile"));
    EXPECT_EQ(asked_, 0);
    EXPECT_FALSE(fs::exists(Persistent("Bundle/ui.b")));
    EXPECT_EQ(LVersionUpdate::mLocalVer.NumberText(), "1.0.0.1");
}

TEST_F(LVersionUpdateTest, ANewerVersionWithTheSameFilesIsRecordedWithoutAsking) {
    Package(kPackaged);
    Publish(kPackaged, "1.0.0.2");
    Serve();
    StartFramework();
    ConfirmAtOnce();
    ASSERT_TRUE(RunUpdate());
    EXPECT_EQ(asked_, 0);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Current step = VersionDone"));
    EXPECT_EQ(LTool_File::ReadAllText((root_.path() / "persistent/VersionCode.json").string()),
              "Android_1.0.0.2");
    EXPECT_EQ(SavedList()->mVersion.NumberText(), "1.0.0.2");
    // No bundle was downloaded, so this text still comes from the packaged files.
    EXPECT_EQ(LoadText("ui/Welcome"), "packaged welcome");
}

TEST_F(LVersionUpdateTest, AConfirmFromInsideTheCallbackPassesInTheSameFrame) {
    PrepareUpdate();
    StartFramework();
    ConfirmAtOnce();
    StartUpdate();
    // The loop stops right after the frame in which the question came, which makes the frame
    // comparison below meaningful. The limit of 100 keeps a flow that never asks from hanging the
    // test.
    for (int i = 0; i < 100 && asked_ == 0; ++i) RunFrame();
    ASSERT_EQ(asked_, 1);
    EXPECT_EQ(askedInFrame_, engine_->time().frameCount);
    // The confirm step is passed in the frame that asked: the flow is in the update step.
    EXPECT_EQ(LVersionUpdate::mVersionStep, LDefine::VersionStep::ConfrimUpdate);
    EXPECT_TRUE(log_.contains(engine::LogType::Log, "Current step = ConfrimUpdate"));
    // Goes on with the flow that StartUpdate began; the question must not be asked a second time
    // on the way to the end.
    ASSERT_TRUE(RunUntilEnded(600));
    EXPECT_EQ(LVersionUpdate::mVersionStep, LDefine::VersionStep::VersionDone);
    EXPECT_EQ(asked_, 1);
}

TEST_F(LVersionUpdateTest, ALaterConfirmIsWaitedForWithNothingWritten) {
    PrepareUpdate();
    StartFramework();
    FrameAction<> confirmLater;
    // Keeps a copy of the confirm action and returns without using it, so the flow has no answer
    // until the test invokes the copy from outside the callback.
    SetConsent([&](FrameAction<> confirm, FrameAction<>) { confirmLater = confirm; });
    // False is the expected result: the flow must still be waiting when the limit of 120 is
    // reached. The last step passed is then the fetch of the list, and no download has been
    // queued.
    EXPECT_FALSE(RunUpdate(120));
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(LVersionUpdate::mVersionStep, Step::GetVersionListFile);
    EXPECT_TRUE(LFrame::Download().downloadUrls.empty());
    ExpectDeviceUnchanged();

    confirmLater.Invoke();
    ASSERT_TRUE(RunUntilEnded(600));
    EXPECT_EQ(LVersionUpdate::mVersionStep, Step::VersionDone);
    EXPECT_EQ(SavedList()->mVersion.NumberText(), "1.0.0.1");
}

TEST_F(LVersionUpdateTest, CancelQuitsWithTheDeviceUnchanged) {
    PrepareUpdate();
    StartFramework();
    // Cancel counts as an end of the flow, so RunUpdate returns true, but the app is asked to quit
    // and the update is marked as stopped.
    SetConsent([](FrameAction<>, FrameAction<> cancel) { cancel.Invoke(); });
    ASSERT_TRUE(RunUpdate());
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_TRUE(LVersionUpdate::IsStopped());
    ExpectDeviceUnchanged();
}

TEST_F(LVersionUpdateTest, WithoutAConsentCallbackTheFlowEndsWithAnError) {
    PrepareUpdate();
    // No consent is set after the start. The flow must neither wait for an answer that cannot come
    // nor take the missing callback as a yes.
    StartFramework();
    ASSERT_TRUE(RunUpdate());
    EXPECT_TRUE(log_.contains(engine::LogType::Error, "OnVersionUpdate not set"));
    ExpectDeviceUnchanged();
}

TEST_F(LVersionUpdateTest, AClosedPortEndsAtOnceWithNothingWritten) {
    Package(kPackaged);
    UseServer("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
    StartFramework();
    ConfirmAtOnce();
    ASSERT_TRUE(RunUpdate(10));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "VersionCode.json"));
    EXPECT_EQ(LVersionUpdate::mServerVer.NumberText(), "0.0.0.0");
    EXPECT_FALSE(log_.contains(engine::LogType::Log, "Current step = GetVersionListFile"));
    ExpectDeviceUnchanged();
}

TEST_F(LVersionUpdateTest, AServerThatNeverAnswersEndsAfterTheTimeOut) {
    Package(kPackaged);
    SilentServer silent;
    UseServer(silent.url());
    StartFramework();
    ConfirmAtOnce();
    // Each frame waits for the engine's workers: the request's own 5 s limit ends the wait.
    ASSERT_TRUE(RunUpdate(10));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "url = " + silent.url()));
    EXPECT_EQ(LVersionUpdate::mServerVer.NumberText(), "0.0.0.0");
    ExpectDeviceUnchanged();
}

TEST_F(LVersionUpdateTest, AListThatIsNotAListEndsTheFlowWithNothingWritten) {
    PrepareUpdate();
    // Replaces the published list with JSON cut off in the middle. The version file is still good,
    // so the flow gets past the version comparison and fails only on reading the list.
    writeText(Published("1.0.0.1", "File/VersionResList.json"), "{ \"mVersion\": ");
    StartFramework();
    ConfirmAtOnce();
    ASSERT_TRUE(RunUpdate());
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning,
                                      "VersionResList error url = " + http_->url()));
    EXPECT_EQ(asked_, 0);
    ExpectDeviceUnchanged();
}

TEST_F(LVersionUpdateTest, NamesThatLeaveTheAssetRootAreNeverWrittenOrDeleted) {
    PrepareUpdate();
    const fs::path list = Published("1.0.0.1", "File/VersionResList.json");
    auto served = LSerialize::LoadFromPath<LAssetBundleVersionInfo>(list.generic_string());
    // Each name tries another way out: a parent folder, an absolute path, a backslash, a drive
    // letter, and the staging folder itself, which lies inside the root but belongs to the update.
    const std::vector<std::string> hostile = {"../escape.b", "/abs.b", "Bundle\\back.b",
                                              "C:/drive.b", ".update/Bundle/ui.b"};
    for (const std::string& name : hostile) served->mUpdateAssetInfoList.push_back({name, "00"});
    served->Save(list.generic_string(), true);
    writeText(server_ / "escape.b", "escaped");
    StartFramework();
    // A local entry outside the root, which the server no longer lists.
    writeText(root_.path() / "persistent/victim.txt", "keep me");
    // The entry is added to the loaded object and not saved to disk. The refusal expected for
    // ../victim.txt relies on the flow comparing against this same object. The server does not
    // list the name, so it would otherwise be a candidate for deletion.
    auto local = LSerialize::Load<LAssetBundleVersionInfo>(false);
    local->mUpdateAssetInfoList.push_back({"../victim.txt", "00"});
    ConfirmAtOnce();
    log_.clear();
    ASSERT_TRUE(RunUpdate());

    for (const std::string& name : hostile)
        EXPECT_TRUE(
            log_.contains(engine::LogType::Warning, "UpdateAsset refused filename = " + name))
            << name;
    EXPECT_TRUE(
        log_.contains(engine::LogType::Warning, "UpdateAsset refused filename = ../victim.txt"));
    EXPECT_EQ(readText(root_.path() / "persistent/victim.txt"), "keep me");
    EXPECT_FALSE(fs::exists(root_.path() / "persistent/escape.b"));
    EXPECT_FALSE(fs::exists(root_.path() / "abs.b"));
    // The rest of the update went through.
    EXPECT_EQ(SavedList()->mVersion.NumberText(), "1.0.0.1");
    // The server's list has nine entries, four real and five refused. Only the four are recorded,
    // so no refused name reaches a later comparison as a local file.
    EXPECT_EQ(SavedList()->mUpdateAssetInfoList.size(), 4u);
}

TEST_F(LVersionUpdateTest, AFileThatCannotBeMovedPutsBackWhatWasMoved) {
    PrepareUpdate();
    StartFramework();
    // The moves go in list order: Bundle/Bundle.b, Bundle/fresh.b, then Bundle/ui.b, whose
    // place a folder holds, so that its move fails after two others.
    writeText(Persistent("Bundle/Bundle.b"), "old manifest");  // replaced by the update
    writeText(Persistent("Bundle/old.b"), "stale");            // deleted by it
    // Writing a file below Bundle/ui.b makes that name a folder with content, and a file cannot be
    // renamed over it.
    writeText(Persistent("Bundle/ui.b/in-the-way"), "x");
    const std::string map = readText(Persistent("File/BundleMap.json"));
    ConfirmAtOnce();
    ASSERT_TRUE(RunUpdate());

    EXPECT_TRUE(
        log_.contains(engine::LogType::Warning, "UpdateResource failed files = Bundle/ui.b"));
    EXPECT_TRUE(LVersionUpdate::IsStopped());
    // Each file checks another side of the undo: Bundle.b gets its old content back, fresh.b had
    // no earlier version and must vanish, and old.b must still be there although the update meant
    // to delete it.
    EXPECT_EQ(readText(Persistent("Bundle/Bundle.b")), "old manifest");
    EXPECT_FALSE(fs::exists(Persistent("Bundle/fresh.b")));
    EXPECT_EQ(readText(Persistent("Bundle/old.b")), "stale");
    EXPECT_EQ(readText(Persistent("File/BundleMap.json")), map);
    EXPECT_FALSE(fs::exists(Persistent(UpdateJournal::kFolder)));
    EXPECT_EQ(VersionFile(), "");
    EXPECT_EQ(SavedList()->mVersion.NumberText(), "0.0.0.0");
}

TEST_F(LVersionUpdateTest, AnUnreadableJournalPutsTheKeptFilesBack) {
    StartFramework();
    // Builds by hand the state of an update broken off halfway: the new file is in place, the old
    // one is kept under the journal's Files folder, and the journal itself is cut short. Recover
    // has only the kept files to go by, and their paths below Files say where they belong.
    writeText(Persistent("Bundle/ui.b"), "moved in");
    writeText(Persistent(UpdateJournal::kFolder + "/Files/Bundle/ui.b"), "kept");
    writeText(Persistent(UpdateJournal::kFolder + "/Journal.json"), "{ \"versionText\": ");
    EXPECT_EQ(UpdateJournal::Recover(), UpdateJournal::Outcome::Undone);
    EXPECT_EQ(readText(Persistent("Bundle/ui.b")), "kept");
    EXPECT_FALSE(fs::exists(Persistent(UpdateJournal::kFolder)));
    EXPECT_TRUE(log_.containsFragment(engine::LogType::Warning, "UpdateResource undone"));
}

// A fault of one file on the server, and its repair.
struct FileFault {
    // Also becomes the last part of the test's name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::function<void(const fs::path& file)> breakFile;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FileFault. Without it a failing case would be shown as a dump of the object's bytes.
void PrintTo(const FileFault& fault, std::ostream* out) {
    *out << fault.name;
}

class LVersionUpdateFaultTest : public LVersionUpdateTest,
                                public ::testing::WithParamInterface<FileFault> {};

TEST_P(LVersionUpdateFaultTest, OneBadFileKeepsTheOldVersionAndTheNextTryFetchesOnlyIt) {
    PrepareUpdate();
    const fs::path file = Published("1.0.0.1", "Bundle/ui.b");
    const fs::path good = root_.path() / "ui.b.good";
    fs::copy_file(file, good);
    // One fault removes the file and the other leaves wrong bytes in its place. The repair further
    // down therefore copies with overwrite_existing, from the good copy set aside beforehand.
    GetParam().breakFile(file);
    StartFramework();
    writeText(Persistent("Bundle/old.b"), "stale");
    ConfirmAtOnce();
    ASSERT_TRUE(RunUpdate());

    EXPECT_TRUE(
        log_.contains(engine::LogType::Warning, "UpdateResource failed files = Bundle/ui.b"));
    ExpectDeviceUnchanged();
    EXPECT_EQ(readText(Persistent("Bundle/old.b")), "stale") << "nothing deleted";
    // The good files wait in the staging folder for the next try.
    const fs::path staged = Persistent(LVersionUpdate::kStagingFolder + "/Bundle/fresh.b");
    ASSERT_TRUE(fs::exists(staged));
    // Taken before the second start, while the file is still staged, to be compared with the inode
    // of the installed file at the end.
    const ino_t stagedInode = Inode(staged);

    // The next start of the app, with the server mended: a new engine in the same process, of a
    // release build, which keeps the persistent tree (the staging folder with it) across starts.
    fs::copy_file(good, file, fs::copy_options::overwrite_existing);
    writeText(root_.path() / "packaged/AssetData/FrameSetting.json",
              R"({"mAssetSetting": {"IsDevelopVersion": false}, "mVerSionSetting": )"
              R"({"HttpServerAssetRootUrl": ")" +
                  http_->url() + R"("}})");
    // The settings are rewritten before this call so that the new engine starts with them. The
    // consent has to be set again after the second StartFramework, and the log is cleared because
    // the first try left warnings.
    makeEngine(defaultConfig());
    StartFramework();
    ConfirmAtOnce();
    log_.clear();
    ASSERT_TRUE(RunUpdate());
    EXPECT_EQ(log_.texts(engine::LogType::Warning), std::vector<std::string>{});
    EXPECT_EQ(SavedList()->mVersion.NumberText(), "1.0.0.1");
    EXPECT_EQ(Md5(Persistent("Bundle/ui.b")), Md5(good));
    // The same inode means that the staged file was moved into place. A second download would have
    // written a new file.
    EXPECT_EQ(Inode(Persistent("Bundle/fresh.b")), stagedInode) << "fetched again";
    EXPECT_FALSE(fs::exists(Persistent("Bundle/old.b")));
}

// Missing makes the request itself fail, while WrongMd5 is delivered normally and can only be
// caught by comparing its hash with the list. Both must end in the same state.
INSTANTIATE_TEST_SUITE_P(
    Faults, LVersionUpdateFaultTest,
    ::testing::Values(FileFault{"Missing", [](const fs::path& f) { fs::remove(f); }},
                      FileFault{"WrongMd5",
                                [](const fs::path& f) { writeText(f, "not the listed bytes"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lframe::test
