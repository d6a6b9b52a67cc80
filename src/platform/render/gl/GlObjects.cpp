/*
 * Turns packed pixels into a mipmapped 2D texture and hands its owner to the caller, leaving no 2D
 * texture bound on the active unit and the unpack alignment at 4.
 */
#include "platform/render/gl/GlObjects.h"

namespace vantle {

GlTexture UploadTexture(const void* pixels, int width, int height, GLint internalFormat, GLenum format,
                        int maxLevel) {
  GlTexture texture;
  glBindTexture(GL_TEXTURE_2D, texture.name());
  // Rows of any width: the default alignment of 4 would skew single-channel rows.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // Set before glGenerateMipmap, which builds levels only up to this one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

}  // namespace vantle
