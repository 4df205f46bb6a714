// `lframe bundle build` killed while it writes a bundle: the next build into the same folder
// removes what the killed one left.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;

const std::string kCli = lframe::test::buildProgram("app/lframe");

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        names.insert(it->path().filename().string());
    return names;
}

// A name in the bundle folder that is not a finished bundle: a temporary file.
bool holdsATemporary(const fs::path& folder) {
    for (const std::string& name : namesIn(folder))
        if (fs::path(name).extension() != ".b") return true;
    return false;
}

TEST(LframeKilledBuild, TheNextBuildRemovesTheTemporaryBundlesOfAKilledOne) {
    lframe::test::TempDir dir;
    const fs::path assets = dir / "assets", out = dir / "out";
    // Big enough that the bundle is still being written when the kill comes.
    std::string bytes(48u << 20, '\0');
    std::mt19937 random(7);
    for (char& c : bytes) c = static_cast<char>(random());
    lframe::test::writeText(assets / "big/Data.bytes", bytes);
    lframe::test::writeText(assets / "ui/Text.txt", "text");

    {
        lframe::test::ChildProcess build(kCli, {"bundle", "build", assets.string(), out.string()});
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!holdsATemporary(out / "Bundle") && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        ::kill(build.pid(), SIGKILL);
        EXPECT_EQ(build.wait(), 128 + SIGKILL);
    }
    ASSERT_TRUE(holdsATemporary(out / "Bundle")) << "the kill came after the bundle was written";
    // What other killed builds leave: the packed File folder's temporary, and a temporary of a
    // bundle whose folder is gone since.
    lframe::test::writeText(out / "File.zip.k2m9x1", "partial archive");
    lframe::test::writeText(out / "Bundle/gone.b.q1w2e3", "partial bundle");

    const auto rebuilt =
        lframe::test::runToEnd(kCli, {"bundle", "build", assets.string(), out.string()});
    ASSERT_EQ(rebuilt.code, 0) << rebuilt.output;
    EXPECT_EQ(namesIn(out / "Bundle"), (std::set<std::string>{"Bundle.b", "big.b", "ui.b"}));
    EXPECT_EQ(namesIn(out), (std::set<std::string>{"Bundle", "File", "File.zip"}));
}

}  // namespace
}  // namespace lframe::test
