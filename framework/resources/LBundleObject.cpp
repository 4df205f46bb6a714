// LBundleObject: dependency linking with cycle skipping, the polled dependency wait, the file
// open on a worker and the release down the chain.
#include "resources/LBundleObject.h"

#include <algorithm>

#include "engine/assets/AssetBundle.h"
#include "engine/log/Log.h"
#include "resources/LResource.h"
#include "tools/LTool_Path.h"

namespace lframe {

namespace {

// Opens are told apart by ticket, so that a completion finds out whether it is still wanted.
std::uint64_t NextLoadTicket() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

void LBundleObject::Init(const std::string& bundleName) {
    BundleLoadState = EBundleLoadState::Bundle_Wait;
    BundleName = bundleName;
    mLoadTicket = 0;
    mReleased = false;
}

void LBundleObject::SetResource(LResource& resource) {
    mResource = &resource;
}

void LBundleObject::StartLoadBundle() {
    if (BundleLoadState != EBundleLoadState::Bundle_Wait || mReleased) return;
    BundleLoadState = EBundleLoadState::Bundle_Loading_Depend;
    LResource* resource = mResource.get();
    if (resource == nullptr) return;
    // This bundle stays on the chain while its dependencies start, so that one of them that
    // depends back on it (directly or further down) can tell.
    resource->mStartChain.push_back(BundleName);
    struct PopChain {
        std::vector<std::string>& chain;
        ~PopChain() { chain.pop_back(); }
    } pop{resource->mStartChain};
    FillBundleDepends();
    if (!Depends.empty()) LoadDependBundle();
}

void LBundleObject::FillBundleDepends() {
    Depends.clear();
    LResource* resource = mResource.get();
    if (resource == nullptr) return;
    // The starts that led here, this bundle last.
    std::vector<std::string> path = resource->mStartChain;
    if (path.empty() || path.back() != BundleName) path.push_back(BundleName);
    for (const std::string& name : resource->GetAllDependencies(BundleName)) {
        const auto onPath = std::find(path.begin(), path.end(), name);
        if (onPath != path.end()) {
            // Waiting for a bundle that waits for us would never end: no link, no start.
            resource->ReportDependencyCycle(std::vector<std::string>(onPath, path.end()));
            continue;
        }
        Depends.push_back(resource->GetBundleObject(name, true));
    }
}

void LBundleObject::LoadDependBundle() {
    // A copy to walk: each start runs the dependency's own chain of starts.
    const std::vector<std::shared_ptr<LBundleObject>> depends = Depends;
    for (const auto& depend : depends) depend->StartLoadBundle();
}

void LBundleObject::OnTick() {
    if (BundleLoadState != EBundleLoadState::Bundle_Loading_Depend) return;
    for (std::size_t i = 0; i < Depends.size(); ++i) {
        // Held across the call: asking a dependency may release things.
        const std::shared_ptr<LBundleObject> depend = Depends[i];
        if (!depend->IsDone()) return;
    }
    if (BundleLoadState != EBundleLoadState::Bundle_Loading_Depend || mReleased) return;
    BundleLoadState = EBundleLoadState::Bundle_Loading;
    LoadBundle();
}

void LBundleObject::LoadBundle() {
    if (mReleased) return;
    LResource* resource = mResource.get();
    if (resource == nullptr || !LTool_Path::IsSafeFileName(BundleName)) {
        BundleLoadState = EBundleLoadState::Bundle_Error;
        engine::Log::warning("bundleLoad Error path = {0}", BundleName);
        return;
    }
    const std::uint64_t ticket = NextLoadTicket();
    mLoadTicket = ticket;
    std::shared_ptr<engine::BundleOpenOperation> operation =
        engine::openBundleAsync(resource->GetAssetBundleFullPath(BundleName));
    // The open holds this object until it completes; the operation itself is alive while it
    // runs its own callbacks, so a plain pointer to it is enough.
    operation->onCompleted([self = shared_from_this(), open = operation.get(), ticket] {
        self->CompleteOpen(*open, ticket);
    });
}

void LBundleObject::CompleteOpen(const engine::BundleOpenOperation& operation,
                                 std::uint64_t ticket) {
    if (mReleased || ticket != mLoadTicket) {
        // Nobody wants this bundle any more (released, or cleaned for reuse): close it again.
        if (const engine::Ref<engine::AssetBundle>& opened = operation.bundle())
            opened->unload(true);
        return;
    }
    OnBundleRequestCompleted(operation);
}

void LBundleObject::OnBundleRequestCompleted(const engine::BundleOpenOperation& operation) {
    if (!operation.isDone()) return;
    mLoadTicket = 0;
    if (!operation.bundle()) {
        BundleLoadState = EBundleLoadState::Bundle_Error;
        engine::Log::warning("bundleLoad Error path = {0}", BundleName);
        return;
    }
    Bundle = operation.bundle();
    BundleLoadState = EBundleLoadState::Bundle_Done;
}

bool LBundleObject::IsDone() {
    if (BundleLoadState == EBundleLoadState::Bundle_Loading_Depend ||
        BundleLoadState == EBundleLoadState::Bundle_Loading)
        OnTick();
    return BundleLoadState == EBundleLoadState::Bundle_Done ||
           BundleLoadState == EBundleLoadState::Bundle_Error;
}

void LBundleObject::IncreaseDepend(bool isInternal) {
    if (isInternal)
        ++InternalDependCount;
    else
        ++DependCount;
}

void LBundleObject::DecreaseDepend(bool isInternal) {
    if (isInternal) {
        if (InternalDependCount <= 0)
            engine::Log::error("DecreaseDepend Error InternalDependCount = {0},name = {1}",
                               InternalDependCount, BundleName);
        else
            --InternalDependCount;
    } else {
        if (DependCount <= 0)
            engine::Log::error("DecreaseDepend Error count = {0},name = {1}", DependCount,
                               BundleName);
        else
            --DependCount;
    }
    if (DependCount == 0 && InternalDependCount == 0) ReleaseBundle();
}

void LBundleObject::ReleaseBundle() {
    // Our own handle: the table's may be the last one, and it goes below.
    const std::shared_ptr<LBundleObject> self = shared_from_this();
    mReleased = true;
    mLoadTicket = 0;
    const std::vector<std::shared_ptr<LBundleObject>> depends = std::move(Depends);
    Depends.clear();
    for (const auto& depend : depends) depend->DecreaseDepend(true);
    if (engine::AssetBundle* bundle = Bundle.get()) {
        bundle->unload(true);
    } else {
        engine::Log::error("Unload Error {0}", BundleName);
    }
    Bundle.reset();
    if (LResource* resource = mResource.get()) resource->RemoveBundle(BundleName, this);
}

void LBundleObject::CleanUp() {
    Bundle.reset();
    BundleLoadState = EBundleLoadState::Bundle_None;
    BundleName.clear();
    Depends.clear();
    mLoadTicket = 0;
    mReleased = false;
}

}  // namespace lframe
