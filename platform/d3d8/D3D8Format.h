// Texel formats: their sizes and how each one is handed to OpenGL.
#pragma once
#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/d3d8.h"

struct D3D8FormatInfo {
  UINT bytesPerPixel;  // 0 for formats textures cannot use
  GLint internalFormat;
  GLenum glFormat;
  GLenum glType;
  bool hasAlpha;
};

// The description of a texture format, or nullptr when textures of it are not supported.
const D3D8FormatInfo* D3D8_FormatInfo(D3DFORMAT format);

// Converts one texel of the given format (at src) to 0xAARRGGBB.
DWORD D3D8_TexelToARGB(D3DFORMAT format, const BYTE* src);
// Writes 0xAARRGGBB as one texel of the given format at dst.
void D3D8_ARGBToTexel(D3DFORMAT format, DWORD argb, BYTE* dst);
