#include "platform/render/gl/GlMesh.h"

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
    : mesh_(&mesh), stride_(stride) {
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
    glVertexAttribPointer(attribute.location, attribute.components, GL_FLOAT, GL_FALSE,
                          static_cast<GLsizei>(stride), ByteOffset(attribute.offset));
    glVertexAttribDivisor(attribute.location, 1);
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer());
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlInstanceBatch::Draw(const void* records, size_t count) {
  if (count == 0) return;
  const size_t bytes = count * stride_;
  glBindBuffer(GL_ARRAY_BUFFER, instances_.name());
  if (bytes > capacity_) capacity_ = bytes * 2;
  // A fresh store each time, so the driver never waits for an earlier draw from it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), records);
  glBindVertexArray(vertexArray_.name());
  glDrawElementsInstanced(GL_TRIANGLES, mesh_->indexCount(), GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

const GlMesh& PrimitiveMeshes::Get(PrimitiveType type) {
  std::unique_ptr<GlMesh>& slot = meshes_[static_cast<size_t>(type)];
  if (!slot) slot = std::make_unique<GlMesh>(BuildPrimitive(type));
  return *slot;
}

}  // namespace vantle
