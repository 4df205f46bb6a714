// A game in miniature: one behaviour ticked for a few frames on the manual clock, a framework
// tool, and component types that only data names, all through the installed package. Exits 0 when
// every check holds.
#include <cstdio>
#include <memory>

#include "engine/Engine.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"
#include "engine/object/SceneObject.h"
#include "tools/LTool_Path.h"

namespace {

class Counter : public engine::Behaviour {
public:
    int updates = 0;
    double seconds = 0.0;

protected:
    void onUpdate() override {
        ++updates;
        seconds += engine::Time::deltaTime();
    }
};

}  // namespace

int main() {
    auto clock = std::make_shared<engine::ManualClock>();
    engine::Engine engine({.clock = clock});
    engine::Log::setConsoleMinimum(engine::LogType::Warning);
    auto& counter = *engine::SceneObject::create("Counter")->addComponent<Counter>();
    engine.step(0.25, 4);

    const bool ticked = counter.updates == 4 && counter.seconds > 0.99 && counter.seconds < 1.01;
    const bool joined = lframe::LTool_Path::CombinePath("Bundle", "ui.b") == "Bundle/ui.b";
    // Nothing here names these types in code: an engine facility's and a framework module's.
    const bool registered = engine::ComponentRegistry::find("BoxCollider") != nullptr &&
                            engine::ComponentRegistry::find("LRandomImage") != nullptr;
    std::printf("updates %d, %.2f s, path tool %s, data-only types %s\n", counter.updates,
                counter.seconds, joined ? "joined" : "failed",
                registered ? "registered" : "missing");
    return ticked && joined && registered ? 0 : 1;
}
