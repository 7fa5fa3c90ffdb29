/*
 * Takes a frame in GLSL from meshes to finished picture. A depth-only pass seen from the light
 * supplies the map that the lit pass compares against; scene colour and depth then go through
 * occlusion, downsampling and blur into the composite, and a last stage adds lens effects. The
 * post-processing fragments read the vUv that kFullscreenVertex puts out. Two sources that work
 * with view-space depth are joined with kDepthCommon during static initialisation; the others are
 * plain literals. A varying must have the same name and type in both stages of a program.
 */
#include "platform/render/Shaders.h"

#include <string>

namespace arena::shaders {

// The literal opens directly with #version because GLSL ES 3.00 accepts that directive only on the
// very first line. The world position w is computed once and serves the fog distance, the light's
// clip space and the camera's clip space. Normals take their own matrix, since uModel would tilt
// them under uneven scaling.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightPos;
out vec3 vWorld;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMat * aNormal;
  vUv = aUv;
  vColor = aColor;
  vLightPos = uLightViewProj * w;
  gl_Position = uViewProj * w;
}
)";

// Shadow() returns the lit share, 1.0 for full light, and also answers 1.0 outside the map so that
// ground beyond its reach isn't dark. The bias grows from one to four times uShadowBias as a face
// turns away from the light, which holds off self-shadowing. Soft mode averages nine comparisons:
// three lit taps give 0.33. Shadows dim only the directional part: strength 0.6 in full shadow
// leaves 40 percent of it, and ambient stays. Unlit surfaces return before lighting and fog.
// sampler2DShadow has no default precision in GLSL ES, hence the explicit line.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightPos;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadowMode;      // 0 off, 1 hard, 2 soft
uniform int uReceive;
uniform int uUnlit;
uniform float uShadowStrength;
uniform float uShadowBias;
uniform vec2 uShadowTexel;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFog;            // start, end, on
out vec4 oColor;

float Shadow(vec3 n) {
  if (uShadowMode == 0 || uReceive == 0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (p.z >= 1.0 || p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(n, -uLightDir), 0.0, 1.0);
  p.z -= uShadowBias * (1.0 + 3.0 * slope);
  if (uShadowMode == 1) return texture(uShadowMap, p);
  float s = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) s += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel * 1.25, p.z));
  return s / 9.0;
}

void main() {
  vec4 base = uColor * vColor * texture(uTex, vUv);
  if (uUnlit == 1) {
    oColor = vec4(base.rgb + uEmissive, base.a);
    return;
  }
  vec3 n = normalize(vNormal);
  float ndl = max(dot(n, -uLightDir), 0.0);
  float lit = ndl * (1.0 - uShadowStrength * (1.0 - Shadow(n)));
  // A little light from the sky on faces that turn up keeps the shadowed side readable.
  vec3 ambient = uAmbient * (0.85 + 0.15 * n.y);
  vec3 c = base.rgb * (ambient + uLightColor * lit) + uEmissive;
  if (uFog.z > 0.5) {
    float f = clamp((distance(vWorld, uCameraPos) - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    c = mix(c, uFogColor, f);
  }
  oColor = vec4(c, base.a);
}
)";

// Must transform positions just as kLitVertex computes vLightPos, or the stored depths and the
// compared ones drift apart.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * uModel * vec4(aPos, 1.0); }
)";

// Empty on purpose: the pass needs depth alone, and the rasteriser writes that without a colour
// output.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Positions are already in world space, so there is no model matrix. Locations 0, 2 and 3 agree
// with kLitVertex; 1, the normal there, is left out.
const char* const kColorVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kTexturedFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 oColor;
void main() { oColor = texture(uTex, vUv) * vColor; }
)";

// Has its own attribute layout, with two-component positions and uv at location 1, so vertex
// arrays set up for the mesh shaders don't fit it.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uTransform;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPos, 0.0, 1.0);
}
)";

// Makes one triangle from gl_VertexID without any vertex buffer; draw it with three vertices. Ids
// 0, 1, 2 give p = (0,0), (2,0), (0,2) and so corners (-1,-1), (3,-1), (-1,3). The part inside the
// screen has vUv running from 0 to 1, with no diagonal seam as two triangles would have.
const char* const kFullscreenVertex = R"(#version 300 es
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Pasted after a source's #version and precision lines, so it has neither. ViewZ turns window
// depth into a positive distance from the eye: in perspective, depth 0 gives near and depth 1
// gives far; an orthographic depth is linear already. ViewPos and ProjectUv are inverses of each
// other and must change together. Both assume a projection centred on the view axis, as only
// P[0][0] and P[1][1] come in.
const char* const kDepthCommon = R"(
uniform highp sampler2D uDepth;
uniform vec4 uProjInfo;  // P[0][0], P[1][1], orthographic, unused
uniform vec2 uClip;      // near, far
float ViewZ(float d) {
  if (uProjInfo.z > 0.5) return uClip.x + d * (uClip.y - uClip.x);
  float z = d * 2.0 - 1.0;
  return 2.0 * uClip.x * uClip.y / (uClip.y + uClip.x - z * (uClip.y - uClip.x));
}
vec3 ViewPos(vec2 uv) {
  float z = ViewZ(texture(uDepth, uv).r);
  vec2 ndc = uv * 2.0 - 1.0;
  if (uProjInfo.z > 0.5) return vec3(ndc.x / uProjInfo.x, ndc.y / uProjInfo.y, z);
  return vec3(ndc.x * z / uProjInfo.x, ndc.y * z / uProjInfo.y, z);
}
vec2 ProjectUv(vec3 p) {
  vec2 ndc = uProjInfo.z > 0.5 ? vec2(p.x * uProjInfo.x, p.y * uProjInfo.y)
                               : vec2(p.x * uProjInfo.x / p.z, p.y * uProjInfo.y / p.z);
  return ndc * 0.5 + 0.5;
}
)";

// Rebuilds a normal from neighbouring depths, taking on each axis the neighbour closer in depth so
// that edges don't bend it, and turns it towards the eye. Twelve offsets in the hemisphere above
// the surface, spun by a per-pixel angle, are projected back; one counts as blocked when the scene
// lies in front of it by at least 3 percent of the radius. Blockers far from P in depth count
// less: at twice the radius, half. Six full hits of twelve give 0.5. Background at depth 1 stays
// white. The array size, loop bound and divisor must stay equal.
const std::string kAmbientOcclusionSource = std::string(R"(#version 300 es
precision highp float;
in vec2 vUv;
out vec4 oColor;
uniform vec2 uTexel;     // one texel of the depth texture
uniform float uRadius;
)") + kDepthCommon + R"(
const vec3 K[12] = vec3[](
  vec3( 0.54, 0.10, 0.32), vec3(-0.30, 0.48, 0.25), vec3(-0.12,-0.58, 0.40), vec3( 0.20, 0.18, 0.12),
  vec3(-0.70,-0.12, 0.45), vec3( 0.33,-0.62, 0.60), vec3( 0.05, 0.81, 0.50), vec3(-0.22, 0.05, 0.20),
  vec3( 0.83, 0.35, 0.30), vec3(-0.46,-0.46, 0.70), vec3( 0.12,-0.20, 0.95), vec3(-0.05, 0.30, 0.88));
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
vec3 Nearer(vec3 p, vec3 a, vec3 b) { return abs(a.z - p.z) < abs(b.z - p.z) ? a - p : p - b; }
void main() {
  // Work at the centre of a depth texel so that the neighbours are exactly one texel away.
  vec2 uv0 = (floor(vUv / uTexel) + 0.5) * uTexel;
  float d = texture(uDepth, uv0).r;
  if (d >= 1.0) { oColor = vec4(1.0); return; }
  vec3 P = ViewPos(uv0);
  vec3 dx = Nearer(P, ViewPos(uv0 + vec2(uTexel.x, 0.0)), ViewPos(uv0 - vec2(uTexel.x, 0.0)));
  vec3 dy = Nearer(P, ViewPos(uv0 + vec2(0.0, uTexel.y)), ViewPos(uv0 - vec2(0.0, uTexel.y)));
  vec3 N = normalize(cross(dx, dy));
  vec3 toEye = uProjInfo.z > 0.5 ? vec3(0.0, 0.0, -1.0) : -P;
  if (dot(N, toEye) < 0.0) N = -N;
  float a = Hash(gl_FragCoord.xy) * 6.2831853;
  vec3 r = vec3(cos(a), sin(a), 0.0);
  vec3 T = r - N * dot(r, N);
  if (dot(T, T) < 1e-6) T = vec3(0.0, 1.0, 0.0) - N * N.y;
  T = normalize(T);
  mat3 tbn = mat3(T, cross(N, T), N);
  float occlusion = 0.0;
  for (int i = 0; i < 12; ++i) {
    vec3 s = P + tbn * K[i] * uRadius;
    vec2 uv = ProjectUv(s);
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) continue;
    float sceneZ = ViewZ(texture(uDepth, uv).r);
    float range = smoothstep(0.0, 1.0, uRadius / max(abs(P.z - sceneZ), 1e-4));
    occlusion += (sceneZ <= s.z - 0.03 * uRadius ? 1.0 : 0.0) * range;
  }
  // Far away the depth buffer is too coarse for creases: fade the effect out.
  float fade = 1.0 - smoothstep(uRadius * 40.0, uRadius * 80.0, P.z);
  oColor = vec4(vec3(1.0 - fade * occlusion / 12.0), 1.0);
}
)";
// Points into the string above, which must therefore never change. It is set during dynamic
// initialisation, so static initialisers in other source files can't rely on it.
const char* const kAmbientOcclusionFragment = kAmbientOcclusionSource.c_str();

const char* const kDownsampleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uTexel;       // one texel of the source
uniform float uThreshold;  // < 0: no threshold
void main() {
  vec4 c = 0.25 * (texture(uSource, vUv + uTexel * vec2(-1.0, -1.0)) + texture(uSource, vUv + uTexel * vec2(1.0, -1.0)) +
                   texture(uSource, vUv + uTexel * vec2(-1.0, 1.0)) + texture(uSource, vUv + uTexel * vec2(1.0, 1.0)));
  if (uThreshold >= 0.0) {
    float l = max(c.r, max(c.g, c.b));
    c.rgb *= clamp((l - uThreshold) / max(1.0 - uThreshold, 0.05), 0.0, 1.0);
  }
  oColor = vec4(c.rgb, 1.0);
}
)";

// Blurs along uStep only, so an even blur takes one pass per axis. The centre weight plus twice
// the other four comes to about 1, which keeps brightness unchanged.
const char* const kBlurFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uSource;
uniform vec2 uStep;  // texel offset between taps
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec3 c = texture(uSource, vUv).rgb * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uSource, vUv + uStep * float(i)).rgb * w[i];
    c += texture(uSource, vUv - uStep * float(i)).rgb * w[i];
  }
  oColor = vec4(c, 1.0);
}
)";

// The order matters: motion blur replaces the scene colour first, occlusion darkens the result,
// depth of field mixes in the blurred picture, and bloom is added last so that nothing dims it.
// One matrix reprojects every pixel, so an object's own movement adds no blur; the smear is capped
// at 0.06 of the screen. For depth of field, focus 10 and range 4 keep 8 to 12 sharp, and the mix
// reaches uDof.z at distance 16.
const std::string kCompositeSource = std::string(R"(#version 300 es
precision highp float;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uScene;
uniform sampler2D uAo;
uniform sampler2D uBloom;
uniform sampler2D uBlur;
uniform ivec4 uOn;        // ambient occlusion, bloom, depth of field, motion blur
uniform vec2 uAoTexel;
uniform float uAoIntensity;
uniform float uBloomIntensity;
uniform vec3 uDof;        // focus distance, focus range, max blur
uniform mat4 uReproject;  // this frame's clip space -> last frame's
uniform float uMotion;
)") + kDepthCommon + R"(
void main() {
  vec4 c = texture(uScene, vUv);
  float d = texture(uDepth, vUv).r;
  if (uOn.w == 1) {
    vec4 prev = uReproject * vec4(vUv * 2.0 - 1.0, d * 2.0 - 1.0, 1.0);
    vec2 velocity = (vUv - (prev.xy / prev.w * 0.5 + 0.5)) * uMotion;
    float len = length(velocity);
    if (len > 0.06) velocity *= 0.06 / len;
    vec4 sum = c;
    for (int i = 1; i < 10; ++i) sum += texture(uScene, vUv - velocity * (float(i) / 9.0 - 0.5));
    c = sum / 10.0;
  }
  if (uOn.x == 1) {
    float ao = 0.25 * (texture(uAo, vUv + uAoTexel * vec2(-0.75, -0.75)).r + texture(uAo, vUv + uAoTexel * vec2(0.75, -0.75)).r +
                       texture(uAo, vUv + uAoTexel * vec2(-0.75, 0.75)).r + texture(uAo, vUv + uAoTexel * vec2(0.75, 0.75)).r);
    c.rgb *= pow(ao, uAoIntensity);
  }
  if (uOn.z == 1) {
    float z = ViewZ(d);
    float coc = clamp((abs(z - uDof.x) - uDof.y * 0.5) / max(uDof.y, 0.001), 0.0, 1.0) * uDof.z;
    c.rgb = mix(c.rgb, texture(uBlur, vUv).rgb, coc);
  }
  if (uOn.y == 1) c.rgb += texture(uBloom, vUv).rgb * uBloomIntensity;
  oColor = c;
}
)";
const char* const kCompositeFragment = kCompositeSource.c_str();

// The flip comes first, so the effects work on the coordinates really sampled. Red is read nearer
// the centre and blue further out, by a shift that is zero in the middle. The vignette follows the
// aspect ratio only halfway: 1.78 stretches x by 1.39.
const char* const kFinalFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
out vec4 oColor;
uniform sampler2D uSource;
uniform ivec2 uOn;          // chromatic aberration, vignette
uniform float uAberration;
uniform vec3 uVignette;     // intensity, smoothness, aspect
uniform vec3 uVignetteColor;
uniform int uFlipY;
void main() {
  vec2 uv = uFlipY == 1 ? vec2(vUv.x, 1.0 - vUv.y) : vUv;
  vec4 c = texture(uSource, uv);
  if (uOn.x == 1) {
    vec2 offset = (uv - 0.5) * uAberration * 0.03;
    c.r = texture(uSource, uv - offset).r;
    c.b = texture(uSource, uv + offset).b;
  }
  if (uOn.y == 1) {
    vec2 d = (uv - 0.5) * vec2(mix(1.0, uVignette.z, 0.5), 1.0);
    float r = length(d) * 1.41421;
    float f = smoothstep(max(0.0, 0.95 - uVignette.y), 1.15, r) * clamp(uVignette.x, 0.0, 1.0);
    c.rgb = mix(c.rgb, uVignetteColor, f);
  }
  oColor = c;
}
)";

}  // namespace arena::shaders
