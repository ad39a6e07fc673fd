#include "engine/maths/Maths.h"

namespace engine::math {

namespace {
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    // Inverse of q = qy * qx * qz. Rotation matrix columns give the angles.
    Quaternion q = glm::normalize(qIn);
    glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]; for R = Ry * Rx * Rz: R[2][1] (row 1, col 2) = -sin(x)
    float sx = -m[2][1];
    sx = Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put everything into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Normalize(forwardIn);
    if (SqrMagnitude(f) == 0.0f) return Identity();
    Vector3 r = glm::cross(upIn, f);
    if (SqrMagnitude(r) < 1e-10f) {
        // Forward is parallel to up: pick any perpendicular right.
        r = glm::cross(std::fabs(f.y) < 0.99f ? Vector3(0, 1, 0) : Vector3(1, 0, 0), f);
    }
    r = Normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine::math
