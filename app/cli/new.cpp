// `lframe new DIR`: writes a new game project that builds against the installed LFrame package:
// CMakeLists.txt, main.cpp with a first scene and a form, an asset folder with one bundle, the
// packaged data (a shipped game's settings) and a README with its commands.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "Command.h"
#include "EmbeddedFile.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kNamePlaceholder = "@GAME_NAME@";

void failNew(const std::string& message) {
    cli::fail("new", message);
}

// A name that is at once a CMake target, a C++ string and a file name: a letter, then letters,
// digits, '_' or '-'.
bool isProjectName(const std::string& name) {
    if (name.empty() || name.size() > 64 || std::isalpha(static_cast<unsigned char>(name[0])) == 0)
        return false;
    for (const char c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '_' && c != '-') return false;
    return true;
}

std::string withName(std::string_view bytes, const std::string& name) {
    std::string text(bytes);
    for (std::size_t at = text.find(kNamePlaceholder); at != std::string::npos;
         at = text.find(kNamePlaceholder, at + name.size()))
        text.replace(at, kNamePlaceholder.size(), name);
    return text;
}

// An existing folder is used only when it is empty: a project is never written over files.
bool prepareFolder(const fs::path& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec)) {
        if (!fs::is_directory(dir, ec)) {
            failNew(dir.string() + " exists and is not a folder");
            return false;
        }
        if (!fs::is_empty(dir, ec) || ec) {
            failNew(dir.string() + " is not empty; give a new or empty folder");
            return false;
        }
        return true;
    }
    fs::create_directories(dir, ec);
    if (ec) {
        failNew("cannot make " + dir.string() + ": " + ec.message());
        return false;
    }
    return true;
}

void create(const std::string& dirText, std::string name) {
    const fs::path dir = fs::absolute(fs::path(dirText)).lexically_normal();
    if (name.empty()) {
        name = (dir.has_filename() ? dir.filename() : dir.parent_path().filename()).string();
        if (!isProjectName(name)) {
            failNew("the folder name \"" + name +
                    "\" is no project name (a letter, then letters, digits, '_' or '-'); give "
                    "one with --name");
            return;
        }
    }
    if (!prepareFolder(dir)) return;
    for (const cli::EmbeddedFile& file : cli::newProjectFiles()) {
        const fs::path path = dir / fs::path(std::string(file.path));
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary);
        const std::string text = withName(file.bytes, name);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.close();
        if (!out) {
            failNew("cannot write " + path.string());
            return;
        }
    }
    const std::string at = dir.string();
    cli::status("new game project " + name + " in " + at);
    cli::status("  cmake -S " + at + " -B " + at +
                "/build -DCMAKE_PREFIX_PATH=<where LFrame is installed>");
    cli::status("  cmake --build " + at + "/build && " + at + "/build/" + name + " --frames 120");
}

cli::RegisterCommand reg([](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "new",
        "Write a new game project into DIR (new or empty): CMakeLists.txt on the installed "
        "package, main.cpp with a first scene and a form, assets/ with one bundle, data/ with "
        "the packaged settings, and a README");
    auto dir = std::make_shared<std::string>();
    auto name = std::make_shared<std::string>();
    cmd->add_option("DIR", *dir, "The project's folder")->required();
    cmd->add_option("--name", *name,
                    "The game's name: its program, CMake project and data folders (default: the "
                    "folder's name)")
        ->check(CLI::Validator(
            [](const std::string& value) {
                return isProjectName(value) ? std::string()
                                            : "\"" + value +
                                                  "\" is no project name (a letter, then letters, "
                                                  "digits, '_' or '-')";
            },
            "NAME"));
    cmd->callback([dir, name] { create(*dir, *name); });
});

}  // namespace
