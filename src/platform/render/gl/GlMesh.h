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
//
// The instance buffer keeps its store from frame to frame: the draws of one frame write one
// after another into it, and Rewind starts the next frame at its beginning again, where the
// last frame's draws are done with. Only a frame that outgrows the store makes a new one (at
// twice the size), so a steady frame allocates nothing in the driver.
class GlInstanceBatch {
 public:
  GlInstanceBatch(const GlMesh& mesh, size_t stride, const std::vector<InstanceAttribute>& attributes);

  // One glDrawElementsInstanced of `count` records (nothing for 0) with the bound program.
  void Draw(const void* records, size_t count);
  // The next Draw writes at the start of the buffer: call once a frame, before its draws.
  void Rewind() { used_ = 0; }
  const GlMesh& mesh() const { return *mesh_; }

 private:
  // Points the instance attributes at the records from byte `offset` of the buffer.
  void PointAt(size_t offset);

  const GlMesh* mesh_;
  size_t stride_;
  std::vector<InstanceAttribute> attributes_;
  GlVertexArray vertexArray_;
  GlBuffer instances_;
  size_t capacity_ = 0;  // bytes the instance buffer holds
  size_t used_ = 0;      // bytes this frame's draws have written
};

// The built-in primitives at each detail (Primitives.h, MeshKindOf), each uploaded once on
// first use.
class PrimitiveMeshes {
 public:
  const GlMesh& Get(size_t meshKind);
  const GlMesh& Get(PrimitiveType type) { return Get(MeshKindOf(type, Detail::Fine)); }

 private:
  std::array<std::unique_ptr<GlMesh>, kMeshKinds> meshes_;
};

}  // namespace vantle
