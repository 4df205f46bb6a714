// The table of asset kinds and the engine's own loaders.
#include "engine/assets/AssetTypes.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/assets/BundleManifest.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/assets/detail/ObjectFileJson.h"
#include "engine/frame/FrameLoop.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 have where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

Result<void> loadTemplate(const AssetSource& source, LoadedAsset& out) {
    ObjectFileOptions options{std::string(source.origin), source.references.get(), false};
    OrderedJson json;
    try {
        json = parseJson(source.bytes);
    } catch (const JsonError& e) {
        return Failure{e.what()};
    }
    std::string error;
    out.root = detail::readTemplateJson(json, options, &error);
    if (!out.root) {
        // The caller names the asset already.
        const std::string prefix = options.fileName + ": ";
        if (error.starts_with(prefix)) error.erase(0, prefix.size());
        return Failure{std::move(error)};
    }
    detail::setTemplateAssetName(*out.root, std::string(source.name));
    return {};
}

Result<void> loadScene(const AssetSource& source, LoadedAsset& out) {
    OrderedJson json;
    try {
        json = parseJson(source.bytes);
    } catch (const JsonError& e) {
        return Failure{e.what()};
    }
    if (!json.is_object() || !json.contains("objects"))
        return Failure{"a scene file is an object with objects"};
    out.objects.push_back(std::make_unique<SceneAsset>(
        std::string(source.name), std::move(json), std::string(source.origin), source.references));
    return {};
}

Result<void> loadSprite(const AssetSource& source, LoadedAsset& out) {
    Result<std::unique_ptr<Texture>> decoded =
        Texture::decode(std::string(source.name), source.bytes);
    if (!decoded) return Failure{decoded.error()};
    std::unique_ptr<Texture> texture = std::move(*decoded);
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::string error;
    if (!makeSprites(source.name, Ref<Texture>(*texture), source.sheet, sprites, error))
        return Failure{std::move(error)};
    out.objects.push_back(std::move(texture));
    for (auto& sprite : sprites) out.objects.push_back(std::move(sprite));
    return {};
}

Result<void> loadText(const AssetSource& source, LoadedAsset& out) {
    out.objects.push_back(
        std::make_unique<TextAsset>(std::string(source.name), std::string(source.bytes)));
    return {};
}

Result<void> loadManifest(const AssetSource& source, LoadedAsset& out) {
    BundleManifest::Document document;
    try {
        readJsonText(source.bytes, document);
    } catch (const JsonError& e) {
        return Failure{e.what()};
    }
    out.objects.push_back(
        std::make_unique<BundleManifest>(std::string(source.name), std::move(document)));
    return {};
}

std::unordered_map<std::string, AssetLoader>& loaders() {
    static std::unordered_map<std::string, AssetLoader> table = {
        {"template", loadTemplate}, {"scene", loadScene},       {"sprite", loadSprite},
        {"text", loadText},         {"manifest", loadManifest},
    };
    return table;
}

std::unordered_map<std::string, AssetFileCheck>& fileChecks() {
    static std::unordered_map<std::string, AssetFileCheck> table;
    return table;
}

}  // namespace

const std::vector<AssetTypeInfo>& assetTypes() {
    static const std::vector<AssetTypeInfo> types = {
        {"template", {".template"}, true, false},
        {"scene", {".scene"}, true, false},
        {"sprite", {".png", ".jpg", ".jpeg"}, false, true},
        {"text", {".txt", ".json", ".bytes", ".lua", ".csv", ".xml"}, false, false},
        {"manifest", {}, false, false},
        {"audioclip", {".mp3", ".ogg", ".wav", ".flac"}, false, true},
        {"animationclip", {".anim"}, true, false},
        {"animatorcontroller", {".controller"}, true, false},
        {"overridecontroller", {".overridecontroller"}, true, false},
        {"videoclip", {".mp4", ".webm", ".ogv", ".mov"}, false, true},
        {"font", {".ttf", ".otf"}, false, false},
        {"material", {".mat"}, true, false},
        // Stored, with the files they name: a model loads at the speed its bytes are read.
        {"model", {".gltf", ".glb"}, false, true},
    };
    return types;
}

const AssetTypeInfo* findAssetType(std::string_view name) {
    for (const auto& type : assetTypes())
        if (type.name == name) return &type;
    return nullptr;
}

const AssetTypeInfo& assetTypeForFile(std::string_view fileName) {
    const std::size_t slash = fileName.find_last_of("/\\");
    const std::size_t dot = fileName.rfind('.');
    // The dot must come after the last slash: in "ui.v2/readme" it belongs to the folder, so the
    // file counts as text, while "ui/Icon.PNG" gives ".png" and the kind sprite.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const std::string extension = lower(fileName.substr(dot));
        for (const auto& type : assetTypes())
            for (std::string_view e : type.extensions)
                if (e == extension) return type;
    }
    // The pointer is not checked, so the "text" row has to stay in the table.
    return *findAssetType("text");
}

Object* LoadedAsset::main() const {
    if (Object* r = root.get()) return r;
    return objects.empty() ? nullptr : objects.front().get();
}

void LoadedAsset::unload() {
    for (auto& object : objects) object->markUnloaded();
    objects.clear();
    if (SceneObject* r = root.get(); r != nullptr && FrameLoop::current() != nullptr)
        destroyImmediate(*r);
    root.reset();
}

Object* pickObject(const LoadedAsset& asset, bool (*accepts)(const Object&)) {
    if (Object* r = asset.root.get(); r != nullptr && accepts(*r)) return r;
    // Objects no longer alive are passed over, so the answer may be a later sub-object, or null
    // when none fits.
    for (const auto& object : asset.objects)
        if (object->isAlive() && accepts(*object)) return object.get();
    return nullptr;
}

void registerAssetFileCheck(std::string_view type, AssetFileCheck check) {
    fileChecks()[std::string(type)] = std::move(check);
}

Result<void> checkAssetFile(const AssetSource& source, AssetFileInfo& info) {
    info = {};
    auto it = fileChecks().find(std::string(source.type));
    if (it == fileChecks().end() || !it->second) return {};
    info.checked = true;
    return it->second(source, info);
}

AssetPartName splitAssetPart(std::string_view name) noexcept {
    const std::size_t hash = name.rfind('#');
    if (hash == std::string_view::npos) return {name, {}};
    return {name.substr(0, hash), name.substr(hash + 1)};
}

Object* pickPart(const LoadedAsset& asset, std::string_view assetName, std::string_view part,
                 bool (*accepts)(const Object&)) {
    const std::string full = std::string(assetName) + "#" + std::string(part);
    for (const auto& object : asset.objects)
        if (object->isAlive() && object->assetName() == full &&
            (accepts == nullptr || accepts(*object)))
            return object.get();
    if (SceneObject* root = asset.root.get(); root != nullptr && !part.empty())
        if (Transform* node = root->transform().find(part)) {
            SceneObject& found = node->sceneObject();
            if (accepts == nullptr || accepts(found)) return &found;
        }
    return nullptr;
}

void registerAssetLoader(std::string_view type, AssetLoader loader) {
    // Going through loaders() puts the built-in entries in place first, so this assignment wins
    // over them. An empty function stored here reads as no loader in loadAssetBytes.
    loaders()[std::string(type)] = std::move(loader);
}

Result<void> loadAssetBytes(const AssetSource& source, LoadedAsset& out) {
    auto it = loaders().find(std::string(source.type));
    if (it == loaders().end() || !it->second)
        return Failure{"no loader is registered for assets of the kind " +
                       std::string(source.type)};
    Result<void> loaded = it->second(source, out);
    if (!loaded) out.unload();
    return loaded;
}

}  // namespace engine
