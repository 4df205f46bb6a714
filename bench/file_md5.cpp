// GetFileMD5 against the system's md5sum on the same 256 MiB file, in one run. Both read the file
// from the page cache after a first warm-up read, so the figures compare the digest work itself.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/LTool_File.h"

extern char** environ;

namespace {

constexpr std::size_t kFileSize = std::size_t{256} << 20;

// The sample file, written once for the whole run and removed at its end.
class SampleFile {
public:
    SampleFile()
        : path_(std::filesystem::temp_directory_path() /
                ("lframe_bench_md5_" + std::to_string(::getpid()) + ".bin")) {
        std::mt19937_64 random(42);
        std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
        std::ofstream out(path_, std::ios::binary);
        for (std::size_t written = 0; written < kFileSize;
             written += block.size() * sizeof(block[0])) {
            for (auto& word : block) word = random();
            out.write(reinterpret_cast<const char*>(block.data()),
                      static_cast<std::streamsize>(block.size() * sizeof(block[0])));
        }
        if (!out.flush()) throw std::runtime_error("cannot write the sample file");
    }
    ~SampleFile() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    [[nodiscard]] std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

const SampleFile& Sample() {
    static const SampleFile file;
    return file;
}

// Runs md5sum on the file without a shell and returns its digest, upper-cased.
std::string Md5sum(const std::string& path) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::string program = "md5sum";
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "md5sum", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    if (spawned != 0) throw std::runtime_error("md5sum could not be started");
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || output.size() < 32)
        throw std::runtime_error("md5sum failed");
    std::string digest = output.substr(0, 32);
    for (char& c : digest) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digest;
}

void BM_GetFileMD5(benchmark::State& state) {
    const std::string path = Sample().path();
    const std::string expected = Md5sum(path);
    for (auto _ : state) {
        std::string digest = lframe::LTool_File::GetFileMD5(path);
        if (digest != expected) {
            state.SkipWithError("GetFileMD5 disagrees with md5sum");
            break;
        }
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_GetFileMD5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_md5sum(benchmark::State& state) {
    const std::string path = Sample().path();
    for (auto _ : state) {
        std::string digest = Md5sum(path);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
// Real time: the work happens in the child process, which the CPU clock of this one does not see.
BENCHMARK(BM_md5sum)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
