// LTool_Vector: distance and point helpers on three-component float vectors (angles in degrees).
#pragma once

#include <glm/vec3.hpp>

namespace lframe {

class LTool_Vector {
public:
    /// `dis` > 0 and the points are within `dis` of each other in the x/z plane (y ignored).
    [[nodiscard]] static bool IsInDistance_IgnoreY(const glm::vec3& p1, const glm::vec3& p2,
                                                   float dis) noexcept;
    /// `dis` > 0 and the points are within `dis` of each other in the x/y plane (z ignored).
    [[nodiscard]] static bool IsInDistance_IgnoreZ(const glm::vec3& p1, const glm::vec3& p2,
                                                   float dis) noexcept;
    /// The distance between (x1, z1) and (x2, z2).
    [[nodiscard]] static float Distance_IgnoreY(const glm::vec3& v1, const glm::vec3& v2) noexcept;
    [[nodiscard]] static float Distance(const glm::vec3& v1, const glm::vec3& v2) noexcept;
    /// `pos` + (`targetDir` rotated by the Euler angles `Rounddir`, degrees, z then x then y)
    /// × `dis`: a point on a circle around `pos`.
    ///
    /// \code
    ///   // 2 units to the right of the player, turned 90 degrees about y:
    ///   auto p = lframe::LTool_Vector::GetRoundPoint(player, {0, 90, 0}, {1, 0, 0}, 2);  // player
    ///   + (0, 0, -2)
    /// \endcode
    [[nodiscard]] static glm::vec3 GetRoundPoint(const glm::vec3& pos, const glm::vec3& Rounddir,
                                                 const glm::vec3& targetDir, float dis);
    /// `targetPos` moved on by `extendDis` along the direction from `pos` to it; `targetPos` itself
    /// when the two are closer than 0.00001.
    [[nodiscard]] static glm::vec3 GetExtendedPoint(const glm::vec3& pos,
                                                    const glm::vec3& targetPos,
                                                    float extendDis) noexcept;
};

}  // namespace lframe
