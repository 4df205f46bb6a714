// DependInfo: one dependent object that a component clones under a node of its own.
#pragma once

#include "engine/data/JsonRecord.h"
#include "engine/object/Ref.h"
#include "engine/object/SceneObject.h"

namespace lframe {

/// Whether a dependent entry is cloned.
enum class EDependOperate : int {
    None = 0,        ///< clone dependObj
    DependOnly = 1,  ///< do not clone; obj keeps the object the data names
};

/// What a dependent object is for.
enum class LDependType : int {
    NONE = 0,
    UI_EFFECT = 1,  ///< a particle effect shown on a UI form
};

/// One entry of LDependObject::mDependInfos (and of the forms' own effect lists), normally set
/// in template or scene data:
/// \code{.json}
///   {"dependObj": {"asset": "fx/Glow"}, "parentTrans": {"ref": 3}, "dependOperate": 0,
///    "dependType": 1}
/// \endcode
struct DependInfo {
    /// The template to clone.
    engine::Ref<engine::SceneObject> dependObj;
    /// The node (its scene object) the clone goes under.
    engine::Ref<engine::SceneObject> parentTrans;
    EDependOperate dependOperate = EDependOperate::None;
    LDependType dependType = LDependType::NONE;
    /// The clone made for the entry; for DependOnly, the object the data names.
    engine::Ref<engine::SceneObject> obj;

    ENGINE_JSON_FIELDS(DependInfo, dependObj, parentTrans, dependOperate, dependType, obj)
};

}  // namespace lframe
