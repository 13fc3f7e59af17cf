#pragma once

#include "platform/core/Behaviour.h"
#include "platform/render/Aabb.h"
#include "platform/render/LiveList.h"

#include <vector>

namespace deeper {

class Scene;

// A perspective view along the object's +z. Cameras of a scene draw in order of
// depth into one image; the render features' passes run once per camera.
class Camera final : public Behaviour {
public:
    enum class ClearFlags { SolidColor = 0, DepthOnly = 1, Nothing = 2 };

    Camera() = default;
    ~Camera() override;
    const char* typeName() const override { return "Camera"; }
    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 200.0f;
    float depth = 0.0f; // lower draws first
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    int32_t cullingMask = -1; // layers drawn: bit n for layer n

    // The aspect (width / height) of the last image this camera drew; 16:9 before.
    float aspect() const { return aspect_; }
    void setAspect(float aspect) { aspect_ = aspect > 0.0f ? aspect : aspect_; }

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Mat4 viewProjection() const { return projectionMatrix() * viewMatrix(); }
    // True when the box lies at least partly inside the view volume.
    bool isVisible(const Aabb& box) const;
    bool isVisible(Vec3 min, Vec3 max) const { return isVisible(Aabb::fromMinMax(min, max)); }
    bool drawsLayer(int layer) const { return layer < 0 || layer > 31 || (cullingMask >> layer) & 1; }
    // A world point in pixels of the last image (x right, y up, z the depth in world units).
    Vec3 worldToScreenPoint(Vec3 world, IVec2 screen) const;

    // The first live camera tagged "MainCamera" in the active scene, else the live one of lowest depth.
    static Camera* main();
    // Live cameras of a scene, by depth (ties keep registration order).
    static std::vector<Camera*> liveIn(const Scene& scene);

private:
    friend class LiveList<Camera>;
    static inline LiveList<Camera> live_;
    int liveSlot_ = -1;
    float aspect_ = 16.0f / 9.0f;
};

} // namespace deeper
