// Registered component types the asset tests load, write and clone.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/Event.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/TextAsset.h"
#include "engine/data/JsonRecord.h"
#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace lframe::test {

enum class Mood : int { Calm = 0, Angry = 2 };

struct Stats {
    int level = 1;
    std::string title;
    engine::Ref<engine::SceneObject> marker;
    ENGINE_JSON_FIELDS(Stats, level, title, marker)
};

class Gauge;

/// A behaviour with a field of every kind, two operations and two events.
class Probe : public engine::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    std::string label;
    Mood mood = Mood::Calm;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
    glm::quat turn{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tint = engine::Color::white;
    std::vector<int> numbers;
    std::vector<engine::Ref<engine::SceneObject>> links;
    Stats stats;
    std::vector<Stats> history;
    engine::Ref<engine::SceneObject> target;
    engine::Ref<Probe> partner;
    engine::Ref<Gauge> gauge;
    engine::Ref<engine::Sprite> icon;
    engine::Ref<engine::TextAsset> note;
    engine::Ref<engine::SceneObject> prefab;
    engine::Event<> onPoke;
    engine::Event<float> onValue;

    int pokes = 0;
    int added = 0;
    float grown = 0.0f;
    std::string said;
    /// What the created callback saw.
    std::string labelAtCreate;
    int created = 0;

    void poke() { ++pokes; }
    void add(int amount) { added += amount; }
    void say(const std::string& text) { said = text; }
    void grow(float by) { grown += by; }

protected:
    void onCreated() override {
        labelAtCreate = label;
        ++created;
    }
};

/// A data component whose field is a getter/setter pair.
class Gauge : public engine::Component {
public:
    [[nodiscard]] float level() const noexcept { return level_; }
    void setLevel(float level) noexcept { level_ = level < 0.0f ? 0.0f : level; }

private:
    float level_ = 0.5f;
};

/// Needs a Gauge beside it.
class Dial : public engine::Component {
public:
    using RequiredComponents = engine::RequiredComponents<Gauge>;
    int ticks = 0;
};

/// A Gauge with one more field, registered with Gauge as its base.
class BigGauge : public Gauge {
public:
    int scale = 10;
};

/// A type with a preparation (ComponentTypeBuilder::preparedBy) that counts its runs and
/// remembers the thread of the last one.
class Prepared : public engine::Component {
public:
    static std::atomic<int> preparations;
    static std::atomic<std::thread::id> preparedOn;
    static void prepare();
};

}  // namespace lframe::test
