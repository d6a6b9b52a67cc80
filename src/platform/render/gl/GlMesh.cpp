#include "platform/render/gl/GlMesh.h"

#include <algorithm>

namespace vantle {

GlMesh::GlMesh(const MeshData& data) : indexCount_(static_cast<GLsizei>(data.indices.size())) {
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.name());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // WebGL fixes a buffer's kind at its first binding, so the indices go in as indices, in a
  // vertex array of their own that no batch's binding depends on.
  const GlVertexArray upload;
  glBindVertexArray(upload.name());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

GlInstanceBatch::GlInstanceBatch(const GlMesh& mesh, size_t stride,
                                 const std::vector<InstanceAttribute>& attributes)
    : mesh_(&mesh), stride_(stride), attributes_(attributes) {
  glBindVertexArray(vertexArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer());
  const auto vertexStride = static_cast<GLsizei>(sizeof(MeshVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, vertexStride, ByteOffset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, vertexStride, ByteOffset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, vertexStride, ByteOffset(offsetof(MeshVertex, capsuleEnd)));

  glBindBuffer(GL_ARRAY_BUFFER, instances_.name());
  for (const InstanceAttribute& attribute : attributes) {
    glEnableVertexAttribArray(attribute.location);
    glVertexAttribDivisor(attribute.location, 1);
  }
  PointAt(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer());
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlInstanceBatch::PointAt(size_t offset) {
  for (const InstanceAttribute& attribute : attributes_)
    glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride_), ByteOffset(offset + attribute.offset));
}

void GlInstanceBatch::Draw(const void* records, size_t count) {
  if (count == 0) return;
  const size_t bytes = count * stride_;
  glBindVertexArray(vertexArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, instances_.name());
  if (used_ + bytes > capacity_) {
    // Outgrown: a new store for the rest of this frame and the frames after it. The old one
    // goes when the draws that read it are done.
    capacity_ = std::max(capacity_, bytes) * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    used_ = 0;
  }
  // Past this frame's earlier draws from the buffer, so none of them has to finish first.
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(used_), static_cast<GLsizeiptr>(bytes), records);
  PointAt(used_);
  used_ += bytes;
  glDrawElementsInstanced(GL_TRIANGLES, mesh_->indexCount(), GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

const GlMesh& PrimitiveMeshes::Get(size_t meshKind) {
  std::unique_ptr<GlMesh>& slot = meshes_.at(meshKind);
  if (!slot) slot = std::make_unique<GlMesh>(BuildMeshKind(meshKind));
  return *slot;
}

}  // namespace vantle
