// DemoShape: a box, a sphere or a flat square made in code, lit, on the object it is on: the
// demo scene's ground and props.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/object/Behaviour.h"

namespace front {

/// Gives its object, when it is created, a MeshFilter with the mesh of `shape` ("box",
/// "sphere" or "plane": engine::MeshShapes, one unit across) and a MeshRenderer with a material
/// of its own on the lit shader in `color`. An unknown shape logs the warning "Demo shape {0}:
/// no shape {1}" and adds nothing.
///
/// \code
///   {"name": "Ground", "transform": {"scale": {"x": 30, "y": 1, "z": 30}},
///    "components": [{"type": "DemoShape", "fields": {"shape": "plane", "color": "#7A8C6E"}}]}
/// \endcode
class DemoShape : public engine::Behaviour {
public:
    std::string shape = "box";
    engine::Color color = engine::Color::white;

protected:
    void onCreated() override;
};

}  // namespace front
