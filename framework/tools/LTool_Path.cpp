// Path joins through a per-thread builder, and the conversions between path forms.
#include "tools/LTool_Path.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "core/FrameLife.h"
#include "engine/log/Log.h"
#include "engine/platform/Application.h"
#include "tools/LIOException.h"

namespace lframe {
namespace {

constexpr std::size_t kBuilderCapacity = 1024;
constexpr std::size_t kBuilderLimit = 4096;
constexpr std::string_view kAssetRoot = "Assets";

// The asset folders of the settings. Path tools sit below the settings, so the settings hand
// their values down when they load (LTool_Path::SetAssetFolders); until then, their defaults.
struct AssetFolders {
    std::mutex mutex;
    std::string bundle = "Assets/BundleData";
    std::string file = "Assets/FileData";
};

AssetFolders& Folders() {
    return FrameLife::State<AssetFolders>();
}

std::string BundleAssetPath() {
    std::lock_guard lock(Folders().mutex);
    return Folders().bundle;
}

std::string FileAssetPath() {
    std::lock_guard lock(Folders().mutex);
    return Folders().file;
}

// One builder per thread: a builder shared by every thread hands a join running beside another
// the empty text, which is a wrong path, not a slow one.
std::string& Builder() {
    thread_local std::string builder = [] {
        std::string s;
        s.reserve(kBuilderCapacity);
        return s;
    }();
    return builder;
}

// Empties the builder however the join ends, and lets a join beyond the limit give its memory
// back so one long path does not pin it for the thread's life.
class BuilderLease {
public:
    explicit BuilderLease(std::string& builder) noexcept : builder_(builder) {}
    ~BuilderLease() {
        builder_.clear();
        if (builder_.capacity() > kBuilderLimit) {
            builder_.shrink_to_fit();
            try {
                builder_.reserve(kBuilderCapacity);
            } catch (...) {
                // Without room it simply grows again on the next join.
            }
        }
    }
    BuilderLease(const BuilderLease&) = delete;
    BuilderLease& operator=(const BuilderLease&) = delete;

    std::string take() { return builder_; }

private:
    std::string& builder_;
};

// The two checks every join makes before it touches the builder.
std::string* AcquireBuilder(bool listPresent) {
    if (!listPresent) {
        engine::Log::error("paths  is  null");
        return nullptr;
    }
    std::string& builder = Builder();
    if (!builder.empty()) {
        engine::Log::error("StringBuilder not released");
        return nullptr;
    }
    return &builder;
}

std::vector<LPathPiece> ToPieces(const std::vector<std::string>& paths) {
    return {paths.begin(), paths.end()};
}

char LowerAscii(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) noexcept {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerAscii(x) == LowerAscii(y);
           });
}

std::string AppDataPathText() {
    return engine::Application::appDataPath().generic_string();
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    if (from.empty()) return std::string(text);
    std::size_t start = 0;
    for (std::size_t at = text.find(from); at != std::string_view::npos;
         at = text.find(from, start)) {
        result.append(text.substr(start, at - start));
        result.append(to);
        start = at + from.size();
    }
    result.append(text.substr(start));
    return result;
}

std::string ReplaceChar(std::string_view text, char from, char to) {
    std::string result(text);
    std::replace(result.begin(), result.end(), from, to);
    return result;
}

// Drops a prefix and the separator after it; a path that is only the prefix gives the empty text.
std::string_view AfterPrefix(std::string_view path, std::string_view prefix) {
    return path.size() > prefix.size() ? path.substr(prefix.size() + 1) : std::string_view{};
}

}  // namespace

std::string LTool_Path::CombinePath(std::span<const LPathPiece> paths) {
    std::string* builder = AcquireBuilder(true);
    if (builder == nullptr) return {};
    BuilderLease lease(*builder);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (!paths[i].present()) continue;
        builder->append(paths[i].text());
        if (i + 1 < paths.size()) builder->push_back('/');
    }
    return lease.take();
}

std::string LTool_Path::CombinePath(const std::vector<std::string>* paths) {
    if (paths == nullptr) {
        AcquireBuilder(false);
        return {};
    }
    const auto pieces = ToPieces(*paths);
    return CombinePath(std::span<const LPathPiece>(pieces));
}

std::string LTool_Path::CombineDirectory(std::span<const LPathPiece> paths) {
    std::string* builder = AcquireBuilder(true);
    if (builder == nullptr) return {};
    BuilderLease lease(*builder);
    for (const LPathPiece& piece : paths) {
        if (!piece.present()) continue;
        builder->append(piece.text());
        if (!IsDirPath(piece.text())) builder->push_back('/');
    }
    return lease.take();
}

std::string LTool_Path::CombineDirectory(const std::vector<std::string>* paths) {
    if (paths == nullptr) {
        AcquireBuilder(false);
        return {};
    }
    const auto pieces = ToPieces(*paths);
    return CombineDirectory(std::span<const LPathPiece>(pieces));
}

std::string LTool_Path::ToAssetPath(std::string_view fullPath) {
    return ReplaceAll(fullPath, AppDataPathText(), kAssetRoot);
}

std::string LTool_Path::ToFullPath(std::string_view asstPath) {
    if (!StartsWith_S(asstPath, kAssetRoot)) return std::string(asstPath);
    return AppDataPathText() + std::string(asstPath.substr(kAssetRoot.size()));
}

void LTool_Path::SetAssetFolders(std::string bundleAssetPath, std::string fileAssetPath) {
    std::lock_guard lock(Folders().mutex);
    Folders().bundle = std::move(bundleAssetPath);
    Folders().file = std::move(fileAssetPath);
}

std::string LTool_Path::AssetPathToAssetName(std::string_view assetPath) {
    if (StartsWith_S(assetPath, BundleAssetPath()))
        return RemoveExtension(AfterPrefix(assetPath, BundleAssetPath()));
    if (StartsWith_S(assetPath, FileAssetPath()))
        return RemoveExtension(AfterPrefix(assetPath, FileAssetPath()));
    return RemoveExtension(assetPath);
}

bool LTool_Path::HasExtension(std::string_view path) noexcept {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot + 1 == path.size()) return false;
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string_view::npos || dot > separator;
}

std::string LTool_Path::RemoveExtension(std::string_view path) {
    if (!HasExtension(path)) return std::string(path);
    return std::string(path.substr(0, path.rfind('.')));
}

std::string LTool_Path::ToUnixPath(std::string_view fullPath) {
    return ReplaceChar(fullPath, static_cast<char>(std::filesystem::path::preferred_separator),
                       '/');
}

std::string LTool_Path::ToWindowPath(std::string_view fullPath) {
    return ReplaceChar(fullPath, '/',
                       static_cast<char>(std::filesystem::path::preferred_separator));
}

void LTool_Path::CreatAssetPath(std::string_view path) {
    if (!StartsWith_S(path, kAssetRoot)) {
        engine::Log::warning("path not limit " + std::string(path));
        return;
    }
    // The data directory's own "Assets" is the asset path's first word; replacing only that one
    // keeps a parent folder that happens to be called "Assets" intact.
    TryCreatFullPath(ToFullPath(path));
}

void LTool_Path::TryCreatFullPath(std::string_view path) {
    std::filesystem::path directory(path);
    if (HasExtension(path)) directory = directory.parent_path();
    if (directory.empty()) return;
    std::error_code ec;
    if (std::filesystem::is_directory(directory, ec)) return;
    std::filesystem::create_directories(directory, ec);
    if (ec)
        throw LIOException("cannot create directory " + directory.generic_string(),
                           directory.generic_string(), ec);
}

bool LTool_Path::IsSafeFileName(std::string_view fileName) noexcept {
    if (!fileName.empty() && (fileName.front() == '/' || fileName.front() == '\\')) return false;
    // "C:..." is absolute where drive letters exist.
    if (fileName.size() >= 2 && fileName[1] == ':' &&
        std::isalpha(static_cast<unsigned char>(fileName[0])))
        return false;
    std::size_t start = 0;
    while (start <= fileName.size()) {
        std::size_t end = fileName.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = fileName.size();
        const std::string_view piece = fileName.substr(start, end - start);
        if (piece == "..") return false;
        start = end + 1;
    }
    return true;
}

bool LTool_Path::IsDirPath(std::string_view text) noexcept {
    return !text.empty() && text.back() == '/';
}

bool LTool_Path::StartsWith_S(std::string_view text, std::string_view prefix) noexcept {
    return text.size() >= prefix.size() && EqualIgnoringCase(text.substr(0, prefix.size()), prefix);
}

bool LTool_Path::EndsWith_S(std::string_view text, std::string_view suffix) noexcept {
    return text.size() >= suffix.size() &&
           EqualIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

}  // namespace lframe
