// `lframe md5`: the MD5 digest of files as the framework writes it (32 upper-case hex digits).
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Command.h"
#include "tools/LTool_File.h"

namespace {

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "md5",
        "Print the MD5 digest of each file as 32 upper-case hexadecimal digits, then its path");
    auto files = std::make_shared<std::vector<std::string>>();
    cmd->add_option("files", *files, "Files to digest")->required();
    cmd->callback([files] {
        for (const std::string& file : *files) {
            std::error_code ec;
            if (std::filesystem::is_directory(file, ec)) {
                cli::fail("md5", file + " is a directory, not a file");
                continue;
            }
            const std::string digest = lframe::LTool_File::GetFileMD5(file);
            if (digest.empty()) {
                cli::exitCode() = 1;  // the reason is the framework's line in the log
                continue;
            }
            std::printf("%s  %s\n", digest.c_str(), file.c_str());
        }
    });
});

}  // namespace
