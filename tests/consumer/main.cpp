// A game in miniature: one behaviour ticked for a few frames on the manual clock, and a framework
// tool, both through the installed package. Exits 0 when every check holds.
#include <cstdio>
#include <memory>

#include "engine/Engine.h"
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
    std::printf("updates %d, %.2f s, path tool %s\n", counter.updates, counter.seconds,
                joined ? "joined" : "failed");
    return ticked && joined ? 0 : 1;
}
