/*
 * Holds the GLSL text of six programs and hands each out as a name with a vertex and a fragment
 * source. The lit, ground, blob and sprite programs are joined from shared pieces, with
 * declarations ahead of the bodies that use them; particles and glyphs are whole strings. Values
 * pass from instance attributes through the vertex stage to the fragment stage, so a varying must
 * keep its name and type in both. Sprites output premultiplied colour and the others straight
 * colour, which the blend function set for each draw has to match.
 */
#include "platform/render/gl/SceneShaders.h"

namespace vantle {

namespace {

// Per-instance placement, shared by every mesh program.
const char* const kModelInputs = R"(
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec4 a_color;
)";

// The sign of a_capsuleEnd picks the top or bottom cap and its size is the blend weight in the lit
// body: 0 leaves a vertex as it is, 1 or -1 reshapes it fully.
const char* const kLitInputs = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in float a_capsuleEnd;
)";

// Cap vertices measure y from the cap's base. With scale (1, 2, 1), ratio is sqrt(1 / 4) * 0.5 =
// 0.25, so a top cap's y of 0 to 0.5 lands on 0.25 to 0.5, which is 0.5 high in the world, equal
// to the radius. The lower clamp keeps the division of normal.y finite; the upper one leaves no
// straight middle once the capsule is as wide as it is tall. v_height is in unscaled mesh units,
// so the dim boundary moves with the figure's size.
const char* const kLitVertexBody = R"(
layout(location = 8) in vec4 a_dim;
uniform mat4 u_viewProjection;
out vec3 v_normal;
out vec4 v_color;
out vec4 v_dim;
out float v_height;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec3 scale2 = max(vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                         dot(model[2].xyz, model[2].xyz)), vec3(1e-12));
  // Capsule ends stay round under any stretch: the caps keep the radius, the straight middle
  // takes the rest of the height (Primitives.h, ShapedPosition).
  float cap = abs(a_capsuleEnd);
  float ratio = clamp(sqrt(min(scale2.x, scale2.z) / scale2.y) * 0.5, 0.005, 0.5);
  vec3 position = a_position;
  vec3 normal = a_normal;
  position.y = mix(a_position.y, a_capsuleEnd * (0.5 - ratio) + a_position.y * ratio * 2.0, cap);
  normal.y = mix(a_normal.y, a_normal.y / (ratio * 2.0), cap);
  // The inverse transpose of rotation times scale, without inverting a matrix per vertex.
  v_normal = mat3(model) * (normal / scale2);
  v_color = a_color;
  v_dim = a_dim;
  v_height = position.y;
  gl_Position = u_viewProjection * (model * vec4(position, 1.0));
}
)";

// The light on a surface of unit normal n and colour base.
const char* const kLight = R"(
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambientSky;
uniform vec3 u_ambientGround;
vec3 Lit(vec3 n, vec3 base) {
  // Wrapped Lambert: the light reaches a little round the back, so shading stays soft.
  float diffuse = max(dot(n, u_toLight) + 0.45, 0.0) / 1.45;
  vec3 ambient = mix(u_ambientGround, u_ambientSky, n.y * 0.5 + 0.5);
  return base * (ambient + u_lightColor * (0.55 * diffuse));
}
)";

// v_dim.a only switches the shade on; it is no strength. Below height -0.14 the colour is
// v_dim.rgb, above -0.08 the base, and at -0.11 an even mix. The normal arrives scaled and
// interpolated, so it has to be normalised here before lighting.
const char* const kLitFragmentBody = R"(
in vec3 v_normal;
in vec4 v_color;
in vec4 v_dim;
in float v_height;
out vec4 o_color;
void main() {
  vec3 base = v_color.rgb;
  if (v_dim.a > 0.0) base = mix(v_dim.rgb, base, smoothstep(-0.14, -0.08, v_height));
  o_color = vec4(Lit(normalize(v_normal), base), v_color.a);
}
)";

// Opaque planes: one normal and one height (0, above the lower part's shade) over the whole
// face, so their light is the same at every pixel and worked out at the corners.
const char* const kGroundVertexBody = R"(
uniform mat4 u_viewProjection;
flat out vec4 v_color;
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec3 scale2 = max(vec3(dot(model[0].xyz, model[0].xyz), dot(model[1].xyz, model[1].xyz),
                         dot(model[2].xyz, model[2].xyz)), vec3(1e-12));
  v_color = vec4(Lit(normalize(mat3(model) * (a_normal / scale2)), a_color.rgb), a_color.a);
  gl_Position = u_viewProjection * (model * vec4(a_position, 1.0));
}
)";

// The flat qualifier takes one corner's colour for the whole triangle, which loses nothing as the
// corners agree.
const char* const kGroundFragment = R"(
flat in vec4 v_color;
out vec4 o_color;
void main() { o_color = v_color; }
)";

// Flat meshes (blobs, sprites) read only the position.
const char* const kPositionInput = R"(
layout(location = 0) in vec3 a_position;
)";

// Doubling makes v_local's length 1 at half a unit from the centre, where the fragment stage's
// fade ends.
const char* const kBlobVertexBody = R"(
uniform mat4 u_viewProjection;
out vec2 v_local;
out vec4 v_color;
void main() {
  v_local = a_position.xz * 2.0;
  v_color = a_color;
  gl_Position = u_viewProjection * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

// Full strength up to 0.3 of the radius, half at 0.65, nothing from 1 outwards. The discard drops
// pixels that would change an 8-bit channel by about half a step at most.
const char* const kBlobFragment = R"(
in vec2 v_local;
in vec4 v_color;
out vec4 o_color;
void main() {
  float alpha = v_color.a * (1.0 - smoothstep(0.3, 1.0, length(v_local)));
  if (alpha <= 0.002) discard;
  o_color = vec4(v_color.rgb, alpha);
}
)";

// a_uv holds two opposite corners: position -0.5 takes xy, 0.5 takes zw and 0 the midpoint. It
// sits at location 8, where the lit program reads a_dim.
const char* const kSpriteVertexBody = R"(
layout(location = 8) in vec4 a_uv;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = mix(a_uv.xy, a_uv.zw, a_position.xy + 0.5);
  v_color = a_color;
  gl_Position = u_viewProjection * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

// The tint's rgb is multiplied by its own alpha to stay premultiplied: a half-covered white texel
// (0.5, 0.5, 0.5, 0.5) under red at alpha 0.5 gives (0.25, 0, 0, 0.25).
const char* const kSpriteFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_picture;
out vec4 o_color;
void main() {
  // Pictures hold premultiplied alpha; so does the result, for blending with (1, 1 - alpha).
  vec4 picture = texture(u_picture, v_uv);
  if (picture.a * v_color.a <= 0.002) discard;
  o_color = picture * vec4(v_color.rgb * v_color.a, v_color.a);
}
)";

// a_centre.w is the full width, given unit u_right and u_up: at w = 2 a corner lies one unit along
// each from the centre.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_centre;
layout(location = 4) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
  v_corner = a_position.xy * 2.0;
  v_color = a_color;
  vec3 world = a_centre.xyz + (u_right * a_position.x + u_up * a_position.y) * a_centre.w;
  gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Solid to 0.45 of the radius, then fading to nothing at 1, so the corners of the square are never
// seen.
const char* const kParticleFragment = R"(
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
  float alpha = v_color.a * (1.0 - smoothstep(0.45, 1.0, length(v_corner)));
  if (alpha <= 0.002) discard;
  o_color = vec4(v_color.rgb, alpha);
}
)";

// Offsets run from the anchor along the view's axes, so glyphs sharing an anchor stay in one plane
// as the camera turns. A rect of (1, 0, 3, 2) puts the glyph's centre 2 right and 1 up.
const char* const kGlyphVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_anchor;
layout(location = 4) in vec4 a_rect;
layout(location = 5) in vec4 a_uv;
layout(location = 6) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_uv;
out vec4 v_color;
void main() {
  vec2 t = a_position.xy + 0.5;
  vec2 offset = mix(a_rect.xy, a_rect.zw, t);
  v_uv = mix(a_uv.xy, a_uv.zw, t);
  v_color = a_color;
  gl_Position = u_viewProjection * vec4(a_anchor.xyz + u_right * offset.x + u_up * offset.y, 1.0);
}
)";

const char* const kGlyphFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_atlas;
out vec4 o_color;
void main() {
  float alpha = v_color.a * texture(u_atlas, v_uv).r;
  if (alpha <= 0.002) discard;
  o_color = vec4(v_color.rgb, alpha);
}
)";

}  // namespace

// The first piece is wrapped in std::string because two char pointers cannot be added.
ShaderSource LitShader() {
  return {"scene-lit", std::string(kLitInputs) + kModelInputs + kLitVertexBody,
          std::string(kLight) + kLitFragmentBody};
}
// kLight goes into the vertex stage here, ahead of the body that calls Lit; its uniforms keep the
// lit program's names, so the same code can set them for both.
ShaderSource GroundShader() {
  return {"scene-ground", std::string(kLitInputs) + kModelInputs + kLight + kGroundVertexBody,
          kGroundFragment};
}
ShaderSource BlobShader() {
  return {"scene-blob", std::string(kPositionInput) + kModelInputs + kBlobVertexBody, kBlobFragment};
}
ShaderSource SpriteShader() {
  return {"scene-sprite", std::string(kPositionInput) + kModelInputs + kSpriteVertexBody, kSpriteFragment};
}
// Built without kModelInputs, since locations 3 and up carry other per-instance values here and in
// the glyph program.
ShaderSource ParticleShader() { return {"scene-particle", kParticleVertex, kParticleFragment}; }
ShaderSource GlyphShader() { return {"scene-glyph", kGlyphVertex, kGlyphFragment}; }

}  // namespace vantle
