// Test support for the resources: components that templates in test bundles hold, and a frame
// fixture that builds an asset folder into bundles with `lframe bundle build` and packages them
// the way the app ships them.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/LBase_Entity.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/object/Component.h"
#include "resources/LBundleObject.h"
#include "resources/LResource.h"
#include "support/FrameTestSupport.h"

namespace lframe::test {

/// Holds references to other assets, so that a template of one bundle can depend on others.
class Holder : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> prefabs;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::TextAsset> note;
};

/// A pooled component.
class PoolItem : public LBase_Entity {};
/// Another pooled component, for keys by type.
class OtherItem : public LBase_Entity {};

/// Asset folders written by the test, built by the real bundle command.
class ResourceFixture : public FrameFixture {
protected:
    ResourceFixture();

    /// A template at `assetName` ("top/Panel") whose Holder refers to the given templates, and
    /// to a sprite when `icon` is not empty.
    void AddTemplate(const std::string& assetName, std::initializer_list<std::string> prefabs,
                     const std::string& icon = "");
    /// An image asset (the demo's logo) at `assetName`.
    void AddImage(const std::string& assetName);
    void AddText(const std::string& assetName, const std::string& text);

    /// Runs `lframe bundle build` on the asset folder into `out_`; false with the output shown
    /// when it fails.
    [[nodiscard]] bool Build();
    /// Build, then install the result as the app's packaged data (bundles and "File.zip").
    void BuildAndPackage();
    /// Builds, packages, starts the framework (whose start-up unpacks the map and reads the
    /// manifest) and clears the log.
    void StartWithBundles();

    /// The bundle file of the packaged tree.
    [[nodiscard]] std::filesystem::path PackagedBundle(const std::string& name) const;
    [[nodiscard]] std::filesystem::path PersistentBundle(const std::string& name) const;

    /// Runs frames (workers drained first) until `done` or `limit` frames.
    template <class Pred>
    int RunUntil(Pred done, int limit = 20) {
        int frames = 0;
        while (!done() && frames < limit) {
            RunFrame();
            ++frames;
        }
        return frames;
    }

    [[nodiscard]] static LResource& Resource() { return LFrame::Resource(); }
    /// The table entry, or null.
    [[nodiscard]] static std::shared_ptr<LBundleObject> Entry(const std::string& bundleName);
    /// The table's names, sorted.
    [[nodiscard]] static std::vector<std::string> TableNames();
    /// Names of the bundles open in the engine, sorted.
    [[nodiscard]] static std::vector<std::string> OpenBundles();

    std::filesystem::path assets_ = root_.path() / "assets";
    std::filesystem::path out_ = root_.path() / "out";
};

}  // namespace lframe::test
