#pragma once
// The scene renderer's GLSL, in the subset GLSL 3.30 core and GLSL ES 3.00 share (GlShader
// puts the version line in front). Attribute locations follow GlMesh.h; instance attributes
// follow the records of SceneBatches.h.

#include <string>

namespace vantle {

struct ShaderSource {
  std::string name;
  std::string vertex;
  std::string fragment;
};

// Renderers: wrapped Lambert sun plus hemisphere ambient, "_ColorDim" on the lower part.
ShaderSource LitShader();
// Opaque planes (the ground): the same light, the same at every pixel of a plane.
ShaderSource GroundShader();
// Soft dark discs on the ground.
ShaderSource BlobShader();
// Sprites: a picture (premultiplied alpha) tinted by the sprite's colour.
ShaderSource SpriteShader();
// Particles: round soft dots facing the view.
ShaderSource ParticleShader();
// World label glyphs facing the view, coverage from the font atlas.
ShaderSource GlyphShader();

}  // namespace vantle
