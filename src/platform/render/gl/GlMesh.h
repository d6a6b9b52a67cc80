#pragma once
// GPU meshes: a mesh uploaded once (vertices and indices), and instanced batches that draw
// one mesh many times from a per-instance buffer refilled every frame. All of them need a
// current GL context to be made and dropped.
//
// Vertex attribute locations, shared by every shader that draws these meshes:
//   0 position (vec3), 1 normal (vec3), 2 capsule end (float); 3 and up: per instance.

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/gl/GlContext.h"
#include "platform/render/gl/GlObjects.h"
#include "platform/render/gl/Primitives.h"

namespace vantle {

// A mesh's vertices and 16-bit indices in static buffers.
class GlMesh {
 public:
  explicit GlMesh(const MeshData& data);
  GLuint vertexBuffer() const { return vertices_.name(); }
  GLuint indexBuffer() const { return indices_.name(); }
  GLsizei indexCount() const { return indexCount_; }
  int triangleCount() const { return indexCount_ / 3; }

 private:
  GlBuffer vertices_;
  GlBuffer indices_;
  GLsizei indexCount_ = 0;
};

// One float vector of an instance record, read once per instance.
struct InstanceAttribute {
  GLuint location;   // 3 and up
  GLint components;  // 1..4 floats
  size_t offset;     // bytes from the start of the record
};

// Draws a mesh once per record of a buffer the caller fills each time. Keeps a pointer to
// the mesh, which must outlive the batch.
class GlInstanceBatch {
 public:
  GlInstanceBatch(const GlMesh& mesh, size_t stride, const std::vector<InstanceAttribute>& attributes);

  // One glDrawElementsInstanced of `count` records (nothing for 0) with the bound program.
  void Draw(const void* records, size_t count);
  const GlMesh& mesh() const { return *mesh_; }

 private:
  const GlMesh* mesh_;
  size_t stride_;
  GlVertexArray vertexArray_;
  GlBuffer instances_;
  size_t capacity_ = 0;  // bytes the instance buffer holds
};

// The built-in primitives, each uploaded once on first use.
class PrimitiveMeshes {
 public:
  const GlMesh& Get(PrimitiveType type);

 private:
  std::array<std::unique_ptr<GlMesh>, kPrimitiveKinds> meshes_;
};

}  // namespace vantle
