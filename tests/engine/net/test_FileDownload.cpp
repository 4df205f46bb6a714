// engine::FileDownload: bodies streamed into files, several at once over a few kept-alive
// connections, the files and their results in list order.
#include "engine/net/FileDownload.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/data/Md5.h"

#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using Status = engine::FileDownload::Result::Status;

// Lists of sources and target files are handed to a download, which runs on the engine's workers
// and is moved along by stepped frames until it is done. Results are then read by the position of
// their item in the list and compared with what lies on disk. One test uses a local HTTP server,
// which also records its connections and requests, and the other uses plain file paths.
class FileDownloadTest : public EngineFixture {
protected:
    // Lets the workers finish and then steps a frame, so that their results can be taken up. The
    // limit of 2000 rounds, 20 s on the manual clock, makes a download that never completes fail
    // its test instead of looping forever.
    bool finish(engine::FileDownload& download) {
        for (int i = 0; i < 2000 && !download.isDone(); ++i) {
            engine_->workers().waitIdle();
            step(0.01);
        }
        return download.isDone();
    }
    std::vector<std::string> namesIn(const fs::path& dir) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        // Directory iteration has no fixed order, so the names are sorted to be comparable with a
        // list. Folders are included, which is why "sub" is expected.
        std::sort(names.begin(), names.end());
        return names;
    }
    HttpTestServer http_;
};

TEST_F(FileDownloadTest, EachItemGetsItsResultInOrderOverOneConnectionAtATime) {
    http_.serve("/a.b", "alpha");
    http_.serve("/empty.b", "");
    http_.serveStatus("/gone.b", 404, "Not Found");
    http_.redirect("/moved.b", "/a.b");
    http_.serve("/big.b", std::string(64 * 1024, 'x'));
    http_.setKeepAlive(true);
    http_.start();
    const fs::path dir = root_ / "out";
    writeText(dir / "gone.b", "kept: the request failed");
    engine::FileDownload download({{http_.url("/a.b"), dir / "a.b"},
                                   {http_.url("/empty.b"), dir / "empty.b"},
                                   {http_.url("/gone.b"), dir / "gone.b"},
                                   {http_.url("/moved.b"), dir / "sub" / "moved.b"},
                                   {http_.url("/big.b"), dir / "big.b"}},
                                  {.durable = false, .maxBodySize = 1024, .connectionsPerHost = 1});
    download.send();
    ASSERT_TRUE(finish(download));
    ASSERT_EQ(download.resultCount(), 5u);
    EXPECT_EQ(download.result(0).status, Status::Written);
    EXPECT_EQ(download.result(0).size, 5u);
    EXPECT_EQ(download.result(1).status, Status::Empty);
    EXPECT_EQ(download.result(2).status, Status::Failed);
    EXPECT_EQ(download.result(2).error, "HTTP 404 Not Found");
    EXPECT_EQ(download.result(3).status, Status::Written);
    EXPECT_EQ(download.result(4).status, Status::Failed);
    EXPECT_NE(download.result(4).error.find("limit of 1024 bytes"), std::string::npos);

    EXPECT_EQ(readText(dir / "a.b"), "alpha");
    EXPECT_EQ(readText(dir / "sub" / "moved.b"), "alpha") << "the body after the redirect";
    EXPECT_EQ(readText(dir / "gone.b"), "kept: the request failed");
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.b", "gone.b", "sub"}))
        << "nothing for the empty answer, nothing half-made for the one over the limit";
    // One connection at most at a time: kept alive from one request to the next, but for the
    // one over the limit, whose transfer is cut off with its connection.
    EXPECT_LE(http_.connections(), 2);
    std::vector<std::string> requests = http_.requests();
    std::sort(requests.begin(), requests.end());
    EXPECT_EQ(requests, (std::vector<std::string>{"/a.b", "/a.b", "/big.b", "/empty.b", "/gone.b",
                                                  "/moved.b"}));
}

// A response whose first header line is folded (starts with a blank), after an earlier transfer
// on the same worker: nothing that transfer left may reach it. libcurl refuses such a response
// (it has no header to continue), which fails that item only.
TEST_F(FileDownloadTest, AFoldedFirstHeaderFailsItsItemOnlyAfterEarlierTransfers) {
    http_.serve("/a.b", "alpha");
    http_.route("/folded.b", [](HttpTestServer::Response& r) {
        r.rawHeaderLines = {" X-Folded: yes"};
        r.body = "hello";
    });
    http_.serve("/c.b", "gamma");
    http_.setKeepAlive(true);
    http_.start();
    const fs::path dir = root_ / "out";
    engine::FileDownload download({{http_.url("/a.b"), dir / "a.b"},
                                   {http_.url("/folded.b"), dir / "b.b"},
                                   {http_.url("/folded.b"), dir / "c.b"},
                                   {http_.url("/c.b"), dir / "d.b"}},
                                  {.durable = false});
    download.send();
    ASSERT_TRUE(finish(download));
    ASSERT_EQ(download.resultCount(), 4u);
    EXPECT_EQ(download.result(0).status, Status::Written);
    for (std::size_t i : {1, 2}) {
        EXPECT_EQ(download.result(i).status, Status::Failed);
        EXPECT_EQ(download.result(i).error,
                  "Malformed header line in the response (HTTP/1.1 200 OK)");
    }
    EXPECT_EQ(download.result(3).status, Status::Written);
    EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.b", "d.b"}));
    EXPECT_EQ(readText(dir / "d.b"), "gamma");
}

// The first file held by the server: the others come meanwhile over the other connections, but
// none of them is put in place, nor reported, before the first; then all are, in list order,
// each with the digest of what it holds.
TEST_F(FileDownloadTest, SeveralAtOnceOverBoundedConnectionsWithEffectsInListOrder) {
    http_.serveHeld("/0.b", "first");
    for (int i = 1; i < 8; ++i)
        http_.serve("/" + std::to_string(i) + ".b",
                    std::string(1000 * i, static_cast<char>('a' + i)));
    http_.setKeepAlive(true);
    http_.start();
    std::vector<engine::FileDownload::Item> items;
    for (int i = 0; i < 8; ++i)
        items.push_back({http_.url("/" + std::to_string(i) + ".b"),
                         root_ / "out" / (std::to_string(i) + ".b")});
    engine::FileDownload download(items, {.durable = false, .connectionsPerHost = 2, .md5 = true});
    download.send();
    for (int i = 0; i < 10000 && http_.requests().size() < 8; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(http_.requests().size(), 8u) << "the later files are fetched ahead";
    step(0.01, 5);
    EXPECT_EQ(download.resultCount(), 0u);
    for (int i = 1; i < 8; ++i)
        EXPECT_FALSE(fs::exists(items[i].destination)) << "file " << i << " before the first";

    http_.openGate();
    ASSERT_TRUE(finish(download));
    ASSERT_EQ(download.resultCount(), 8u);
    for (int i = 0; i < 8; ++i) {
        const auto& result = download.result(i);
        ASSERT_EQ(result.status, Status::Written) << i;
        const std::string body = readText(items[i].destination);
        EXPECT_EQ(result.size, body.size());
        engine::Md5 md5;
        md5.update(body.data(), body.size());
        EXPECT_EQ(result.md5, md5.hexDigest()) << i;
    }
    EXPECT_EQ(readText(items[0].destination), "first");
    EXPECT_EQ(download.result(0).md5, "8B04D5E3775D298E78455EFC5CA404D5");
    EXPECT_LE(http_.connections(), 2);
}

// However slow the first file, the files fetched ahead of it are bounded (each holds an open
// file until its turn); a download dropped meanwhile puts none of them in place and leaves no
// unfinished file behind.
TEST_F(FileDownloadTest, FetchingAheadIsBoundedAndADroppedDownloadPutsNothingInPlace) {
    constexpr int kFiles = 300;
    http_.serveHeld("/0.b", "first");
    for (int i = 1; i < kFiles; ++i) http_.serve("/" + std::to_string(i) + ".b", "later");
    http_.setKeepAlive(true);
    http_.start();
    const fs::path dir = root_ / "out";
    std::vector<engine::FileDownload::Item> items;
    for (int i = 0; i < kFiles; ++i)
        items.push_back(
            {http_.url("/" + std::to_string(i) + ".b"), dir / (std::to_string(i) + ".b")});
    auto download = std::make_unique<engine::FileDownload>(
        items, engine::FileDownload::Options{.durable = false, .connectionsPerHost = 2});
    download->send();
    // Until the requests stop coming (50 ms without a new one).
    std::size_t asked = 0;
    for (int quiet = 0, i = 0; quiet < 50 && i < 10000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const std::size_t now = http_.requests().size();
        quiet = now == asked ? quiet + 1 : 0;
        asked = now;
    }
    EXPECT_GT(asked, 2u) << "the later files are fetched ahead";
    EXPECT_LT(asked, static_cast<std::size_t>(kFiles) / 2) << "but not the whole list";
    step(0.01, 3);
    EXPECT_EQ(download->resultCount(), 0u);

    download.reset();
    engine_->workers().waitIdle();
    http_.openGate();
    if (fs::exists(dir)) {
        EXPECT_EQ(namesIn(dir), std::vector<std::string>{})
            << "no file in place, none half-written";
    }
}

TEST_F(FileDownloadTest, PlainPathsAreCopiedAndAMissingOneFails) {
    writeText(root_ / "packaged" / "FrameSetting.json", "{\"UseFrame\":true}");
    // The target folder "p" is not made by the test, so the copy has to create it. The missing
    // source fails alone, with the system's own message, and does not hold back the first item.
    engine::FileDownload download(
        {{(root_ / "packaged" / "FrameSetting.json").string(), root_ / "p" / "FrameSetting.json"},
         {(root_ / "packaged" / "none.json").string(), root_ / "p" / "none.json"}},
        {});
    download.send();
    ASSERT_TRUE(finish(download));
    EXPECT_EQ(download.result(0).status, Status::Written);
    EXPECT_EQ(readText(root_ / "p" / "FrameSetting.json"), "{\"UseFrame\":true}");
    EXPECT_EQ(download.result(1).status, Status::Failed);
    EXPECT_NE(download.result(1).error.find("No such file"), std::string::npos);
}

}  // namespace
}  // namespace lframe::test
