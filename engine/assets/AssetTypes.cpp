// The table of asset kinds and the engine's own loaders.
#include "engine/assets/AssetTypes.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/SceneAsset.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/assets/Texture.h"
#include "engine/assets/detail/ObjectFileJson.h"
#include "engine/media/detail/MediaAssetLoaders.h"
#include "engine/object/SceneObject.h"

namespace engine {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool loadTemplate(const AssetSource& source, LoadedAsset& out, std::string& error) {
    ObjectFileOptions options{std::string(source.origin), source.references.get(), false};
    OrderedJson json;
    try {
        json = parseJson(source.bytes);
    } catch (const JsonError& e) {
        error = e.what();
        return false;
    }
    out.root = detail::readTemplateJson(json, options, &error);
    if (!out.root) {
        // The caller names the asset already.
        const std::string prefix = options.fileName + ": ";
        if (error.starts_with(prefix)) error.erase(0, prefix.size());
        return false;
    }
    detail::setTemplateAssetName(*out.root, std::string(source.name));
    return true;
}

bool loadScene(const AssetSource& source, LoadedAsset& out, std::string& error) {
    OrderedJson json;
    try {
        json = parseJson(source.bytes);
    } catch (const JsonError& e) {
        error = e.what();
        return false;
    }
    if (!json.is_object() || !json.contains("objects")) {
        error = "a scene file is an object with objects";
        return false;
    }
    out.objects.push_back(std::make_unique<SceneAsset>(
        std::string(source.name), std::move(json), std::string(source.origin), source.references));
    return true;
}

bool loadSprite(const AssetSource& source, LoadedAsset& out, std::string& error) {
    auto texture = Texture::decode(std::string(source.name), source.bytes, error);
    if (!texture) return false;
    Ref<Texture> ref(*texture);
    const Rect rect{0.0f, 0.0f, static_cast<float>(texture->width()),
                    static_cast<float>(texture->height())};
    out.objects.push_back(std::move(texture));
    out.objects.push_back(std::make_unique<Sprite>(std::string(source.name), ref, rect));
    return true;
}

bool loadText(const AssetSource& source, LoadedAsset& out, std::string&) {
    out.objects.push_back(
        std::make_unique<TextAsset>(std::string(source.name), std::string(source.bytes)));
    return true;
}

bool loadManifest(const AssetSource& source, LoadedAsset& out, std::string& error) {
    BundleManifest::Document document;
    try {
        readJsonText(source.bytes, document);
    } catch (const JsonError& e) {
        error = e.what();
        return false;
    }
    out.objects.push_back(
        std::make_unique<BundleManifest>(std::string(source.name), std::move(document)));
    return true;
}

std::unordered_map<std::string, AssetLoader>& loaders() {
    static std::unordered_map<std::string, AssetLoader> table = {
        {"template", loadTemplate}, {"scene", loadScene},       {"sprite", loadSprite},
        {"text", loadText},         {"manifest", loadManifest},
    };
    static const bool withMedia = [] {
        for (auto& [type, loader] : detail::mediaAssetLoaders())
            table.emplace(std::string(type), std::move(loader));
        return true;
    }();
    static_cast<void>(withMedia);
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
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) {
        const std::string extension = lower(fileName.substr(dot));
        for (const auto& type : assetTypes())
            for (std::string_view e : type.extensions)
                if (e == extension) return type;
    }
    return *findAssetType("text");
}

Object* LoadedAsset::main() const {
    if (Object* r = root.get()) return r;
    return objects.empty() ? nullptr : objects.front().get();
}

void LoadedAsset::unload() {
    for (auto& object : objects) object->markUnloaded();
    objects.clear();
    if (SceneObject* r = root.get(); r != nullptr && Engine::current() != nullptr)
        destroyImmediate(*r);
    root.reset();
}

Object* pickObject(const LoadedAsset& asset, bool (*accepts)(const Object&)) {
    if (Object* r = asset.root.get(); r != nullptr && accepts(*r)) return r;
    for (const auto& object : asset.objects)
        if (object->isAlive() && accepts(*object)) return object.get();
    return nullptr;
}

void registerAssetLoader(std::string_view type, AssetLoader loader) {
    loaders()[std::string(type)] = std::move(loader);
}

bool loadAssetBytes(const AssetSource& source, LoadedAsset& out, std::string& error) {
    auto it = loaders().find(std::string(source.type));
    if (it == loaders().end() || !it->second) {
        error = "no loader is registered for assets of the kind " + std::string(source.type);
        return false;
    }
    if (!it->second(source, out, error)) {
        out.unload();
        return false;
    }
    return true;
}

}  // namespace engine
