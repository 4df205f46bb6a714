// Distance and point helpers on glm vectors.
#include "tools/LTool_Vector.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/object/Transform.h"

namespace lframe {
namespace {

// Shorter differences have no reliable direction.
constexpr float kMinDirectionLength = 0.00001f;

// Compares squared lengths, so no square root is taken. The sign test has to come first, because
// squaring would let a `dis` of -5 pass as 5; a `dis` of 0 fails even for equal points. The limit
// itself counts as inside: differences 3 and 4 with `dis` 5 give 25 <= 25.
bool withinPlaneDistance(float da, float db, float dis) noexcept {
    return dis > 0.0f && da * da + db * db <= dis * dis;
}

}  // namespace

bool LTool_Vector::IsInDistance_IgnoreY(const glm::vec3& p1, const glm::vec3& p2,
                                        float dis) noexcept {
    return withinPlaneDistance(p1.x - p2.x, p1.z - p2.z, dis);
}

bool LTool_Vector::IsInDistance_IgnoreZ(const glm::vec3& p1, const glm::vec3& p2,
                                        float dis) noexcept {
    return withinPlaneDistance(p1.x - p2.x, p1.y - p2.y, dis);
}

float LTool_Vector::Distance_IgnoreY(const glm::vec3& v1, const glm::vec3& v2) noexcept {
    const float dx = v1.x - v2.x;
    const float dz = v1.z - v2.z;
    return std::sqrt(dx * dx + dz * dz);
}

float LTool_Vector::Distance(const glm::vec3& v1, const glm::vec3& v2) noexcept {
    return glm::distance(v1, v2);
}

glm::vec3 LTool_Vector::GetRoundPoint(const glm::vec3& pos, const glm::vec3& Rounddir,
                                      const glm::vec3& targetDir, float dis) {
    // `targetDir` is not normalised, so its length scales the result: length 2 with `dis` 3 lands
    // 6 units from `pos`.
    return pos + (engine::Transform::rotationFromEuler(Rounddir) * targetDir) * dis;
}

glm::vec3 LTool_Vector::GetExtendedPoint(const glm::vec3& pos, const glm::vec3& targetPos,
                                         float extendDis) noexcept {
    const glm::vec3 difference = targetPos - pos;
    const float length = glm::length(difference);
    // The length test also keeps equal points from dividing zero by zero, which would give NaN
    // coordinates.
    const glm::vec3 direction =
        length < kMinDirectionLength ? glm::vec3(0.0f) : difference / length;
    // From (0,0,0) to (3,0,0), an `extendDis` of 2 gives (5,0,0) and -2 gives (1,0,0).
    return targetPos + direction * extendDis;
}

}  // namespace lframe
