#pragma once
// Registers the rendering components (Renderer, SpriteRenderer, Camera, Light,
// ParticleSystem), the Material asset and their enumerations, so scene and template files can name them.
// Calling it again changes nothing.

namespace vantle {

void RegisterRenderTypes();

}  // namespace vantle
