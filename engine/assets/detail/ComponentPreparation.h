// Internal: the preparations of component types (ComponentTypeBuilder::preparedBy), run on a
// worker for the types a bundle's or a scene file's objects use, before the main thread builds
// them.
#pragma once

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace engine::detail {

/// Main thread: takes in every registration made so far, so that workers find their
/// preparations. Call before handing a worker the names to prepare.
void knowComponentPreparations();

/// Any thread: runs the preparation of each named type that has one (each at most once per
/// call; the preparations themselves do their work once per process).
void prepareComponentTypes(const std::vector<std::string>& typeNames);

/// The component types a template ({"root": ...}) or scene file ({"objects": [...]}) names,
/// sorted, each once. Members that are not where the format puts them are passed over.
[[nodiscard]] std::vector<std::string> componentTypesOf(const OrderedJson& file);

}  // namespace engine::detail
