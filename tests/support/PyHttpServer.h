// A real static file server for tests and benchmarks: Debian's python3 -m http.server on
// 127.0.0.1 on a free port, serving one directory, killed at the end.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServerProcess.h"  // beside this file, for the benchmarks too

namespace lframe::test {

class PyHttpServer {
public:
    explicit PyHttpServer(const std::filesystem::path& directory)
        // Quiet: one access-log line per request would drown the test's own output.
        : process_({"/usr/bin/python3", "-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                    "--directory", directory.string()},
                   true, "python3 -m http.server") {
        port_ = portOf(process_.firstLine());
        if (port_ <= 0) {
            process_.stop();
            throw std::runtime_error("python3 -m http.server did not say its port");
        }
    }

    [[nodiscard]] int port() const noexcept { return port_; }
    /// "http://127.0.0.1:<port>/"
    [[nodiscard]] std::string url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/";
    }

    void stop() { process_.stop(); }

private:
    // "Serving HTTP on 127.0.0.1 port 41234 (http://127.0.0.1:41234/) ..."
    static int portOf(const std::string& line) {
        static const std::string marker = " port ";
        const auto at = line.find(marker);
        if (at == std::string::npos) return -1;
        try {
            return std::stoi(line.substr(at + marker.size()));
        } catch (const std::exception&) {
            return -1;
        }
    }

    ServerProcess process_;
    int port_ = -1;
};

}  // namespace lframe::test
