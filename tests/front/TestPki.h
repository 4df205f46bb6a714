// Certificates made for a test with the openssl command: a CA and server certificates it signs.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace lframe::test {

/// The path of `name` in the first PATH directory that has it, /usr/bin first.
inline std::string findProgram(const std::string& name) {
    std::string path = "/usr/bin:";
    if (const char* env = std::getenv("PATH")) path += env;
    std::size_t start = 0;
    while (start <= path.size()) {
        auto end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::filesystem::path candidate =
            std::filesystem::path(path.substr(start, end - start)) / name;
        std::error_code ec;
        if (end > start && std::filesystem::is_regular_file(candidate, ec))
            return candidate.string();
        start = end + 1;
    }
    return name;
}

/// Keys are P-256, certificates valid from now for two days.
class TestPki {
public:
    struct Pair {
        std::filesystem::path certificate;
        std::filesystem::path key;
    };

    explicit TestPki(std::filesystem::path dir) : dir_(std::move(dir)) {
        std::filesystem::create_directories(dir_);
    }

    /// A self-signed CA certificate.
    Pair makeCa(const std::string& name) {
        Pair ca{dir_ / (name + ".pem"), dir_ / (name + ".key")};
        openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                 "-keyout", ca.key.string(), "-out", ca.certificate.string(), "-days", "2", "-subj",
                 "/CN=" + name, "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                 "keyUsage=critical,keyCertSign,cRLSign"});
        return ca;
    }

    /// A server certificate signed by `ca` for the subject alternative names `san`
    /// ("IP:127.0.0.1", "DNS:mail.example.org").
    Pair issue(const Pair& ca, const std::string& name, const std::string& san) {
        Pair server{dir_ / (name + ".pem"), dir_ / (name + ".key")};
        auto request = dir_ / (name + ".csr");
        auto extensions = dir_ / (name + ".ext");
        writeText(extensions, "subjectAltName=" + san +
                                  "\nbasicConstraints=CA:FALSE\nkeyUsage="
                                  "digitalSignature\nextendedKeyUsage=serverAuth\n");
        openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                 "-keyout", server.key.string(), "-out", request.string(), "-subj", "/CN=" + name});
        openssl({"x509", "-req", "-in", request.string(), "-CA", ca.certificate.string(), "-CAkey",
                 ca.key.string(), "-set_serial", std::to_string(++serial_), "-days", "2",
                 "-extfile", extensions.string(), "-out", server.certificate.string()});
        return server;
    }

private:
    static void openssl(std::vector<std::string> args) {
        ChildProcess run(findProgram("openssl"), std::move(args), true);
        std::string output = run.readAll();
        if (run.wait() != 0) throw std::runtime_error("openssl failed: " + output);
    }

    std::filesystem::path dir_;
    int serial_ = 1000;
};

}  // namespace lframe::test
