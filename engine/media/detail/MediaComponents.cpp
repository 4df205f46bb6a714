// The media's component types (sound, video, animators, particle systems), as data names them.
#include <string>

#include "engine/assets/ComponentRegistration.h"
#include "engine/media/animation/Animator.h"
#include "engine/media/audio/AudioListener.h"
#include "engine/media/audio/AudioSource.h"
#include "engine/media/audio/detail/SndFile.h"
#include "engine/media/particles/ParticleSystem.h"
#include "engine/media/video/VideoPlayer.h"
#include "engine/media/video/detail/FFmpeg.h"
#include "engine/render/Camera.h"

namespace engine {

// Registers the media component types under the names that data uses for their fields and
// operations. Most fields bind straight to a public member, while the particle system's settings
// sit inside module structs and go through getter and setter pairs. The two FieldValue
// specialisations convert start values and bursts to and from JSON, and have to stand before the
// ParticleSystem registration that uses them. Sound sources and video players also have a
// preparation step that loads their library.
ENGINE_COMPONENT(AudioSource) {
    type.preparedBy([] {
            std::string error;
            (void)detail::SndFile::load(error);
        })
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("mute", &AudioSource::mute)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .operation("Play", &AudioSource::play)
        .operation("Stop", &AudioSource::stop);
}

// Registers no fields or operations, so data can name the type but has nothing to set here.
ENGINE_COMPONENT(AudioListener) {}

ENGINE_COMPONENT(VideoPlayer) {
    // FFmpeg's hundred libraries take tens of milliseconds to load.
    type.preparedBy([] {
            // The reason for a failed load is dropped, because this step only wants the library
            // loaded ahead of use.
            std::string error;
            (void)detail::FFmpeg::load(error);
        })
        .field("url", &VideoPlayer::url)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("playOnAwake", &VideoPlayer::playOnAwake)
        .field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .field("renderMode", &VideoPlayer::renderMode)
        .field("targetCamera", &VideoPlayer::targetCamera)
        .field("targetCameraAlpha", &VideoPlayer::targetCameraAlpha);
}

ENGINE_COMPONENT(Animator) {
    type.field("speed", &Animator::speed)
        .field("cullingMode", &Animator::cullingMode)
        .field("updateMode", &Animator::updateMode);
}

// A start value is a number (the constant) or {"min": .., "max": ..} (drawn between the two).
template <>
struct FieldValue<MinMaxFloat> : field_detail::Floats<MinMaxFloat, 2> {
    static constexpr FieldKind kKind = FieldKind::Record;
    // The order must match the `values` arrays below: index 0 is min, index 1 is max.
    static constexpr const char* kNames[] = {"min", "max"};
    static OrderedJson write(const MinMaxFloat& v, FieldWriteContext&) {
        // A constant is written in the short form, which read() accepts back: a range of 5 to 5
        // becomes 5, while 0.5 to 1 becomes {"min": 0.5, "max": 1}.
        if (v.isConstant()) return JsonCodec<float>::write(v.min);
        const float values[2] = {v.min, v.max};
        return field_detail::writeFloats(values, kNames, 2);
    }
    static void read(const OrderedJson& json, MinMaxFloat& v, FieldReadContext&,
                     const JsonPath& path) {
        // A plain number sets both bounds, so 2 gives min = max = 2 and isConstant() holds.
        if (json.is_number()) {
            float constant = 0.0f;
            JsonCodec<float>::read(json, constant, path);
            v = MinMaxFloat(constant);
            return;
        }
        // Starts from the current bounds, so one that readFloats() does not write keeps its value.
        float values[2] = {v.min, v.max};
        field_detail::readFloats(json, values, kNames, 2, path,
                                 "a number or an object with min and max");
        // `v` changes only after the whole object has been read, so a read that throws leaves the
        // old range intact.
        v = MinMaxFloat(values[0], values[1]);
    }
};

// A burst: {"time": seconds into the cycle, "count": particles}.
template <>
struct FieldValue<ParticleBurst> : field_detail::Plain<ParticleBurst> {
    static constexpr FieldKind kKind = FieldKind::Record;
    static OrderedJson write(const ParticleBurst& b, FieldWriteContext&) {
        // Each inner pair starts with a string, which is what makes the braces build an object and
        // not an array.
        return OrderedJson{{"time", JsonCodec<float>::write(b.time)},
                           {"count", JsonCodec<int>::write(b.count)}};
    }
    // Members may come in either order, and one that is absent keeps what `b` already had:
    // {"time": 0.5} read into a new burst leaves count at 10.
    static void read(const OrderedJson& json, ParticleBurst& b, FieldReadContext&,
                     const JsonPath& path) {
        if (!json.is_object()) path.fail("an object with time and count", json);
        for (const auto& [key, value] : json.items()) {
            // Adds the member's name to the path, so an error points at the member and not just at
            // the burst.
            const JsonPath at(path, key);
            if (key == "time") {
                JsonCodec<float>::read(value, b.time, at);
            } else if (key == "count") {
                JsonCodec<int>::read(value, b.count, at);
            } else {
                // An unknown name is reported, so a misspelt "count" does not silently leave the
                // default in place.
                failAt(at, "no such member");
            }
        }
    }
};

namespace {

// A module setting as a field named "<module>.<setting>" ("main.duration").
template <auto Module, auto Setting>
void moduleSetting(ComponentTypeBuilder<ParticleSystem>& type, std::string name) {
    // The member pointers are template arguments, so neither lambda captures anything. For
    // "main.duration" the expression picks s.main first and then its duration. The getter returns
    // a copy, so changing the result does not touch the system; only the setter does.
    type.property(
        std::move(name), [](const ParticleSystem& s) { return (s.*Module).*Setting; },
        [](ParticleSystem& s, auto value) { (s.*Module).*Setting = std::move(value); });
}

}  // namespace

ENGINE_COMPONENT(ParticleSystem) {
    using S = ParticleSystem;
    using Main = ParticleMainModule;
    using Emission = ParticleEmissionModule;
    using Shape = ParticleShapeModule;
    // These two are members of the system itself, so they need no module access.
    type.field("randomSeed", &S::randomSeed).field("useAutoRandomSeed", &S::useAutoRandomSeed);
    // The text is the name stored in data files and is not tied to the member by the compiler.
    // Renaming a member leaves files readable as long as the text stays the same.
    moduleSetting<&S::main, &Main::duration>(type, "main.duration");
    moduleSetting<&S::main, &Main::loop>(type, "main.loop");
    moduleSetting<&S::main, &Main::startDelayMultiplier>(type, "main.startDelayMultiplier");
    moduleSetting<&S::main, &Main::startLifetime>(type, "main.startLifetime");
    moduleSetting<&S::main, &Main::startSpeed>(type, "main.startSpeed");
    moduleSetting<&S::main, &Main::startSize>(type, "main.startSize");
    moduleSetting<&S::main, &Main::startColor>(type, "main.startColor");
    moduleSetting<&S::main, &Main::gravityModifier>(type, "main.gravityModifier");
    moduleSetting<&S::main, &Main::simulationSpeed>(type, "main.simulationSpeed");
    moduleSetting<&S::main, &Main::useUnscaledTime>(type, "main.useUnscaledTime");
    moduleSetting<&S::main, &Main::simulationSpace>(type, "main.simulationSpace");
    moduleSetting<&S::main, &Main::maxParticles>(type, "main.maxParticles");
    moduleSetting<&S::main, &Main::playOnAwake>(type, "main.playOnAwake");
    moduleSetting<&S::emission, &Emission::enabled>(type, "emission.enabled");
    moduleSetting<&S::emission, &Emission::rateOverTime>(type, "emission.rateOverTime");
    // The setter assigns the whole list, so bursts read from data replace the earlier ones and are
    // not added to them.
    moduleSetting<&S::emission, &Emission::bursts>(type, "emission.bursts");
    moduleSetting<&S::shape, &Shape::enabled>(type, "shape.enabled");
    moduleSetting<&S::shape, &Shape::shapeType>(type, "shape.shapeType");
    moduleSetting<&S::shape, &Shape::angle>(type, "shape.angle");
    moduleSetting<&S::shape, &Shape::radius>(type, "shape.radius");
    // boxSize is a plain array, which can be neither returned by value nor assigned, so
    // moduleSetting() does not fit. It travels as a vec3 instead: x = 2, y = 1, z = 3 sets
    // elements 0, 1 and 2 to 2, 1 and 3.
    type.property(
        "shape.boxSize",
        [](const S& s) {
            return glm::vec3(s.shape.boxSize[0], s.shape.boxSize[1], s.shape.boxSize[2]);
        },
        [](S& s, glm::vec3 size) {
            s.shape.boxSize[0] = size.x;
            s.shape.boxSize[1] = size.y;
            s.shape.boxSize[2] = size.z;
        });
}

}  // namespace engine
