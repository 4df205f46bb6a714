// Internal: checking a template or scene file against the component registry without building
// it, for the bundle builder.
#pragma once

#include <string>
#include <vector>

#include "engine/data/JsonRecord.h"

namespace engine::detail {

/// A component type the registry does not know, where the file names it.
struct UnknownComponentType {
    std::string path;  // "root.components[1].type"
    std::string name;
};

/// Checks the parsed file (`isScene`: {"objects": [...]}, else {"root": {...}}) as far as it can
/// without making objects: every member is one the reader knows, every component type is
/// registered and can be made from data, every field a component sets is a field of its type, and
/// every call an event binds targets a component of the file ({"ref": id}) whose type has that
/// operation, taking what the call gives. Values themselves are not read.
///
/// Throws JsonError "<JSON path>: <what>" at the first problem, in the reader's words. A type the
/// registry does not know (a program that does not link the game's components) is added to
/// `unknown`; its fields, and calls bound to its components, are not checked.
void checkObjectFile(const OrderedJson& json, bool isScene,
                     std::vector<UnknownComponentType>& unknown);

}  // namespace engine::detail
