// The FTP tests' common ground: an engine with fresh directories (the working directory is the
// project, so its _Developer tree is the one remote names come from), a pyftpdlib server with one
// user, and a few file helpers.
#pragma once

#include <filesystem>
#include <random>
#include <string>

#include "settings/LDefine.h"
#include "support/EngineFixture.h"
#include "support/PyFtpServer.h"
#include "support/TempDir.h"
#include "tools/LTool_File.h"

namespace lframe::test {

class FtpTestProject : public EngineFixture {
protected:
    static constexpr const char* kUser = "builder";
    static constexpr const char* kPassword = "pw-Thistle-7731";

    FtpTestProject() : server_({{kUser, kPassword, serverHome().string()}}) {}

    /// What the server holds, as the server's own file system has it.
    [[nodiscard]] std::filesystem::path serverHome() const {
        std::filesystem::path home = root_.path() / "server";
        std::filesystem::create_directories(home);
        return home;
    }
    [[nodiscard]] static std::string develop() { return LDefine::FullPath::Project::Develop(); }
    [[nodiscard]] static std::string assetRoot() { return LDefine::FullPath::Project::AssetRoot(); }

    /// Writes `bytes` to `path` (folders made); the path as a string.
    static std::string put(const std::string& path, const std::string& bytes) {
        writeText(path, bytes);
        return path;
    }
    /// `size` bytes from a fixed seed, with line ends of both kinds among them.
    static std::string randomBytes(std::size_t size, unsigned seed = 7) {
        std::mt19937 random(seed);
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
        for (std::size_t i = 0; i + 1 < size; i += 997) {
            bytes[i] = '\r';
            bytes[i + 1] = '\n';
        }
        return bytes;
    }

    PyFtpServer server_;
};

}  // namespace lframe::test
