// FTP transfers to and from a loopback pyftpdlib server: 200 files of 64 KiB and one file of
// 64 MiB, up and down with the socket client (FTPClientHelper) and up with the uploader (LFTP),
// side by side with curl moving the same files (one process for a whole list, as curl -T / curl
// -o pairs; in parallel with -Z beside the uploader). The socket client runs with its 512-byte
// block and with a 64 KiB one. Prints the ratios.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/support/SideBySide.h"
#include "engine/log/Log.h"
#include "engine/net/FtpRequest.h"
#include "engine/platform/Application.h"
#include "ftp/FTPClientHelper.h"
#include "ftp/LFTP.h"
#include "settings/LDefine.h"
#include "tests/support/PyFtpServer.h"

namespace {

using bench::printRatio;
using bench::RatioReporter;
using bench::runTool;
namespace fs = std::filesystem;

// The benchmark names and the printed labels spell out 200 files, 64 KiB and 64 MiB as text, so a
// change to these sizes must be carried over to them.
constexpr int kFiles = 200;
constexpr std::size_t kSmall = 64 * 1024;
constexpr std::size_t kBig = 64 * 1024 * 1024;
constexpr const char* kUser = "bench";
constexpr const char* kPassword = "bench-pw";

// The same seed gives the same bytes on each run, and each file gets its own seed. The temporary
// stream is closed at the end of its statement, so the file is complete on disk when the function
// returns.
void writeRandom(const fs::path& path, std::size_t size, unsigned seed) {
    fs::create_directories(path.parent_path());
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// mkdtemp replaces the X's in place, so the pattern has to be a writable array and not a literal.
// The home folder is made here because the server member, built right after the root, serves it as
// the account's home.
fs::path makeRoot() {
    char pattern[] = "/tmp/lframe-bench-ftp-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("mkdtemp failed");
    fs::create_directories(fs::path(pattern) / "home");
    return pattern;
}

// What all the transfers share: the temporary tree, the server on it and the local files. The
// order of the members matters, as the server's account is built from root.
struct Data {
    fs::path root = makeRoot();
    lframe::test::PyFtpServer server{{{kUser, kPassword, (root / "home").string()}}};
    std::vector<std::string> small;  // local paths
    std::string big;

    // The local files lie under the project's asset root, and their path below it becomes their
    // path on the server: "<assets>/Small/f7.b" ends up as "home/Small/f7.b". The size checks and
    // the downloads count on that mapping.
    Data() {
        engine::Log::setConsoleMinimum(engine::LogType::Warning);
        engine::AppConfig config;
        config.workingDirectory = root / "project";
        config.isAuthoring = true;
        config.launchBrowser = false;
        engine::Application::configure(config);
        const std::string assets = lframe::LDefine::FullPath::Project::AssetRoot();
        for (int i = 0; i < kFiles; ++i) {
            small.push_back(assets + "/Small/f" + std::to_string(i) + ".b");
            writeRandom(small.back(), kSmall, static_cast<unsigned>(i));
        }
        big = assets + "/Big/big.b";
        writeRandom(big, kBig, 1234);
        // The files to download are on the server from the start.
        auto ftp = connect();
        // One connection carries the whole list, with the client's block size left as it is. The
        // downloads can therefore run alone under a benchmark filter. The client and the uploader
        // later write to these same paths, while curl's uploads go under curl/ and curlz/.
        for (const auto& file : small) ftp->Put(file);
        ftp->Put(big);
    }
    // The server stops before its tree is deleted under it. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~Data() {
        server.stop();
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Makes a new client for each call. The timed loops call it once per iteration, so setting up
    // a session counts in their figures, as starting a process does in curl's.
    [[nodiscard]] std::unique_ptr<lframe::FTPClientHelper> connect() const {
        return std::make_unique<lframe::FTPClientHelper>("127.0.0.1", "", kUser, kPassword,
                                                         server.port());
    }
    // Adds no separator, so callers pass paths without a leading slash, such as "curl/Big/big.b".
    [[nodiscard]] std::string url(const std::string& path) const { return server.url() + path; }

    // On an error file_size returns the largest value of its type, which matches neither expected
    // size, so a missing file is reported by the same exception as a short one.
    static void expectSize(const fs::path& file, std::size_t size) {
        std::error_code ec;
        if (fs::file_size(file, ec) != size)
            throw std::runtime_error("wrong size: " + file.string());
    }
    // Looks at the server's folder directly on disk, without another transfer. With the prefix
    // "curl", file 7 is looked up at home/curl/Small/f7.b.
    void expectOnServer(const std::string& prefix) const {
        for (int i = 0; i < kFiles; ++i)
            expectSize(root / "home" / prefix / ("Small/f" + std::to_string(i) + ".b"), kSmall);
    }
};

std::unique_ptr<Data> g_data;  // made and removed by main

// With -f and -S a failed transfer gives an error exit and a message even though -s silences the
// progress output. --ftp-create-dirs makes the remote folders, which do not exist before curl's
// first upload. The explicit std::string is needed because two character pointers cannot be added.
std::vector<std::string> curlBase() {
    return {
        "curl", "-s", "-S", "-f", "--ftp-create-dirs", "-u", std::string(kUser) + ":" + kPassword};
}

// ---- 200 files of 64 KiB ----

void BM_Client_Put_200x64K(benchmark::State& state, std::size_t block) {
    // The block size comes from the registration macro: a 64 KiB file is 128 blocks of 512 bytes,
    // or a single block of 64 KiB. One connection per iteration takes all the files, and closing
    // it is timed too.
    auto& d = *g_data;
    for (auto _ : state) {
        auto ftp = d.connect();
        ftp->SetBlockSize(block);
        for (const auto& file : d.small) ftp->Put(file);
        ftp->DisConnect();
    }
    d.expectOnServer("");
}

void BM_curl_Put_200x64K(benchmark::State& state) {
    // The argument list is built once, outside the timing: 7 base arguments and 3 for each file,
    // 607 in all. A single process gets the whole list, so curl can keep its connection from one
    // file to the next.
    auto& d = *g_data;
    std::vector<std::string> argv = curlBase();
    for (int i = 0; i < kFiles; ++i) {
        argv.insert(argv.end(), {"-T", d.small[static_cast<std::size_t>(i)],
                                 d.url("curl/Small/f" + std::to_string(i) + ".b")});
    }
    for (auto _ : state) runTool(argv);
    d.expectOnServer("curl");
}

void BM_LFTP_Upload_200x64K(benchmark::State& state) {
    // The wait belongs inside the loop: without it an iteration could end while requests are still
    // running, and the next one would send the same files again.
    auto& d = *g_data;
    const std::string folder = lframe::LDefine::FullPath::Project::AssetRoot() + "/Small";
    for (auto _ : state) {
        lframe::LFTP::UploadDirectory(d.url(""), kUser, kPassword, folder, {});
        engine::FtpRequest::waitIdle();
    }
    // Pending log messages are handed out after the loop, so that this work stays out of the
    // figure.
    engine::Log::deliverPending();
    d.expectOnServer("");
}

void BM_curl_parallel_Put_200x64K(benchmark::State& state) {
    auto& d = *g_data;
    std::vector<std::string> argv = curlBase();
    // The limit of 200 equals kFiles, so every file may be in transfer at once.
    // --parallel-immediate makes curl open new connections instead of waiting to share one.
    argv.insert(argv.end(),
                {"--no-progress-meter", "-Z", "--parallel-immediate", "--parallel-max", "200"});
    for (int i = 0; i < kFiles; ++i) {
        argv.insert(argv.end(), {"-T", d.small[static_cast<std::size_t>(i)],
                                 d.url("curlz/Small/f" + std::to_string(i) + ".b")});
    }
    for (auto _ : state) runTool(argv);
    d.expectOnServer("curlz");
}

void BM_Client_Get_200x64K(benchmark::State& state, std::size_t block) {
    // The folder is changed once per iteration, and the files are then asked for by bare name.
    // Both block sizes download into the same local folder, each iteration over the files of the
    // last.
    auto& d = *g_data;
    const fs::path into = d.root / "down-client";
    fs::create_directories(into);
    for (auto _ : state) {
        auto ftp = d.connect();
        ftp->SetBlockSize(block);
        ftp->ChDir("Small");
        for (int i = 0; i < kFiles; ++i)
            ftp->Get("f" + std::to_string(i) + ".b", into.string(), "");
        ftp->DisConnect();
    }
    for (int i = 0; i < kFiles; ++i)
        Data::expectSize(into / ("f" + std::to_string(i) + ".b"), kSmall);
}

void BM_curl_Get_200x64K(benchmark::State& state) {
    auto& d = *g_data;
    const fs::path into = d.root / "down-curl";
    std::vector<std::string> argv = curlBase();
    // This option makes the local folder for -o, which is why no folder is created here. Each -o
    // applies to the URL that follows it, so the pairs must stay in order.
    argv.push_back("--create-dirs");
    for (int i = 0; i < kFiles; ++i) {
        const std::string name = "f" + std::to_string(i) + ".b";
        argv.insert(argv.end(), {"-o", (into / name).string(), d.url("Small/" + name)});
    }
    for (auto _ : state) runTool(argv);
    for (int i = 0; i < kFiles; ++i)
        Data::expectSize(into / ("f" + std::to_string(i) + ".b"), kSmall);
}

// ---- one file of 64 MiB ----

void BM_Client_Put_64M(benchmark::State& state, std::size_t block) {
    // With one large file the session setup hardly weighs, and the block size shows: 64 MiB is
    // 131,072 blocks of 512 bytes but only 1,024 of 64 KiB.
    auto& d = *g_data;
    for (auto _ : state) {
        auto ftp = d.connect();
        ftp->SetBlockSize(block);
        ftp->Put(d.big);
        ftp->DisConnect();
    }
    Data::expectSize(d.root / "home/Big/big.b", kBig);
}

void BM_curl_Put_64M(benchmark::State& state) {
    auto& d = *g_data;
    std::vector<std::string> argv = curlBase();
    argv.insert(argv.end(), {"-T", d.big, d.url("curl/Big/big.b")});
    for (auto _ : state) runTool(argv);
    Data::expectSize(d.root / "home/curl/Big/big.b", kBig);
}

void BM_LFTP_Upload_64M(benchmark::State& state) {
    auto& d = *g_data;
    // As with the folder upload, the time runs until the requests are idle, not just until the
    // call returns.
    for (auto _ : state) {
        lframe::LFTP::UploadFile(d.url(""), kUser, kPassword, d.big);
        engine::FtpRequest::waitIdle();
    }
    engine::Log::deliverPending();
    Data::expectSize(d.root / "home/Big/big.b", kBig);
}

void BM_Client_Get_64M(benchmark::State& state, std::size_t block) {
    auto& d = *g_data;
    const fs::path into = d.root / "down-client";
    fs::create_directories(into);
    for (auto _ : state) {
        auto ftp = d.connect();
        ftp->SetBlockSize(block);
        ftp->ChDir("Big");
        ftp->Get("big.b", into.string(), "");
        ftp->DisConnect();
    }
    Data::expectSize(into / "big.b", kBig);
}

void BM_curl_Get_64M(benchmark::State& state) {
    auto& d = *g_data;
    const fs::path into = d.root / "down-curl";
    std::vector<std::string> argv = curlBase();
    argv.insert(argv.end(), {"--create-dirs", "-o", (into / "big.b").string(), d.url("Big/big.b")});
    for (auto _ : state) runTool(argv);
    Data::expectSize(into / "big.b", kBig);
}

// The iteration count is fixed and becomes part of the reported name, which name() below has to
// reproduce. Real time is used because much of the work happens in other processes.
#define FTP_BENCH(name, n) \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->Iterations(n)->UseRealTime()
// Registers the benchmark twice, as "<name>/512B" and "<name>/64KiB". The last registration has no
// semicolon, so the use of the macro supplies it.
#define FTP_BENCH_BLOCKS(name, n)             \
    BENCHMARK_CAPTURE(name, 512B, 512)        \
        ->Unit(benchmark::kMillisecond)       \
        ->Iterations(n)                       \
        ->UseRealTime();                      \
    BENCHMARK_CAPTURE(name, 64KiB, 64 * 1024) \
        ->Unit(benchmark::kMillisecond)       \
        ->Iterations(n)                       \
        ->UseRealTime()
FTP_BENCH_BLOCKS(BM_Client_Put_200x64K, 3);
FTP_BENCH(BM_curl_Put_200x64K, 3);
FTP_BENCH(BM_LFTP_Upload_200x64K, 3);
FTP_BENCH(BM_curl_parallel_Put_200x64K, 3);
FTP_BENCH_BLOCKS(BM_Client_Get_200x64K, 3);
FTP_BENCH(BM_curl_Get_200x64K, 3);
FTP_BENCH_BLOCKS(BM_Client_Put_64M, 3);
FTP_BENCH(BM_curl_Put_64M, 3);
FTP_BENCH(BM_LFTP_Upload_64M, 3);
FTP_BENCH_BLOCKS(BM_Client_Get_64M, 3);
FTP_BENCH(BM_curl_Get_64M, 3);

// Turns "BM_curl_Put_64M" into "BM_curl_Put_64M/iterations:3/real_time", the name the library
// reports. The 3 must match the count given in every registration above, or the results are not
// found under these names.
std::string name(const std::string& bench) {
    return bench + "/iterations:3/real_time";
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Made only after the arguments have been accepted, and before the first benchmark, so the
    // server start and the first uploads are not timed.
    g_data = std::make_unique<Data>();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    struct Pair {
        const char* ours;
        const char* theirs;
        const char* label;
    };
    // The names here lack the suffix that name() adds. One curl result can serve several pairs, as
    // the plain 200-file upload does for both block sizes and for the uploader.
    const Pair pairs[] = {
        {"BM_Client_Put_200x64K/512B", "BM_curl_Put_200x64K",
         "FTPClientHelper put 200 x 64 KiB (512 B blocks) vs curl -T"},
        {"BM_Client_Put_200x64K/64KiB", "BM_curl_Put_200x64K",
         "FTPClientHelper put 200 x 64 KiB (64 KiB blocks) vs curl -T"},
        {"BM_LFTP_Upload_200x64K", "BM_curl_Put_200x64K", "LFTP upload 200 x 64 KiB vs curl -T"},
        {"BM_LFTP_Upload_200x64K", "BM_curl_parallel_Put_200x64K",
         "LFTP upload 200 x 64 KiB vs curl -Z -T"},
        {"BM_Client_Get_200x64K/512B", "BM_curl_Get_200x64K",
         "FTPClientHelper get 200 x 64 KiB (512 B blocks) vs curl"},
        {"BM_Client_Get_200x64K/64KiB", "BM_curl_Get_200x64K",
         "FTPClientHelper get 200 x 64 KiB (64 KiB blocks) vs curl"},
        {"BM_Client_Put_64M/512B", "BM_curl_Put_64M",
         "FTPClientHelper put 64 MiB (512 B blocks) vs curl -T"},
        {"BM_Client_Put_64M/64KiB", "BM_curl_Put_64M",
         "FTPClientHelper put 64 MiB (64 KiB blocks) vs curl -T"},
        {"BM_LFTP_Upload_64M", "BM_curl_Put_64M", "LFTP upload 64 MiB vs curl -T"},
        {"BM_Client_Get_64M/512B", "BM_curl_Get_64M",
         "FTPClientHelper get 64 MiB (512 B blocks) vs curl"},
        {"BM_Client_Get_64M/64KiB", "BM_curl_Get_64M",
         "FTPClientHelper get 64 MiB (64 KiB blocks) vs curl"},
    };
    for (const Pair& p : pairs) printRatio(reporter, name(p.ours), name(p.theirs), p.label);
    // Stops the server and removes the files here, rather than leaving it to the destruction of
    // globals after main.
    g_data.reset();
    benchmark::Shutdown();
    return 0;
}
