// LTool_Path: joining path pieces with '/' and converting between full paths, asset paths
// ("Assets/...") and asset names.
#pragma once

#include <concepts>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lframe {

/// One piece of a join. A null `const char*` is an absent piece: it adds neither text nor the
/// separator that would follow it. An empty piece adds only its separator.
class LPathPiece {
public:
    LPathPiece(const char* text) noexcept
        : text_(text != nullptr ? text : ""), present_(text != nullptr) {}
    LPathPiece(std::string_view text) noexcept : text_(text) {}
    LPathPiece(const std::string& text) noexcept : text_(text) {}
    LPathPiece(std::nullptr_t) =
        delete;  // a null list is CombinePath(nullptr), not one absent piece

    [[nodiscard]] std::string_view text() const noexcept { return text_; }
    [[nodiscard]] bool present() const noexcept { return present_; }

private:
    std::string_view text_;
    bool present_ = true;
};

/// Path tools. Every path the framework builds is joined here, always with '/'.
///
/// Joins go through a builder that each thread keeps for itself (room for 1024 characters), so
/// paths may be joined on any thread at once. A join longer than 4096 characters is still
/// returned whole: a cut path would name another file, and the file system itself refuses
/// names that long with a clear error. The builder then gives its extra memory back.
///
/// \code
///   using lframe::LTool_Path;
///   std::string bin = LTool_Path::CombinePath(root, "_Bin");           // "root/_Bin"
///   std::string dir = LTool_Path::CombineDirectory("a", "b/", "c");    // "a/b/c/"
///   std::string name = LTool_Path::AssetPathToAssetName("Assets/BundleData/UI/Login.png");  //
///   "UI/Login"
/// \endcode
class LTool_Path {
public:
    /// The pieces joined with one '/' between each two; nothing is trimmed ('a/' + 'b' is 'a//b').
    /// An absent list logs the error "paths  is  null" and gives the empty text.
    [[nodiscard]] static std::string CombinePath(std::span<const LPathPiece> paths);
    [[nodiscard]] static std::string CombinePath(const std::vector<std::string>* paths);
    [[nodiscard]] static std::string CombinePath(const std::vector<std::string>& paths) {
        return CombinePath(&paths);
    }
    [[nodiscard]] static std::string CombinePath() {
        return CombinePath(std::span<const LPathPiece>{});
    }
    template <class... Pieces>
    requires(sizeof...(Pieces) > 0 && (std::constructible_from<LPathPiece, const Pieces&> && ...))
        [[nodiscard]] static std::string CombinePath(const Pieces&... pieces) {
        const LPathPiece list[] = {LPathPiece(pieces)...};
        return CombinePath(std::span<const LPathPiece>(list));
    }

    /// Each piece followed by '/' unless it already ends in one: 'a', 'b/', 'c' give 'a/b/c/'.
    /// Same checks and messages as CombinePath.
    [[nodiscard]] static std::string CombineDirectory(std::span<const LPathPiece> paths);
    [[nodiscard]] static std::string CombineDirectory(const std::vector<std::string>* paths);
    [[nodiscard]] static std::string CombineDirectory(const std::vector<std::string>& paths) {
        return CombineDirectory(&paths);
    }
    [[nodiscard]] static std::string CombineDirectory() {
        return CombineDirectory(std::span<const LPathPiece>{});
    }
    template <class... Pieces>
    requires(sizeof...(Pieces) > 0 && (std::constructible_from<LPathPiece, const Pieces&> && ...))
        [[nodiscard]] static std::string CombineDirectory(const Pieces&... pieces) {
        const LPathPiece list[] = {LPathPiece(pieces)...};
        return CombineDirectory(std::span<const LPathPiece>(list));
    }

    /// Every occurrence of the app data directory (engine::Application::appDataPath) replaced by
    /// "Assets", case-sensitive. Other paths come back unchanged.
    [[nodiscard]] static std::string ToAssetPath(std::string_view fullPath);
    /// "Assets/Art/a.png" (the "Assets" in any letter case) becomes the app data directory
    /// followed by "/Art/a.png"; any other text comes back unchanged.
    [[nodiscard]] static std::string ToFullPath(std::string_view asstPath);
    /// The asset name: the bundle asset path ("Assets/BundleData") or else the file asset path
    /// ("Assets/FileData") and its separator removed from the front, any letter case, then the
    /// extension removed. Other paths only lose their extension.
    [[nodiscard]] static std::string AssetPathToAssetName(std::string_view assetPath);
    /// The bundle and file asset paths AssetPathToAssetName strips. The settings record sets them
    /// from its asset settings whenever it is loaded; before that they are the settings' defaults.
    static void SetAssetFolders(std::string bundleAssetPath, std::string fileAssetPath);
    /// The text before the last '.', when that dot comes after the last '/' or '\' and is not the
    /// last character: 'x.tar.gz' gives 'x.tar', 'dir.old/file' and 'name.' stay as they are.
    [[nodiscard]] static std::string RemoveExtension(std::string_view path);
    /// The platform's own separator turned into '/' (a no-op where it is '/' already).
    [[nodiscard]] static std::string ToUnixPath(std::string_view fullPath);
    /// '/' turned into the platform's own separator (a no-op where it is '/').
    [[nodiscard]] static std::string ToWindowPath(std::string_view fullPath);

    /// Makes the directory of an asset path ("Assets/..."), or of the file it names, under the
    /// app data directory. Any other path logs the warning "path not limit " followed by the path.
    /// Throws LIOException when the directory cannot be made.
    static void CreatAssetPath(std::string_view path);
    /// Makes a directory with its missing parents; a path with an extension is taken as a file's
    /// and its directory is made. Throws LIOException when the directory cannot be made.
    static void TryCreatFullPath(std::string_view path);

    /// Whether a relative name taken from outside (a server's file list, a zip entry) stays inside
    /// the directory it is joined to: not absolute (no leading '/' or '\\', no drive letter) and
    /// without a ".." piece, '/' and '\\' both separating pieces.
    [[nodiscard]] static bool IsSafeFileName(std::string_view fileName) noexcept;
    /// The text's last character is '/' (a backslash does not count; an empty text is no
    /// directory).
    [[nodiscard]] static bool IsDirPath(std::string_view text) noexcept;
    /// Prefix and suffix tests that ignore ASCII letter case.
    [[nodiscard]] static bool StartsWith_S(std::string_view text, std::string_view prefix) noexcept;
    [[nodiscard]] static bool EndsWith_S(std::string_view text, std::string_view suffix) noexcept;

    /// Whether RemoveExtension would remove something.
    [[nodiscard]] static bool HasExtension(std::string_view path) noexcept;
};

}  // namespace lframe
