/*
 * Builds the ordered list of font families that text is drawn from and answers, per character,
 * which face to use. One process-wide default set is assembled under a mutex, on first request or
 * whenever the configured files change, from named files, then a Latin family, then a CJK family.
 * Other sets start as copies of it or from a caller's families. Lookups walk the list front to
 * back, so order is priority, and they rely on each stored family having a regular font.
 */
#include "engine/text/FontSet.h"

#include <mutex>

#include <cstdlib>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/log/Log.h"

namespace engine {
namespace {

// Paths of one candidate family; null marks a face the family doesn't ship, and faceIndex applies
// to all four files.
struct FamilyFiles {
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
    int faceIndex;
};

// Debian's paths. One Latin family with real bold and oblique faces where installed; the CJK
// fonts also cover Latin, so either alone still draws mixed text.
constexpr FamilyFiles kLatinFamilies[] = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
     "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf", 0},
};

// Face 2 of the Noto collection is its Simplified Chinese cut, the shapes the app's text wants.
constexpr FamilyFiles kCjkFamilies[] = {
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", nullptr, nullptr, nullptr, 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", nullptr, nullptr, 2},
    {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", nullptr, nullptr, nullptr, 0},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", nullptr, nullptr, nullptr, 0},
};

// The error_code overload keeps a failed lookup from throwing; it just counts as absent, as a null
// path does.
bool exists(const char* path) {
    std::error_code error;
    return path && std::filesystem::is_regular_file(path, error);
}

std::shared_ptr<Font> loadIfPresent(const char* path, int faceIndex) {
    return exists(path) ? Font::load(path, faceIndex) : nullptr;
}

// The first candidate whose regular face loads; absent candidates are not worth a message.
std::optional<FontFamily> firstFamily(const FamilyFiles* begin, const FamilyFiles* end) {
    for (const FamilyFiles* files = begin; files != end; ++files) {
        FontFamily family{loadIfPresent(files->regular, files->faceIndex)};
        // Without a regular face the candidate is passed over, whether its file is absent or
        // failed to load. The other three may stay null, since FontFamily synthesises them.
        if (!family.regular) continue;
        family.bold = loadIfPresent(files->bold, files->faceIndex);
        family.italic = loadIfPresent(files->italic, files->faceIndex);
        family.boldItalic = loadIfPresent(files->boldItalic, files->faceIndex);
        return family;
    }
    return std::nullopt;
}

std::vector<std::filesystem::path> environmentFontFiles() {
    std::vector<std::filesystem::path> files;
    const char* value = std::getenv("LFRAME_FONTS");
    if (!value) return files;
    std::string_view rest(value);
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        // When no colon is left, find gives npos and substr takes the whole remainder. For
        // "a.ttf::b.ttf" the parts are "a.ttf", an empty one that is skipped, and "b.ttf".
        const std::string_view part = rest.substr(0, colon);
        if (!part.empty()) files.emplace_back(part);
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return files;
}

struct DefaultState {
    std::mutex mutex;  // a worker may build the set (prepareDefaults) while the main thread asks
    FontSet set;
    std::vector<std::filesystem::path> configuredFiles;
    bool built = false;
    bool reportedMissing = false;
};

DefaultState& defaultState() {
    static DefaultState state;
    return state;
}

// Call with state.mutex held: it reads configuredFiles and updates reportedMissing without
// locking.
FontSet buildDefaults(DefaultState& state) {
    std::vector<FontFamily> families;
    const auto named =
        state.configuredFiles.empty() ? environmentFontFiles() : state.configuredFiles;
    for (const auto& file : named) {
        // Each named file becomes a family with only a regular face, so its bold and italic are
        // synthesised.
        if (auto font = Font::load(file)) families.push_back(FontFamily{std::move(font)});
    }
    // Latin goes ahead of CJK because the CJK fonts also contain Latin letters and would otherwise
    // supply them.
    if (auto latin = firstFamily(std::begin(kLatinFamilies), std::end(kLatinFamilies)))
        families.push_back(std::move(*latin));
    if (auto cjk = firstFamily(std::begin(kCjkFamilies), std::end(kCjkFamilies)))
        families.push_back(std::move(*cjk));
    if (families.empty() && !state.reportedMissing) {
        state.reportedMissing = true;
        Log::error(
            "Text: no default font found; install fonts-dejavu-core and fonts-wqy-microhei or set "
            "LFRAME_FONTS");
    }
    return FontSet(std::move(families));
}

}  // namespace

FontSet::FontSet(std::vector<FontFamily> families) {
    families_.reserve(families.size());
    for (auto& family : families) {
        // Dropping families without a regular font here lets faceFor() dereference the chosen face
        // unchecked.
        if (family.regular) families_.push_back(std::move(family));
    }
}

FontSet FontSet::fromFile(const std::filesystem::path& path, int faceIndex) {
    // A copy, so the insertion below leaves the shared default set alone; the fonts themselves are
    // shared through their pointers.
    FontSet set = defaults();
    if (auto font = Font::load(path, faceIndex))
        set.families_.insert(set.families_.begin(), FontFamily{std::move(font)});
    return set;
}

const FontSet& FontSet::defaults() {
    prepareDefaults();
    return defaultState().set;
}

void FontSet::prepareDefaults() {
    DefaultState& state = defaultState();
    std::lock_guard lock(state.mutex);
    // A separate flag rather than a test for an empty set, so a search that found no fonts isn't
    // repeated on each call.
    if (!state.built) {
        state.set = buildDefaults(state);
        state.built = true;
    }
}

void FontSet::setDefaultFontFiles(std::vector<std::filesystem::path> files) {
    DefaultState& state = defaultState();
    std::lock_guard lock(state.mutex);
    state.configuredFiles = std::move(files);
    // Lets a new configuration that finds no font log the error again.
    state.reportedMissing = false;
    // Assigned in place, so references from defaults() now see the new families; configuredFiles
    // must be set first because the build reads it.
    state.set = buildDefaults(state);
    state.built = true;
}

void FontSet::addFallback(FontFamily family) {
    if (family.regular) families_.push_back(std::move(family));
}

FontFace FontSet::primary(bool bold, bool italic) const noexcept {
    return families_.empty() ? FontFace{} : families_.front().face(bold, italic);
}

FontFace FontSet::faceFor(char32_t c, bool bold, bool italic) const noexcept {
    for (const auto& family : families_) {
        const FontFace face = family.face(bold, italic);
        // The test is on the face for the requested style: a family whose bold face lacks the
        // character is passed over for bold text even if its regular face has it.
        if (face.font->hasGlyph(c)) return face;
    }
    return primary(bold, italic);
}

std::shared_ptr<Font> FontSet::share(const Font* font) const noexcept {
    for (const auto& family : families_) {
        for (const auto* slot :
             {&family.regular, &family.bold, &family.italic, &family.boldItalic}) {
            // A null argument can match an unset optional slot, which still returns null.
            if (slot->get() == font) return *slot;
        }
    }
    return nullptr;
}

}  // namespace engine
