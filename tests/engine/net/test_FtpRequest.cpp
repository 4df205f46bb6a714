// FTP requests against a real FTP server (pyftpdlib on loopback): uploads in the background with
// their callbacks on the FTP workers, listings, directories, and the ways a request fails.
#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "engine/net/FtpRequest.h"
#include "support/PyFtpServer.h"
#include "support/TempDir.h"

namespace lframe::test {
namespace {

namespace fs = std::filesystem;
using engine::FtpError;
using engine::FtpRequest;
using lframe::test::readText;

// Runs uploads, directory creation and listings against a server whose home is a temporary
// directory, then checks the files on disk, the reply codes and the error texts. request() builds
// a configured request and upload() chains two callbacks: the first writes and closes the stream,
// then asks for the response, and the second stores the status or the error in the fixture's
// fields. These callbacks run on FTP workers and hold a bare pointer to the fixture, so a test has
// to call FtpRequest::waitIdle() before it reads the fields or returns.
class FtpRequestTest : public ::testing::Test {
protected:
    FtpRequestTest() : server_({{"builder", "pw-9", home_.str()}}) {}

    std::shared_ptr<FtpRequest> request(const std::string& path, const std::string& method,
                                        const std::string& password = "pw-9") {
        // The path is appended as it stands, without escaping; the request itself has to deal with
        // spaces, '#' and '%'.
        auto r = FtpRequest::create(server_.url() + path);
        r->setMethod(method);
        r->setCredentials("builder", password);
        r->setTimeout(20000);
        return r;
    }

    /// Starts an upload whose stream callback writes `bytes` `copies` times; the callback's thread
    /// and any failure land in the fields.
    void upload(const std::shared_ptr<FtpRequest>& r, const std::string& bytes, int copies = 1) {
        // A second upload in the same test must not pass on the 226 left behind by the first.
        code_ = 0;
        // The total is announced before the first byte; sending less makes the upload fail.
        // Widening comes before the multiplication, so 60000 bytes times 40 copies is computed in
        // 64 bits as 2400000.
        r->setContentLength(static_cast<std::int64_t>(bytes.size()) * copies);
        // The request and the bytes are captured by value, because the caller's argument may be a
        // temporary that is gone when the worker runs this.
        r->beginGetRequestStream([this, r, bytes, copies] {
            streamThread_ = std::this_thread::get_id();
            auto stream = r->endGetRequestStream();
            for (int i = 0; i < copies; ++i) stream->write(bytes.data(), bytes.size());
            // Closing is what completes the upload; a stream that is merely dropped aborts it.
            stream->close();
            r->beginGetResponse([this, r] {
                responseThread_ = std::this_thread::get_id();
                // A failure leaves code_ at 0 and keeps its text for the message of the test's
                // expectation.
                try {
                    code_ = r->endGetResponse().statusCode;
                } catch (const FtpError& e) {
                    error_ = e.what();
                }
            });
        });
    }

    // Declared before server_, so it exists when the server is given its path and is removed only
    // after the server has gone.
    lframe::test::TempDir home_;
    lframe::test::PyFtpServer server_;
    std::thread::id streamThread_;
    std::thread::id responseThread_;
    std::atomic<long> code_{0};
    std::string error_;
};

TEST_F(FtpRequestTest, AnUploadRunsInTheBackgroundWithItsCallbacksOnFtpWorkers) {
    const std::string block(60000, 'z');
    auto r = request("big.bin", "STOR");
    upload(r, block, 40);  // larger than the stream's buffer: the writer is held back in between
    FtpRequest::waitIdle();
    EXPECT_EQ(code_.load(), 226) << error_;
    EXPECT_EQ(fs::file_size(home_.path() / "big.bin"), block.size() * 40);
    // A default id means the stream callback never ran; without this check the comparison with the
    // test's own thread would pass anyway.
    EXPECT_NE(streamThread_, std::thread::id());
    EXPECT_NE(streamThread_, std::this_thread::get_id());
    EXPECT_NE(responseThread_, std::this_thread::get_id());

    // An empty file is an upload like any other.
    auto empty = request("empty.bin", "STOR");
    upload(empty, "", 1);
    FtpRequest::waitIdle();
    EXPECT_EQ(code_.load(), 226) << error_;
    EXPECT_TRUE(fs::exists(home_.path() / "empty.bin"));
}

TEST_F(FtpRequestTest, ListsAndMakesDirectories) {
    lframe::test::writeText(home_.path() / "a.txt", "a");
    auto mkd = request("made/", "MKD");
    EXPECT_EQ(mkd->getResponse().statusCode, 257);
    EXPECT_TRUE(fs::is_directory(home_.path() / "made"));
    try {
        (void)request("made", "MKD")->getResponse();
        FAIL() << "made a directory twice";
    } catch (const FtpError& e) {
        // The second MKD meets an existing directory, and the server's 550 has to reach the caller
        // as the exception's reply code.
        EXPECT_EQ(e.replyCode(), 550);
    }
    const std::string listing = request("", "NLST")->getResponse().listing;
    // The listing holds one name per line: a.txt opens it, and made has to start a later line.
    EXPECT_EQ(listing.find("a.txt"), 0u) << listing;
    EXPECT_NE(listing.find("\nmade"), std::string::npos) << listing;
}

TEST_F(FtpRequestTest, AddressesAreEscapedAndBadOnesRefused) {
    fs::create_directories(home_.path() / "dir with space");
    // In a URL '#' would begin a fragment and '%' an escape, so an unescaped path would be cut
    // short or misread.
    auto r = request("dir with space/a#1 100%.txt", "STOR");
    upload(r, "odd name");
    FtpRequest::waitIdle();
    EXPECT_EQ(readText(home_.path() / "dir with space/a#1 100%.txt"), "odd name") << error_;

    // In turn: a foreign scheme, a port above 65535, an encoded line break that would smuggle in a
    // second FTP command, and a raw line break in the host.
    for (const char* bad : {"http://127.0.0.1/a", "ftp://127.0.0.1:99999/a",
                            "ftp://127.0.0.1/a%0D%0ADELE%20b", "ftp://a\nb/"})
        EXPECT_THROW((void)FtpRequest::create(bad), FtpError) << bad;
    // Reading the response is not needed for this failure: setting up the unsupported method
    // throws by itself.
    EXPECT_THROW(request("x", "RETR"), FtpError);
}

TEST_F(FtpRequestTest, AFailedLoginShowsInTheStreamCallbackWithoutThePassword) {
    auto r = request("never.bin", "STOR", "wrong-secret-5");
    std::string failure;
    r->setContentLength(1);
    // The callback writes to a local by reference, so waitIdle() has to come before the test reads
    // it or returns.
    r->beginGetRequestStream([r, &failure] {
        try {
            (void)r->endGetRequestStream();
        } catch (const FtpError& e) {
            failure = e.what();
        }
    });
    FtpRequest::waitIdle();
    // 530 is the server's refusal of the login. The message must carry it but not the password
    // that was tried.
    EXPECT_NE(failure.find("530"), std::string::npos) << failure;
    EXPECT_EQ(failure.find("wrong-secret-5"), std::string::npos) << failure;
    EXPECT_FALSE(fs::exists(home_.path() / "never.bin"));
}

TEST_F(FtpRequestTest, AnUploadThatSendsTooLittleOrIsAbandonedFails) {
    // Fewer bytes than announced: the server has the bytes, the response says it failed.
    auto shortUpload = request("short.bin", "STOR");
    shortUpload->setContentLength(100);
    shortUpload->beginGetRequestStream([shortUpload] {
        auto stream = shortUpload->endGetRequestStream();
        // 50 of the 100 announced bytes, followed by a proper close, so only the count is wrong.
        stream->write("fifty bytes of the hundred announced, and no more.", 50);
        stream->close();
    });
    FtpRequest::waitIdle();
    EXPECT_THROW((void)shortUpload->endGetResponse(), FtpError);

    // A stream dropped without close() aborts its upload.
    auto dropped = request("dropped.bin", "STOR");
    dropped->setContentLength(10);
    dropped->beginGetRequestStream([dropped] {
        // The stream is a local, so it is destroyed at the end of the callback after 5 of 10
        // bytes.
        auto stream = dropped->endGetRequestStream();
        stream->write("12345", 5);
    });
    FtpRequest::waitIdle();
    try {
        (void)dropped->endGetResponse();
        FAIL() << "an abandoned upload succeeded";
    } catch (const FtpError& e) {
        EXPECT_STREQ(e.what(), "the request was aborted");
    }
}

}  // namespace
}  // namespace lframe::test
