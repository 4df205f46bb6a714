// LBundleObject: one resource bundle in use, with its dependencies and its two user counts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LReferenceObject.h"
#include "engine/object/Ref.h"
#include "resources/EBundleLoadState.h"

namespace engine {
class AssetBundle;
class BundleOpenOperation;
}  // namespace engine

namespace lframe {

class LResource;

/// A bundle by name, while anything uses it. The resource module makes it (GetBundleObject) and
/// keeps it in its bundle table; the table, the Depends lists of the bundles that depend on it,
/// asset requests and a file open in flight share it, so leaving the table never frees an object
/// that something still holds.
///
/// It counts direct users (asset requests and lookups, given back by LResource::ReleaseAsset)
/// and dependency links (bundles that depend on it). Loading starts once (StartLoadBundle): the
/// direct dependencies named by the manifest are linked and started depth first, and the bundle's
/// own file is opened on an engine worker once a poll (IsDone, OnTick) finds every dependency
/// done. An error counts as done, so a dependency that fails never stops its dependents. When
/// both counts reach 0 the object releases: it gives back its links, unloads its bundle with
/// every asset loaded from it, and leaves the table.
///
/// Dependency cycles: a dependency that is already on the chain of starts that led to this
/// bundle is skipped (not linked, started or waited for), with the warning
/// "Bundle dependency cycle: {0}" once per cycle ("a.b -> b.b -> a.b"). Every bundle of the
/// cycle still loads, and releasing the one that was asked for first releases the others.
///
/// An open that completes after the object was released (or cleaned for reuse) unloads the
/// opened bundle at once and touches nothing else. A bundle name that is absolute or holds ".."
/// is never joined to a directory: the object ends in Bundle_Error.
///
/// Messages: warning "bundleLoad Error path = {0}" (bundle name) when the file opens without a
/// bundle; errors "DecreaseDepend Error InternalDependCount = {0},name = {1}" and
/// "DecreaseDepend Error count = {0},name = {1}" when a count is already 0 (it stays);
/// "Unload Error " + name when a release finds nothing to unload (the release goes on). Main
/// thread only.
///
/// \code
///   auto& resource = lframe::LFrame::Resource();
///   std::shared_ptr<lframe::LBundleObject> ui = resource.GetBundleObject("ui.b", false);
///   ui->StartLoadBundle();
///   co_await engine::WaitUntil{[ui] { return ui->IsDone(); }};   // polls advance it
///   if (!ui->IsError()) use(ui->Bundle);
///   ui->DecreaseDepend(false);   // the last user: unloaded, out of the table
/// \endcode
class LBundleObject : public LReferenceObject<LBundleObject> {
public:
    /// The opened bundle; absent until the file has been opened, and after the release.
    engine::Ref<engine::AssetBundle> Bundle;
    /// Direct users.
    int DependCount = 0;
    /// Dependency links: bundle objects that depend on this one and have not released it.
    int InternalDependCount = 0;
    EBundleLoadState BundleLoadState = EBundleLoadState::Bundle_None;
    /// The name the manifest and the bundle map know ("ui.b"), relative to a bundle directory.
    std::string BundleName;
    /// The direct dependencies in manifest order, each holding one link taken by this object.
    std::vector<std::shared_ptr<LBundleObject>> Depends;

    /// State Bundle_Wait, name set; the counts are not touched.
    void Init(const std::string& bundleName);
    /// Starts loading when the state is Bundle_Wait; otherwise nothing.
    void StartLoadBundle();
    /// Rebuilds Depends from the manifest, taking one link on each (cycles skipped, see above).
    void FillBundleDepends();
    /// StartLoadBundle on every entry of Depends.
    void LoadDependBundle();
    /// In Bundle_Loading_Depend: asks the dependencies IsDone in order, stopping at the first
    /// that is not; once all are, opens the bundle's own file.
    void OnTick();
    /// Opens the file that LResource::GetAssetBundleFullPath gives on an engine worker.
    void LoadBundle();
    /// Stores the opened bundle (Bundle_Done) or records the failure (Bundle_Error).
    void OnBundleRequestCompleted(const engine::BundleOpenOperation& operation);

    /// Bundle_Done or Bundle_Error, after advancing the loading once (OnTick).
    [[nodiscard]] bool IsDone();
    [[nodiscard]] bool IsError() const noexcept {
        return BundleLoadState == EBundleLoadState::Bundle_Error;
    }

    /// One more user: a dependency link when `isInternal`, a direct user otherwise.
    void IncreaseDepend(bool isInternal);
    /// One user of that kind less; releases when both counts are 0 afterwards.
    void DecreaseDepend(bool isInternal);
    /// Gives back the links, unloads the bundle with its assets, leaves the table. The state
    /// stays as it was and the object does not go back to its pool.
    void ReleaseBundle();
    /// Resets the object for reuse (the counts stay).
    void CleanUp() override;

    /// The resource module whose table holds this object; set by LResource::GetBundleObject.
    void SetResource(LResource& resource);

private:
    void CompleteOpen(const engine::BundleOpenOperation& operation, std::uint64_t ticket);

    engine::Ref<LResource> mResource;  // weak: the module owns the table that holds us
    std::uint64_t mLoadTicket = 0;     // the open in flight; 0 when none is wanted
    bool mReleased = false;
};

}  // namespace lframe
