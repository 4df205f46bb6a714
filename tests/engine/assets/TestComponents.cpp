/*
 * Ties the names used in asset data to members of the test components, so that JSON can set fields
 * and bind events to operations. Probe carries most of the bindings. BigGauge adds one field to
 * what its base registers, and Prepared hands over a function that records its own runs.
 */
#include "TestComponents.h"

#include "engine/assets/ComponentRegistration.h"

namespace lframe::test {

ENGINE_COMPONENT(Probe) {
    type.field("flag", &Probe::flag)
        .field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("label", &Probe::label)
        .field("mood", &Probe::mood)
        .field("size", &Probe::size)
        .field("offset", &Probe::offset)
        .field("turn", &Probe::turn)
        .field("tint", &Probe::tint)
        .field("numbers", &Probe::numbers)
        .field("links", &Probe::links)
        .field("stats", &Probe::stats)
        .field("history", &Probe::history)
        .field("target", &Probe::target)
        .field("partner", &Probe::partner)
        .field("gauge", &Probe::gauge)
        .field("icon", &Probe::icon)
        .field("note", &Probe::note)
        .field("prefab", &Probe::prefab)
        .field("onPoke", &Probe::onPoke)
        .field("onValue", &Probe::onValue)
        .operation("Poke", &Probe::poke)
        .operation("Add", &Probe::add)
        .operation("Say", &Probe::say)
        .operation("Grow", &Probe::grow);
}

ENGINE_COMPONENT(Gauge) {
    // Loaded values go through setLevel, which clamps at zero: a level of -1 is kept as 0.
    type.property("level", &Gauge::level, &Gauge::setLevel);
}

ENGINE_COMPONENT(Dial) {
    type.field("ticks", &Dial::ticks);
}

std::atomic<int> Prepared::preparations{0};
std::atomic<std::thread::id> Prepared::preparedOn{};

void Prepared::prepare() {
    // Stored before the count rises, so a thread that sees the new count also sees this id.
    preparedOn = std::this_thread::get_id();
    ++preparations;
}

ENGINE_COMPONENT(Prepared) {
    type.preparedBy(&Prepared::prepare);
}

ENGINE_COMPONENT(BigGauge) {
    type.base<Gauge>().field("scale", &BigGauge::scale);
}

}  // namespace lframe::test
