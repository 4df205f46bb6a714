// engine::WebRequest against a loopback HTTP server and real files.
#include "engine/net/WebRequest.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "support/HttpTestServer.h"

namespace lframe::test {
namespace {

/// A TLS server on 127.0.0.1 with a certificate it made itself: no system root vouches for it,
/// so a client that checks certificates must refuse it. It answers 200 to whoever goes through.
class SelfSignedTlsServer {
public:
    // Builds the key and certificate, binds the listener, and starts the thread last, because
    // serveOne() uses both ctx_ and listener_.
    SelfSignedTlsServer() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from an hour ago to an hour ahead, so the dates cannot be the reason for a
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed.
        X509_set_issuer_name(cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        // The address the client connects to is listed as an alternative name, so the host matches
        // and the unknown issuer remains as the only ground to refuse.
        X509_EXTENSION* san =
            X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1");
        // X509_add_ext stores a copy, so the extension made here is still ours to free.
        X509_add_ext(cert, san, -1);
        X509_EXTENSION_free(san);
        // The signature covers the fields and the extension, so signing has to come after all of
        // them are set.
        X509_sign(cert, key, EVP_sha256());
        ctx_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(ctx_, cert);
        SSL_CTX_use_PrivateKey(ctx_, key);
        // The context holds its own references to the certificate and the key; the local ones can
        // go.
        X509_free(cert);
        EVP_PKEY_free(key);

        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, so the system picks a free one; getsockname() reads back which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0)
            throw std::runtime_error("TLS test server cannot listen");
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serveOne(); });
    }
    // Shutting the listener down wakes an accept4() that no client ever reached, so join() can
    // return. The socket and the context are released only after the join, since the thread uses
    // both.
    ~SelfSignedTlsServer() {
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
        SSL_CTX_free(ctx_);
    }
    [[nodiscard]] std::string url() const {
        return "https://127.0.0.1:" + std::to_string(port_) + "/x";
    }

private:
    // Handles one connection and then ends the thread; a second client would get no answer.
    void serveOne() {
        int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        // Also the way out when the destructor shuts the listener down before a client came.
        if (client < 0) return;
        // A client that connects and then says nothing ends each read after five seconds, so the
        // destructor's join() is not held for ever.
        timeval limit{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        SSL* ssl = SSL_new(ctx_);
        SSL_set_fd(ssl, client);
        // A client that rejects the certificate breaks off the handshake, so the 200 goes only to
        // one that accepted it.
        if (SSL_accept(ssl) == 1) {
            char buffer[4096];
            SSL_read(ssl, buffer, sizeof buffer);
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        ::close(client);
    }

    SSL_CTX* ctx_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// Gives each test an HTTP server and two ways to wait: finish() drains the workers before each
// frame, waitUntil() never blocks on them.
class WebRequestTest : public EngineFixture {
protected:
    /// Runs frames until the request is done: workers finish between frames, so the completion
    /// lands at step 3 of the next one.
    bool finish(engine::WebRequest& request) {
        for (int i = 0; i < 2000 && !request.isDone(); ++i) {
            engine_->workers().waitIdle();
            step(0.01);
        }
        return request.isDone();
    }
    /// For waits on another thread's progress: frames with short pauses, bounded at ten seconds.
    template <class Predicate>
    bool waitUntil(Predicate done) {
        // waitIdle() is left out on purpose: a worker may be stuck on a held response, and waiting
        // for it would stop the frames.
        for (int i = 0; i < 10000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            step(0.01);
        }
        return done();
    }

    // Tests register their routes first and then call start().
    HttpTestServer http_;
};

TEST_F(WebRequestTest, ResultArrivesOnTheMainThreadAtAFrame) {
    // Three bytes of UTF-8 byte-order mark and five letters make the 8 bytes expected below;
    // text() drops the mark, bytes() keeps it.
    http_.serve("/a.txt", "\xEF\xBB\xBFhello");
    http_.start();
    engine::WebRequest request(http_.url("/a.txt"));
    EXPECT_FALSE(request.isSent());
    request.send();
    // The transfer is over once the workers are idle, so what keeps isDone() false is the missing
    // frame, not a slow server.
    engine_->workers().waitIdle();
    EXPECT_FALSE(request.isDone()) << "completion must wait for the frame";
    ASSERT_TRUE(finish(request));
    EXPECT_TRUE(request.succeeded()) << request.error();
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(request.bytes().size(), 8u) << "bytes keep the byte-order mark";
    EXPECT_EQ(request.text(), "hello");
    EXPECT_FLOAT_EQ(request.progress(), 1.0f);
    EXPECT_TRUE(request.error().empty());
}

// `size` zero bytes in gzip form: a few kilobytes that a client expands to the full size.
std::string gzipOfZeros(std::size_t size) {
    z_stream z{};
    // 15 asks for the largest window, 32 KiB, and adding 16 makes zlib write a gzip header and
    // trailer instead of its own.
    deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    const std::string zeros(64 * 1024, '\0');
    // The output buffer is never refilled, so it has to be large enough from the start. Deflate
    // shrinks zeros about 1000 to 1: 8 MiB becomes some 8 KB, and this reserves 8388608 / 500 +
    // 1024 = 17801 bytes.
    std::string out(size / 500 + 1024, '\0');
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    // Feeds the same 64 KiB block again and again, 128 times for 8 MiB. The last piece carries
    // Z_FINISH, which writes the trailer. With size 0 the loop does not run and the result is
    // empty.
    for (std::size_t left = size; left > 0;) {
        const std::size_t piece = std::min(left, zeros.size());
        left -= piece;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(piece);
        deflate(&z, left == 0 ? Z_FINISH : Z_NO_FLUSH);
    }
    // The count is read before deflateEnd() and trims the unused tail of the buffer.
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST_F(WebRequestTest, ABodyBeyondTheLimitFailsTheRequest) {
    http_.serve("/plain.bin", std::string(300 * 1024, 'p'));
    // Compressed, this is far below the 256 KiB limit, so the request fails only if the limit
    // counts the expanded bytes.
    const std::string bomb = gzipOfZeros(8 << 20);
    // The handler refers to the local string, which has to live until the last request for this
    // route is done.
    http_.route("/bomb.bin", [&bomb](HttpTestServer::Response& r) {
        r.headers.emplace_back("Content-Encoding", "gzip");
        r.body = bomb;
    });
    http_.start();
    TempDir files;
    writeText(files / "big.bin", std::string(300 * 1024, 'f'));
    // One limit, three sources: a plain body of 300 KiB, a compressed one and a local file of 300
    // KiB.
    for (const std::string& url :
         {http_.url("/plain.bin"), http_.url("/bomb.bin"), (files / "big.bin").string()}) {
        engine::WebRequest request(url);
        request.setMaxBodySize(256 * 1024);
        request.send();
        ASSERT_TRUE(finish(request)) << url;
        EXPECT_FALSE(request.succeeded()) << url;
        EXPECT_NE(request.error().find("larger than the limit of 262144 bytes"), std::string::npos)
            << url << ": " << request.error();
        // A refused body leaves nothing behind, not even the part that had arrived below the
        // limit.
        EXPECT_TRUE(request.bytes().empty()) << url;
    }
    engine::WebRequest within(http_.url("/bomb.bin"));
    // The limit equals the expanded size exactly, which must still pass: only a larger body is
    // refused.
    within.setMaxBodySize(8 << 20);
    within.send();
    ASSERT_TRUE(finish(within));
    EXPECT_TRUE(within.succeeded()) << within.error();
    EXPECT_EQ(within.bytes().size(), std::size_t{8} << 20);
    // 1 << 30 bytes is 1 GiB; the request is never sent, so its address does not matter.
    EXPECT_EQ(engine::WebRequest("x").maxBodySize(), std::uint64_t{1} << 30) << "the default";
}

TEST_F(WebRequestTest, HttpErrorStatusFailsWithStatusText) {
    http_.serveStatus("/gone", 404, "Not Found");
    http_.start();
    engine::WebRequest request(http_.url("/gone"));
    request.send();
    ASSERT_TRUE(finish(request));
    EXPECT_FALSE(request.succeeded());
    // A failed request still reports the status the server sent.
    EXPECT_EQ(request.responseCode(), 404);
    EXPECT_EQ(request.error(), "HTTP 404 Not Found");
}

TEST_F(WebRequestTest, RedirectsAreFollowedButNeverToLocalFiles) {
    writeText(root_ / "secret.txt", "local");
    http_.redirect("/old", "/new");
    http_.serve("/new", "moved here");
    std::string fileUrl = "file://" + (root_ / "secret.txt").string();
    // The server tries to send the client to a file that exists and is readable, so a client that
    // followed the redirect would return its text.
    http_.redirect("/evil", fileUrl);
    http_.start();

    engine::WebRequest moved(http_.url("/old"));
    moved.send();
    // Both requests are under way together; each is then waited for in turn.
    engine::WebRequest evil(http_.url("/evil"));
    evil.send();
    ASSERT_TRUE(finish(moved));
    ASSERT_TRUE(finish(evil));
    EXPECT_TRUE(moved.succeeded()) << moved.error();
    EXPECT_EQ(moved.text(), "moved here");
    EXPECT_FALSE(evil.succeeded());
    // Checked apart from the failure: a request marked as failed must not hand out the file's
    // content either.
    EXPECT_NE(evil.text(), "local");
}

TEST_F(WebRequestTest, TimeoutEndsARequestTheServerHolds) {
    http_.serveHeld("/slow", "late");
    http_.start();
    engine::WebRequest request(http_.url("/slow"));
    // The server never finishes this response by itself, so the time-out is what lets finish()
    // return.
    request.setTimeout(1);
    request.send();
    ASSERT_TRUE(finish(request));
    EXPECT_FALSE(request.succeeded());
    EXPECT_NE(request.error().find("timed out"), std::string::npos) << request.error();
    EXPECT_TRUE(request.bytes().empty());
}

TEST_F(WebRequestTest, DestroyingARunningRequestCancelsItsTransfer) {
    http_.serveHeld("/held", "never");
    http_.serve("/next", "next");
    http_.start();
    auto config = defaultConfig();
    config.workerThreads = 1;
    // Replaces the fixture's engine, so it has to happen before the requests are made.
    makeEngine(config);
    auto held = std::make_unique<engine::WebRequest>(http_.url("/held"));
    held->send();
    engine::WebRequest next(http_.url("/next"));
    next.send();
    // One worker: the second request can only run once the first transfer has been given up,
    // and without the cancel it would wait for the server for ever (no time-out is set).
    held.reset();
    // Frames with pauses rather than finish(), whose waitIdle() would hang here if the cancel did
    // not work.
    ASSERT_TRUE(waitUntil([&] { return next.isDone(); }));
    EXPECT_EQ(next.text(), "next");
}

TEST_F(WebRequestTest, CertificatesAreCheckedAgainstTheSystemRoots) {
    SelfSignedTlsServer tls;
    engine::WebRequest request(tls.url());
    // Keeps the test from hanging if the handshake stalls.
    request.setTimeout(10);
    request.send();
    ASSERT_TRUE(finish(request));
    EXPECT_FALSE(request.succeeded()) << "a certificate no root vouches for must be refused";
    // The text has to name the certificate, so a refused connection or a time-out does not count
    // as success.
    EXPECT_NE(request.error().find("certificate"), std::string::npos) << request.error();
}

TEST_F(WebRequestTest, FilesByUrlAndByPlainPath) {
    auto packaged = engine::Application::packagedDataPath();
    // The space in the name separates the two forms: a plain path uses it literally, a file URL
    // needs its %20 decoded.
    writeText(packaged / "AssetData" / "Frame Setting.json", "{\"a\":1}");
    struct Case {
        std::string url;
        bool ok;
    };
    const Case cases[] = {
        {(packaged / "AssetData" / "Frame Setting.json").string(), true},
        {"file://" + (packaged / "AssetData" / "Frame%20Setting.json").string(), true},
        {(packaged / "AssetData" / "missing.json").string(), false},
        {"file://" + (packaged / "AssetData" / "missing.json").string(), false},
        {packaged.string(), false},  // a directory is not a file
        {"gopher://127.0.0.1/x", false},
    };
    for (const auto& c : cases) {
        engine::WebRequest request(c.url);
        request.send();
        ASSERT_TRUE(finish(request)) << c.url;
        // A case expected to fail must also give a reason; one expected to succeed must return the
        // file's text.
        EXPECT_EQ(request.succeeded(), c.ok) << c.url << ": " << request.error();
        if (c.ok)
            EXPECT_EQ(request.text(), "{\"a\":1}") << c.url;
        else
            EXPECT_FALSE(request.error().empty()) << c.url;
    }
}

TEST_F(WebRequestTest, ProgressMovesDuringASlowBody) {
    // The body comes in four pieces; the second waits for the gate, so the test sees a transfer
    // that has started but not ended.
    const std::string piece(16 * 1024, 'x');
    http_.route("/big", [this, piece](HttpTestServer::Response& r) {
        // The full length, 4 times 16384 = 65536 bytes, is announced up front, which gives
        // progress() a total to measure against.
        r.length = piece.size() * 4;
        r.stream = [this, piece](const auto& write) {
            for (int i = 0; i < 4; ++i) {
                // With the gate shut the client holds 16384 of 65536 bytes, a quarter of the body.
                if (i == 1) http_.waitForGate();
                // A write that reports failure ends the body early.
                if (!write(piece)) return;
            }
        };
    });
    http_.start();
    engine::WebRequest request(http_.url("/big"));
    request.send();
    // The worker is blocked in the transfer until the gate opens, so waiting for idle workers here
    // would never end.
    ASSERT_TRUE(waitUntil([&] { return request.bytesReceived() >= piece.size(); }));
    ASSERT_GE(request.bytesReceived(), piece.size());
    EXPECT_TRUE(request.keepWaiting());
    EXPECT_GT(request.progress(), 0.0f);
    EXPECT_LT(request.progress(), 1.0f);
    // Has to come before finish(), which waits for the worker that this gate is holding.
    http_.openGate();
    ASSERT_TRUE(finish(request));
    EXPECT_TRUE(request.succeeded()) << request.error();
    EXPECT_EQ(request.bytes().size(), piece.size() * 4);
}

}  // namespace
}  // namespace lframe::test
