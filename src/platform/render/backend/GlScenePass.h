#pragma once

// Speaks GL ES directly, so only the render library itself may include it.
#ifndef DEEPER_RENDER_BACKEND
#error "platform/render/backend/ is private to the render library"
#endif

#include "platform/math/MathTypes.h"
#include "platform/render/Aabb.h"
#include "platform/render/backend/GlProgram.h"

#include <memory>
#include <vector>

namespace deeper {

class Camera;
class GlMeshCache;
class GlTextureCache;
class Light;
class Material;
class Mesh;
class Scene;
struct RenderStats;

// Draws one camera's view of a scene into the bound target: opaque meshes, then
// transparent ones back to front, then world text, then (when asked) debug lines.
//
// Lighting is forward: the live lights whose range (and reach box, if they have
// one) touches the view are sorted by distance to the camera and the nearest
// kMaxFrameLights kept; each object is lit by the kMaxLightsPerObject of those
// whose reach its box overlaps that could light it most (the fragment shader's
// loop over lights is most of a frame's cost). Over a
// nearly black ambient, with squared-exponential fog; emission is added after
// the fog has mostly taken the surface, so glowing things show in the dark.
class GlScenePass {
public:
    static constexpr int kMaxFrameLights = 32;
    static constexpr int kMaxLightsPerObject = 4; // the shaders' MAX_LIGHTS

    GlScenePass();
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    void draw(Scene& scene, Camera& camera, GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats,
              bool debugLines);

private:
    struct FrameLight {
        Vec3 position;
        float range;
        Vec3 forward;
        float cosOuter;
        Vec3 radiance; // colour × intensity
        float cosInner;
        bool spot;
        bool confined; // lights only the objects whose boxes overlap `reach`
        Aabb reach;
        float distance; // to the camera, for the cap
    };
    struct DrawItem {
        size_t model; // index into models_
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        uint32_t firstIndex;
        uint32_t indexCount;
        float depth;
        int lights[kMaxLightsPerObject];
        int lightCount;
        bool text;
        Color textColor;
    };
    void collectLights(Scene& scene, const Camera& camera, RenderStats& stats);
    void pickLights(const Aabb& box, DrawItem& item) const;
    void drawItem(const DrawItem& item, GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats);
    void drawDebugLines(const Mat4& viewProjection, RenderStats& stats);

    GlProgram lit_;
    GlProgram unlit_;
    GlProgram text_;
    GlProgram lines_;
    GLuint lineVao_ = 0;
    GLuint lineVbo_ = 0;
    std::vector<FrameLight> frameLights_;
    std::vector<Mat4> models_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> blended_;
    Mat4 viewProjection_{1.0f};
    Vec3 cameraPosition_{0.0f};
    Vec3 ambient_{0.0f};
    Vec4 fog_{0.0f};
};

} // namespace deeper
