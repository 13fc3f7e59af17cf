/*
 * Draws one camera's view of a scene into whatever target is bound: meshes, then world text, then
 * optional debug lines. draw stores the camera matrices, ambient light and fog, gathers the
 * frame's lights, and turns each visible submesh or text into a DrawItem in an opaque or a blended
 * list. The items hold indices into models_ and frameLights_, so those two vectors must stay
 * unchanged until the last drawItem call. drawItem then picks one of three mesh programs, sets its
 * uniforms and issues the draw through the mesh and texture caches.
 */
#include "platform/render/backend/GlScenePass.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Frustum.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderEnvironment.h"
#include "platform/render/RenderStats.h"
#include "platform/render/TextMesh.h"
#include "platform/render/backend/GlMeshCache.h"
#include "platform/render/backend/GlTextureCache.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace deeper {
namespace {

// The attribute locations must match those set in GlMeshCache::upload: 0 position, 1 normal, 2 uv.
// uUvTransform carries the scale in xy and the offset in zw. The normal leaves here unnormalised;
// the lit shader normalises it per fragment.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uUvTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    gl_Position = uViewProjection * world;
}
)";

// Shared by the lit, unlit and text shaders: fog by distance to the camera.
const char* kFogFunction = R"(
uniform vec3 uCameraPosition;
uniform vec4 uFog; // rgb colour, a density (0 = none)
float fogFactor(vec3 world) {
    float d = length(world - uCameraPosition) * uFog.a;
    return exp(-d * d);
}
)";

// The version directive has to be the very first thing in a GLSL ES 3.00 source, so it follows the
// opening of the raw string with no line break.
const char* kLitFragmentHead = R"(#version 300 es
precision highp float;
)";

// MAX_LIGHTS must be no smaller than kMaxLightsPerObject, which bounds the arrays drawItem sends.
// As an example of the falloff, a light of range 10 at distance 5 has d2 = 25 and f = 0.25, so
// window is 0.9375 and the attenuation 0.879 / 26, about 0.034. The 1e-4 keeps the smoothstep
// edges apart, since equal edges give an undefined result. Emission keeps 35% of its strength in
// the thickest fog, so glowing things stay visible.
const char* kLitFragmentBody = R"(
const int MAX_LIGHTS = 4;
uniform sampler2D uMainTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec4 uLightPositionRange[MAX_LIGHTS];
uniform vec4 uLightRadianceSpot[MAX_LIGHTS];
uniform vec4 uLightForwardCosOuter[MAX_LIGHTS];
uniform float uLightCosInner[MAX_LIGHTS];
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 oColor;
void main() {
    vec4 albedo = texture(uMainTexture, vUv) * uColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = uAmbient;
    for (int i = 0; i < MAX_LIGHTS; ++i) {
        if (i >= uLightCount) break;
        vec3 toLight = uLightPositionRange[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        float range = uLightPositionRange[i].w;
        vec3 l = toLight * inversesqrt(max(d2, 1e-8));
        // Smooth to zero at the range, roughly inverse-square inside it.
        float f = d2 / (range * range);
        float window = clamp(1.0 - f * f, 0.0, 1.0);
        float attenuation = window * window / (1.0 + d2);
        if (uLightRadianceSpot[i].w > 0.5) {
            float cosOuter = uLightForwardCosOuter[i].w;
            float cosAngle = dot(-l, uLightForwardCosOuter[i].xyz);
            attenuation *= smoothstep(cosOuter, max(uLightCosInner[i], cosOuter + 1e-4), cosAngle);
        }
        light += uLightRadianceSpot[i].rgb * (max(dot(n, l), 0.0) * attenuation);
    }
    float fogAmount = uFog.a > 0.0 ? fogFactor(vWorld) : 1.0;
    vec3 color = mix(uFog.rgb, albedo.rgb * light, fogAmount);
    color += uEmission * mix(0.35, 1.0, fogAmount);
    oColor = vec4(color, albedo.a);
}
)";

// Emission is added before the fog is mixed in, so here it fades out completely with distance,
// unlike in the lit shader.
const char* kUnlitFragmentBody = R"(
uniform sampler2D uMainTexture;
uniform vec4 uColor;
uniform vec3 uEmission;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 oColor;
void main() {
    vec4 albedo = texture(uMainTexture, vUv) * uColor;
    float fogAmount = uFog.a > 0.0 ? fogFactor(vWorld) : 1.0;
    oColor = vec4(mix(uFog.rgb, albedo.rgb + uEmission, fogAmount), albedo.a);
}
)";

// Only the alpha of the atlas is read; the colour comes from uColor. Fog dims the text to no less
// than half its brightness and mixes in no fog colour, so distant numbers stay readable.
const char* kTextFragmentBody = R"(
uniform sampler2D uMainTexture;
uniform vec4 uColor;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
out vec4 oColor;
void main() {
    float coverage = texture(uMainTexture, vUv).a;
    float fogAmount = uFog.a > 0.0 ? mix(0.5, 1.0, fogFactor(vWorld)) : 1.0;
    oColor = vec4(uColor.rgb * fogAmount, uColor.a * coverage);
}
)";

// Line points are already in world space, so there is no model matrix.
const char* kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// The order matters: the head supplies the version and float precision, and the fog block declares
// uFog and fogFactor, which the bodies use without declaring them.
std::string fragment(const char* body) { return std::string(kLitFragmentHead) + kFogFunction + body; }

} // namespace

GlScenePass::GlScenePass()
    : lit_("lit", kMeshVertex, fragment(kLitFragmentBody)), unlit_("unlit", kMeshVertex, fragment(kUnlitFragmentBody)),
      text_("text", kMeshVertex, fragment(kTextFragmentBody)), lines_("lines", kLineVertex, kLineFragment) {
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // Seven floats per vertex, three of position and four of colour: a stride of 28 bytes with the
    // colour starting at byte 12. drawDebugLines must fill the buffer in this layout.
    const auto stride = static_cast<GLsizei>(sizeof(float) * 7);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(float) * 3));
    glBindVertexArray(0);
}

GlScenePass::~GlScenePass() {
    glDeleteBuffers(1, &lineVbo_);
    glDeleteVertexArrays(1, &lineVao_);
}

// Fills frameLights_ with the lights that can touch the view, nearest to the camera first. It
// reads viewProjection_, so draw has to set that beforehand.
void GlScenePass::collectLights(Scene& scene, const Camera& camera, RenderStats& stats) {
    frameLights_.clear();
    const Frustum frustum(viewProjection_);
    const std::vector<Light*> lights = Light::liveIn(scene);
    stats.lightsConsidered += static_cast<int>(lights.size());
    const float now = Time::time();
    for (const Light* l : lights) {
        const float intensity = l->currentIntensity(now);
        // Dropping zero ranges here also protects the divisions by range squared in pickLights and
        // in the lit shader.
        if (intensity <= 0.0f || l->range <= 0.0f) continue;
        const Vec3 position = l->transform().position();
        if (!frustum.intersectsSphere(position, l->range)) continue;
        // A light with a reach box affects nothing outside it, so it is skipped when that box is
        // out of view even if its sphere is not.
        if (l->reach && !frustum.intersects(*l->reach)) continue;
        FrameLight f;
        f.position = position;
        f.range = l->range;
        f.forward = glm::normalize(l->transform().forward());
        // The angles are full cone widths, hence the halving below: 60 degrees gives a cosOuter of
        // cos 30, about 0.866. Clamping inner to outer keeps cosInner at or above cosOuter, the
        // order the shader's smoothstep needs.
        const float outer = std::clamp(l->spotAngle, 1.0f, 179.0f);
        const float inner = std::clamp(l->innerSpotAngle, 0.0f, outer);
        f.cosOuter = std::cos(glm::radians(outer * 0.5f));
        f.cosInner = std::cos(glm::radians(inner * 0.5f));
        f.radiance = Vec3(l->color) * intensity;
        f.spot = l->type == Light::Type::Spot;
        f.confined = l->reach.has_value();
        // Without a reach this is only a filler box; pickLights looks at it only when confined is
        // set.
        f.reach = l->reach.value_or(Aabb{});
        f.distance = glm::distance(position, camera.transform().position());
        frameLights_.push_back(f);
    }
    std::stable_sort(frameLights_.begin(), frameLights_.end(),
                     [](const FrameLight& a, const FrameLight& b) { return a.distance < b.distance; });
    // The cut comes after the sort, so the lights farthest from the camera are the ones lost.
    // pickLights relies on this limit, because its ranked array has exactly kMaxFrameLights
    // places.
    if (frameLights_.size() > static_cast<size_t>(kMaxFrameLights)) frameLights_.resize(kMaxFrameLights);
    stats.lightsUsed += static_cast<int>(frameLights_.size());
}

void GlScenePass::pickLights(const Aabb& box, DrawItem& item) const {
    // Ranked by what each light could give the nearest point of the box, so the
    // player's lighter beside a wall wins over a brighter lamp further off.
    std::pair<float, int> ranked[kMaxFrameLights];
    int count = 0;
    for (size_t i = 0; i < frameLights_.size(); ++i) {
        const FrameLight& l = frameLights_[i];
        // A confined light is rejected by its box before distance counts, so a lamp does not take
        // a slot on objects its reach does not overlap.
        if (l.confined && !l.reach.overlaps(box)) continue;
        // The gap on each axis from the light to the box, zero where the light lies within its
        // span. With extents of 1 and a light 3 from the centre along x, the gap is 2 and d2 is 4;
        // at range 4, f is 0.25, and a strength of 1 scores 0.879 / 5, about 0.176. The formula
        // mirrors the shader's falloff but ignores surface angle and spot cone.
        const Vec3 gap = glm::max(glm::abs(l.position - box.center) - box.extents, Vec3(0.0f));
        const float d2 = glm::dot(gap, gap);
        if (d2 > l.range * l.range) continue;
        const float f = d2 / (l.range * l.range);
        const float window = (1.0f - f * f) * (1.0f - f * f);
        const float strength = std::max(l.radiance.r, std::max(l.radiance.g, l.radiance.b));
        // The score is negated so that an ascending sort puts the strongest light first. On equal
        // scores the lower index wins, which is the light nearer the camera.
        ranked[count++] = {-strength * window / (1.0f + d2), static_cast<int>(i)};
    }
    // Only the first kept places need to be in order, so a partial sort is enough; with no
    // candidates, kept is 0 and the item gets ambient light alone.
    const int kept = std::min(count, kMaxLightsPerObject);
    std::partial_sort(ranked, ranked + kept, ranked + count);
    for (int i = 0; i < kept; ++i) item.lights[i] = ranked[i].second;
    item.lightCount = kept;
}

void GlScenePass::draw(Scene& scene, Camera& camera, GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats,
                       bool debugLines) {
    // These members come first because collectLights builds its frustum from viewProjection_ and
    // measures distances that pickLights later depends on through the light order.
    viewProjection_ = camera.viewProjection();
    cameraPosition_ = camera.transform().position();
    const RenderEnvironment::Look look = RenderEnvironment::lookOf(scene);
    ambient_ = look.ambient;
    fog_ = Vec4(look.fogColor, look.fogDensity);
    collectLights(scene, camera, stats);

    const Frustum frustum(viewProjection_);
    // Clearing keeps the capacity, so the vectors' storage is reused from one frame to the next.
    models_.clear();
    opaque_.clear();
    blended_.clear();
    const Vec3 viewForward = camera.transform().forward();
    for (MeshRenderer* r : MeshRenderer::liveIn(scene)) {
        if (!r->mesh || !camera.drawsLayer(r->object().layer)) continue;
        const Aabb box = r->bounds();
        if (!frustum.intersects(box)) {
            ++stats.renderersCulled;
            continue;
        }
        ++stats.renderersDrawn;
        models_.push_back(r->transform().localToWorld());
        DrawItem item{};
        // An index rather than a pointer, because models_ may reallocate as later objects are
        // added.
        item.model = models_.size() - 1;
        item.mesh = r->mesh.shared();
        // Depth is measured along the view direction to the box centre, not as straight distance,
        // and serves only for sorting.
        item.depth = glm::dot(box.center - cameraPosition_, viewForward);
        pickLights(box, item);
        const auto& submeshes = item.mesh->submeshes;
        if (submeshes.empty()) continue;
        // One draw per material slot, with at least one slot even without materials. Slots beyond
        // the last submesh draw that submesh again: one submesh with three materials is drawn
        // three times. Three submeshes with one material draw only the first.
        for (size_t slot = 0; slot < std::max<size_t>(r->materialCount(), 1); ++slot) {
            const Mesh::Submesh& sub = submeshes[std::min(slot, submeshes.size() - 1)];
            item.material = r->drawMaterial(slot);
            item.firstIndex = sub.firstIndex;
            item.indexCount = sub.indexCount;
            (item.material && item.material->transparent ? blended_ : opaque_).push_back(item);
        }
    }
    // Text goes to the blended list whatever its colour, since glyph edges are partial coverage.
    // It gets no lights, because the text shader does not use them.
    for (TextMesh* t : TextMesh::liveIn(scene)) {
        if (!camera.drawsLayer(t->object().layer) || t->text.empty()) continue;
        const Aabb box = t->bounds();
        if (!frustum.intersects(box)) continue;
        models_.push_back(t->transform().localToWorld());
        DrawItem item{};
        item.model = models_.size() - 1;
        item.mesh = t->mesh();
        item.firstIndex = 0;
        item.indexCount = static_cast<uint32_t>(item.mesh->indices().size());
        item.depth = glm::dot(box.center - cameraPosition_, viewForward);
        item.text = true;
        item.textColor = t->color;
        blended_.push_back(item);
    }
    // Opaque near to far, so hidden surfaces fail the depth test before they
    // are shaded (fragment work is what a phone pays for); blended far to near.
    std::stable_sort(opaque_.begin(), opaque_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    // A stable sort matters here: the slots of one renderer share a depth, so they blend in slot
    // order, and text comes after meshes of equal depth.
    std::stable_sort(blended_.begin(), blended_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets a submesh drawn again for a further material slot pass against its own
    // earlier depth.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Triangles wind counter-clockwise about their normal in the world's
    // left-handed frame, which the view's z flip makes clockwise on screen.
    glFrontFace(GL_CW);
    for (const DrawItem& item : opaque_) drawItem(item, meshes, textures, stats);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage stays right: half-transparent over
    // opaque gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still tested against opaque depth but write none, so they cannot hide
    // one another.
    glDepthMask(GL_FALSE);
    for (const DrawItem& item : blended_) drawItem(item, meshes, textures, stats);
    // Depth writes must come back on, because glClear obeys the depth mask too and a later clear
    // of the depth buffer would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    if (debugLines) drawDebugLines(viewProjection_, stats);
    // Unbinding keeps a later index buffer binding from altering the last mesh's vertex array.
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
}

void GlScenePass::drawItem(const DrawItem& item, GlMeshCache& meshes, GlTextureCache& textures, RenderStats& stats) {
    if (item.indexCount == 0) return;
    // Stands in for a null material, so the code below needs no further null checks.
    static const Material kDefault;
    const Material& m = item.material ? *item.material : kDefault;
    const Mat4& model = models_[item.model];
    // The upper 3x3 part drops the translation, which must affect neither normals nor the mirror
    // test.
    const glm::mat3 linear(model);
    // A mirrored object turns its triangles inside out; flip the test for it.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    const bool twoSided = item.text || m.doubleSided;
    if (twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    // Set for every item, since the previous one may have been mirrored. A scale of (-1, 1, 1) has
    // determinant -1 and so selects GL_CCW.
    glFrontFace(mirrored ? GL_CCW : GL_CW);

    // Any shader name other than "Unlit", unknown ones included, is drawn lit.
    GlProgram& program = item.text ? text_ : (m.shader == "Unlit" ? unlit_ : lit_);
    program.use();
    program.set("uModel", model);
    program.set("uViewProjection", viewProjection_);
    // The inverse transpose keeps normals perpendicular under uneven scale: stretching x by 2
    // multiplies the normal's x by 0.5.
    program.set("uNormalMatrix", glm::transpose(glm::inverse(linear)));
    program.set("uCameraPosition", cameraPosition_);
    program.set("uFog", fog_);
    program.set("uMainTexture", 0);
    if (item.text) {
        program.set("uUvTransform", Vec4(1.0f, 1.0f, 0.0f, 0.0f));
        program.set("uColor", item.textColor);
        textures.bind(FontAtlas::shared().texture(), 0);
    } else {
        program.set("uUvTransform", Vec4(m.mainTextureScale, m.mainTextureOffset));
        program.set("uColor", m.color());
        // The emission colour counts only while its keyword is enabled; setting the colour alone
        // changes nothing.
        const Vec3 emission = m.isKeywordEnabled("_EMISSION") ? Vec3(m.getColor("_EmissionColor")) : Vec3(0.0f);
        program.set("uEmission", emission);
        textures.bind(m.mainTexture, 0);
    }
    // Only the lit program declares light uniforms. The arrays are filled and sent up to
    // lightCount, and the shader stops at uLightCount, so leftovers from an earlier item are not
    // read.
    if (&program == &lit_) {
        Vec4 positionRange[kMaxLightsPerObject];
        Vec4 radianceSpot[kMaxLightsPerObject];
        Vec4 forwardCos[kMaxLightsPerObject];
        float cosInner[kMaxLightsPerObject];
        for (int i = 0; i < item.lightCount; ++i) {
            const FrameLight& l = frameLights_[static_cast<size_t>(item.lights[i])];
            positionRange[i] = Vec4(l.position, l.range);
            // The fourth component is the spot flag, which the shader tests against 0.5.
            radianceSpot[i] = Vec4(l.radiance, l.spot ? 1.0f : 0.0f);
            forwardCos[i] = Vec4(l.forward, l.cosOuter);
            cosInner[i] = l.cosInner;
        }
        stats.lightsPerDraw += item.lightCount;
        program.set("uAmbient", ambient_);
        program.set("uLightCount", item.lightCount);
        program.setArray("uLightPositionRange", positionRange, item.lightCount);
        program.setArray("uLightRadianceSpot", radianceSpot, item.lightCount);
        program.setArray("uLightForwardCosOuter", forwardCos, item.lightCount);
        program.setArray("uLightCosInner", cosInner, item.lightCount);
    }
    meshes.bind(item.mesh);
    // With an index buffer bound, the last argument is a byte offset: firstIndex 36 becomes 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(item.firstIndex) * sizeof(uint32_t)));
    ++stats.drawCalls;
}

void GlScenePass::drawDebugLines(const Mat4& viewProjection, RenderStats& stats) {
    const auto& lines = DebugLines::lines();
    if (lines.empty()) return;
    std::vector<float> data;
    // Two end points of seven floats each make 14 per line, so 100 lines take 1400 floats.
    data.reserve(lines.size() * 14);
    for (const DebugLine& l : lines) {
        for (const Vec3& p : {l.from, l.to}) {
            data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
        }
    }
    // Over everything, so the physics view shows through walls.
    glDisable(GL_DEPTH_TEST);
    lines_.use();
    lines_.set("uViewProjection", viewProjection);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    // The whole buffer is replaced on each call, so its size follows the current number of lines.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(lines.size() * 2));
    glEnable(GL_DEPTH_TEST);
    stats.debugLines += static_cast<int>(lines.size());
    ++stats.drawCalls;
}

} // namespace deeper
