/*
 * Draws effects as a single triangle over the bound render target, with the image to process on
 * texture unit 0. The public draw methods make a program current, set its uniforms and end in
 * drawTriangle, which fixes the GL state and issues the draw. The caller binds the target
 * framebuffer and viewport beforehand. Depth test, blending and culling stay off afterwards, so
 * code that needs them must enable them again.
 */
#include "platform/render/backend/GlFullScreenPass.h"

#include "platform/core/Log.h"
#include "platform/render/Material.h"

namespace deeper {
namespace {

// Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), hence clip corners (-1,-1), (3,-1) and
// (-1,3). The parts beyond the screen are clipped, and vUv runs from 0 to 1 over what remains.
const char* kVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    // One triangle that covers the screen.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kCopy = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
in vec2 vUv;
out vec4 oColor;
void main() { oColor = texture(uSource, vUv); }
)";

// The game's effect: film grain that is strongest in the mid-tones and a
// vignette that closes the view in.
const char* kFilmGrain = R"(#version 300 es
precision highp float;
uniform sampler2D uSource;
uniform vec2 uSize;
uniform float uTime;
uniform float uGrain;
uniform float uVignette;
in vec2 vUv;
out vec4 oColor;
float hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}
void main() {
    vec4 c = texture(uSource, vUv);
    float frame = floor(uTime * 24.0);
    float n = hash(floor(vUv * uSize) + frame * vec2(17.0, 59.0)) - 0.5;
    float luma = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float grain = n * uGrain * (0.35 + 4.0 * luma * (1.0 - luma));
    vec2 d = vUv - 0.5;
    float vignette = 1.0 - uVignette * smoothstep(0.25, 0.75, length(d * vec2(1.2, 1.0)));
    oColor = vec4(max(c.rgb + grain, 0.0) * vignette, c.a);
}
)";

// The glow is added before the clamp and the gamma, so both shape it too. With uGamma 2 a value of
// 0.25 becomes 0.5, while 0 and 1 stay put. The clamp also keeps negative input out of pow, where
// the result is undefined.
const char* kPost = R"(#version 300 es
precision highp float;
uniform sampler2D uSource;
uniform sampler2D uGlow;
uniform float uGlowStrength;
uniform float uGamma;
in vec2 vUv;
out vec4 oColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb + texture(uGlow, vUv).rgb * uGlowStrength;
    // Brightness: a gamma that opens the shadows and leaves black and white in place.
    c = pow(clamp(c, 0.0, 1.0), vec3(1.0 / uGamma));
    // Dither of up to half a step (interleaved gradient noise, fixed per
    // pixel): dark gradients stop banding.
    float n = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    float d = (n - 0.5) / 255.0;
    oColor = vec4(c + d, 1.0);
}
)";

// What is brighter than the threshold: bulbs, glowing items, a lamp's hot spot.
const char* kBrightPass = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
uniform vec2 uTexel;
uniform float uThreshold;
in vec2 vUv;
out vec4 oColor;
void main() {
    // Four taps: the downscale averages instead of skipping pixels.
    vec3 c = texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)).rgb +
             texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)).rgb + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)).rgb;
    c *= 0.25;
    float peak = max(c.r, max(c.g, c.b));
    float over = max(peak - uThreshold, 0.0) / max(1.0 - uThreshold, 1e-3);
    oColor = vec4(c * min(over, 1.0), 1.0);
}
)";

// The weights add up to 1, so brightness is kept. An offset of 1.38 steps falls between texels 1
// and 2, which one fetch blends only if the source is linearly filtered and uStep is one texel.
// Each draw blurs along uStep alone; a two-dimensional blur takes two draws.
const char* kBlur = R"(#version 300 es
precision mediump float;
uniform sampler2D uSource;
uniform vec2 uStep;
in vec2 vUv;
out vec4 oColor;
void main() {
    // Nine-tap Gaussian in five fetches (linear filtering shares the taps).
    vec3 c = texture(uSource, vUv).rgb * 0.2270270;
    c += texture(uSource, vUv + uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv - uStep * 1.3846154).rgb * 0.3162162;
    c += texture(uSource, vUv + uStep * 3.2307692).rgb * 0.0702703;
    c += texture(uSource, vUv - uStep * 3.2307692).rgb * 0.0702703;
    oColor = vec4(c, 1.0);
}
)";

} // namespace

GlFullScreenPass::GlFullScreenPass()
    : copy_("copy", kVertex, kCopy), grain_("film grain", kVertex, kFilmGrain), post_("pipeline post", kVertex, kPost),
      bright_("bright pass", kVertex, kBrightPass), blur_("blur", kVertex, kBlur) {
    // Stays without attributes, since kVertex makes its corners from gl_VertexID. It is created
    // after the programs, so a shader that fails to build leaves no vertex array behind.
    glGenVertexArrays(1, &vao_);
}

GlFullScreenPass::~GlFullScreenPass() { glDeleteVertexArrays(1, &vao_); }

// Expects the caller's program to be current with its uniforms set. Blending must be off so that
// the shader's alpha replaces the target's instead of weighting the colour.
void GlFullScreenPass::drawTriangle(GLuint source) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlFullScreenPass::drawCopy(GLuint source) {
    copy_.use();
    copy_.set("uSource", 0);
    drawTriangle(source);
}

void GlFullScreenPass::drawMaterial(GLuint source, IVec2 targetSize, const Material* material, float timeSeconds) {
    if (!material || material->shader == "Copy") {
        drawCopy(source);
        return;
    }
    if (material->shader == "FilmGrain") {
        grain_.use();
        grain_.set("uSource", 0);
        // Scales uv to target pixels, so each pixel gets its own noise value.
        grain_.set("uSize", Vec2(targetSize));
        // The shader floors time * 24, so the grain changes 24 times a second: 0.5 s gives pattern
        // 12.
        grain_.set("uTime", timeSeconds);
        // Noise spans -0.5 to 0.5 and is scaled by 1.35 at luma 0.5 but 0.35 at black or white.
        // The default 0.06 thus shifts mid-tones by up to about 0.04.
        grain_.set("uGrain", material->getFloat("_GrainStrength", 0.06f));
        // The corners lie past the outer edge of the smoothstep, so 0.35 leaves them 65 percent of
        // their brightness.
        grain_.set("uVignette", material->getFloat("_VignetteStrength", 0.35f));
        drawTriangle(source);
        return;
    }
    // insert reports true only for a name not yet in the set, which keeps a bad material from
    // logging every frame.
    if (reportedShaders_.insert(material->shader).second) {
        Log::error("material \"" + material->name + "\": no full-screen shader \"" + material->shader +
                   "\"; copying instead");
    }
    drawCopy(source);
}

// With a threshold of 0.8, a peak of 0.9 gives over = 0.1 / 0.2 = 0.5, so the colour is halved; a
// peak at or below 0.8 gives black.
void GlFullScreenPass::drawBrightPass(GLuint source, IVec2 sourceSize, float threshold) {
    bright_.use();
    bright_.set("uSource", 0);
    // The clamp to 1 avoids a division by zero for an empty source.
    bright_.set("uTexel", Vec2(1.0f) / Vec2(glm::max(sourceSize, IVec2(1))));
    bright_.set("uThreshold", threshold);
    drawTriangle(source);
}

void GlFullScreenPass::drawBlur(GLuint source, Vec2 step) {
    blur_.use();
    blur_.set("uSource", 0);
    blur_.set("uStep", step);
    drawTriangle(source);
}

void GlFullScreenPass::drawPipelinePost(GLuint source, GLuint glow, float glowStrength, float gamma) {
    post_.use();
    post_.set("uGamma", gamma);
    post_.set("uSource", 0);
    post_.set("uGlow", 1);
    // Without a glow texture the strength is 0 and the source fills unit 1, so the sampler still
    // reads a real texture but adds nothing.
    post_.set("uGlowStrength", glow ? glowStrength : 0.0f);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, glow ? glow : source);
    drawTriangle(source);
    // drawTriangle has switched to unit 0, so unit 1 must be selected again before its texture is
    // unbound.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

} // namespace deeper
