/*
 * Derives view and projection matrices from an object's transform and its lens fields, and maps
 * world points to pixels. Enabled cameras share one static list, kept by onEnable and onDisable,
 * from which main() and liveIn() choose. Matrices are rebuilt on every call, so a changed field
 * counts at once.
 */
#include "platform/render/Camera.h"

#include "platform/core/Fields.h"
#include "platform/core/Scene.h"
#include "platform/render/Frustum.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace deeper {

// A camera destroyed while still listed would leave a dangling pointer for main() and liveIn() to
// follow.
Camera::~Camera() { live_.remove(liveSlot_); }

void Camera::visitFields(FieldVisitor& v) {
    field(v, "fieldOfView", fieldOfView);
    field(v, "nearClipPlane", nearClipPlane);
    field(v, "farClipPlane", farClipPlane);
    field(v, "depth", depth);
    field(v, "clearFlags", clearFlags);
    field(v, "backgroundColor", backgroundColor);
    field(v, "cullingMask", cullingMask);
}

void Camera::onEnable() { live_.add(this, liveSlot_); }
void Camera::onDisable() { live_.remove(liveSlot_); }

Mat4 Camera::viewMatrix() const {
    // The world looks along +z; GL's eye space looks along -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * transform().worldToLocal();
}

Mat4 Camera::projectionMatrix() const {
    const float nearPlane = std::max(nearClipPlane, 0.001f);
    // Keeps far beyond near, since the projection divides by their difference: near 0 and far 0
    // become 0.001 and 0.001001.
    const float farPlane = std::max(farClipPlane, nearPlane * 1.001f);
    const float fov = std::clamp(fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), aspect_, nearPlane, farPlane);
}

bool Camera::isVisible(const Aabb& box) const { return Frustum(viewProjection()).intersects(box); }

Vec3 Camera::worldToScreenPoint(Vec3 world, IVec2 screen) const {
    Vec4 clip = viewProjection() * Vec4(world, 1.0f);
    // A point in the camera's own plane has w near 0; the floor avoids dividing by zero.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    Vec2 ndc = Vec2(clip) / w;
    Vec2 pixels = (ndc * 0.5f + 0.5f) * Vec2(screen);
    // clip.w is the distance along the camera's forward axis, so a negative z marks a point behind
    // it, whose x and y are mirrored.
    return {pixels.x, pixels.y, clip.w};
}

Camera* Camera::main() {
    Scene* scene = Scene::active();
    Camera* best = nullptr;
    for (Camera* c : live_.items()) {
        if (scene && &c->scene() != scene) continue;
        if (c->object().tag == "MainCamera") return c;
        // The strict comparison lets the camera listed first win a tie in depth.
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

std::vector<Camera*> Camera::liveIn(const Scene& scene) {
    std::vector<Camera*> out;
    for (Camera* c : live_.items()) {
        if (&c->scene() == &scene) out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

} // namespace deeper
