// Textures from image files in memory: decoded, stretched to powers of two, converted to the
// texture's format, with a box-filtered mip chain. The file is checked when the texture is
// made; its texels are made when the texture first needs them (see D3D8_SetTextureFill).
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/d3d8/D3D8Format.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3dx8/D3DXImageDecoder.h"
#include "platform/d3dx8/D3DXLinux.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

// Turns image files into mipmapped textures in two stages. CreateFromImage decodes once to
// validate and measure the file, discards the pixels, creates the texture and registers a fill
// callback. When that callback runs, it obtains the file bytes through reread, and FillFromImage
// decodes them again, applies the colour key, fits the image to the texture and writes each level,
// halving between levels. The public loaders differ in their options and in whether the bytes come
// from a private copy or from the caller's function.
UINT PowerOfTwoAtLeast(UINT v) {
  // The cap at 1 << 30 keeps the shift from wrapping to 0 and looping forever. 0 and 1 give 1, 64
  // stays 64, 100 gives 128.
  UINT p = 1;
  while (p < v && p < (1u << 30)) p <<= 1;
  return p;
}

UINT MaxSide(IDirect3DDevice8* device) {
  D3DCAPS8 caps;
  // The smaller of the two limits serves for both sides. 2048 is the fallback when the query fails
  // or reports no width.
  if (device->GetDeviceCaps(&caps) == D3D_OK && caps.MaxTextureWidth) return std::min(caps.MaxTextureWidth, caps.MaxTextureHeight);
  return 2048;
}

// Bilinear resampling (texel centres aligned), used when the image is not already the size.
void Resample(const std::vector<DWORD>& src, UINT sw, UINT sh, std::vector<DWORD>* dst, UINT dw, UINT dh) {
  dst->resize(size_t(dw) * dh);
  if (sw == dw && sh == dh) {
    *dst = src;
    return;
  }
  for (UINT y = 0; y < dh; ++y) {
    // Maps the centre of a target row into source rows. Going from 2 rows to 4, y = 1 gives 1.5 *
    // 2 / 4 - 0.5 = 0.25, while y = 0 gives -0.25, which the next line clamps to the edge.
    float fy = (float(y) + 0.5f) * float(sh) / float(dh) - 0.5f;
    fy = std::max(0.0f, std::min(fy, float(sh - 1)));
    // On the last source row y1 equals y0, so the blend stays inside the image.
    UINT y0 = UINT(fy), y1 = std::min(y0 + 1, sh - 1);
    float ty = fy - float(y0);
    for (UINT x = 0; x < dw; ++x) {
      float fx = (float(x) + 0.5f) * float(sw) / float(dw) - 0.5f;
      fx = std::max(0.0f, std::min(fx, float(sw - 1)));
      UINT x0 = UINT(fx), x1 = std::min(x0 + 1, sw - 1);
      float tx = fx - float(x0);
      DWORD c00 = src[size_t(y0) * sw + x0], c10 = src[size_t(y0) * sw + x1];
      DWORD c01 = src[size_t(y1) * sw + x0], c11 = src[size_t(y1) * sw + x1];
      DWORD r = 0;
      // Each 8-bit channel is blended on its own, alpha included; colours are not weighted by
      // alpha. The added half rounds to nearest.
      for (int s = 0; s < 32; s += 8) {
        float a = float((c00 >> s) & 255) * (1 - tx) + float((c10 >> s) & 255) * tx;
        float b = float((c01 >> s) & 255) * (1 - tx) + float((c11 >> s) & 255) * tx;
        r |= DWORD(a * (1 - ty) + b * ty + 0.5f) << s;
      }
      (*dst)[size_t(y) * dw + x] = r;
    }
  }
}

// The next mip level: 2 x 2 box average (a side of 1 stays 1).
void HalveBox(const std::vector<DWORD>& src, UINT sw, UINT sh, std::vector<DWORD>* dst, UINT* dw, UINT* dh) {
  *dw = std::max(1u, sw / 2);
  *dh = std::max(1u, sh / 2);
  dst->resize(size_t(*dw) * *dh);
  for (UINT y = 0; y < *dh; ++y)
    for (UINT x = 0; x < *dw; ++x) {
      // The clamps matter when a side is 1: both columns or rows are then the same, so an 8 x 1
      // level averages pairs, each texel counted twice.
      UINT x0 = std::min(2 * x, sw - 1), x1 = std::min(2 * x + 1, sw - 1);
      UINT y0 = std::min(2 * y, sh - 1), y1 = std::min(2 * y + 1, sh - 1);
      DWORD c[4] = {src[size_t(y0) * sw + x0], src[size_t(y0) * sw + x1], src[size_t(y1) * sw + x0],
                    src[size_t(y1) * sw + x1]};
      DWORD r = 0;
      for (int s = 0; s < 32; s += 8) {
        // The sum is at most 1020, so with 2 added for rounding the result still fits 8 bits. 1,
        // 2, 2, 2 gives (7 + 2) / 4 = 2.
        DWORD sum = ((c[0] >> s) & 255) + ((c[1] >> s) & 255) + ((c[2] >> s) & 255) + ((c[3] >> s) & 255);
        r |= ((sum + 2) / 4) << s;
      }
      (*dst)[size_t(y) * *dw + x] = r;
    }
}

HRESULT WriteLevel(IDirect3DTexture8* tex, UINT level, D3DFORMAT format, const std::vector<DWORD>& argb, UINT w,
                   UINT h) {
  D3DLOCKED_RECT lr;
  HRESULT hr = tex->LockRect(level, &lr, nullptr, 0);
  if (FAILED(hr)) return hr;
  // Dereferenced without a test because CreateFromImage has already refused formats that have no
  // entry.
  const UINT bpp = D3D8_FormatInfo(format)->bytesPerPixel;
  for (UINT y = 0; y < h; ++y) {
    // Rows are stepped by Pitch, which may be larger than the width in bytes.
    BYTE* row = static_cast<BYTE*>(lr.pBits) + size_t(y) * UINT(lr.Pitch);
    const DWORD* src = argb.data() + size_t(y) * w;
    if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8) {
      // Both formats share the DWORD layout of the decoded pixels, so a row is copied whole.
      std::memcpy(row, src, size_t(w) * 4);
    } else {
      for (UINT x = 0; x < w; ++x) D3D8_ARGBToTexel(format, src[x], row + size_t(x) * bpp);
    }
  }
  return tex->UnlockRect(level);
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(const void* data, UINT size, D3DXIMAGE_INFO* info) {
  if (!data || !size || !info) return D3DERR_INVALIDCALL;
  D3DXDecodedImage img;
  // Decodes the whole image, not just its header, so this costs as much as a load's decoding. The
  // size reported is the file's own, not rounded to powers of two.
  if (!D3DX_DecodeImage(static_cast<const BYTE*>(data), size, &img)) return D3DXERR_INVALIDDATA;
  info->Width = img.width;
  info->Height = img.height;
  info->Depth = 1;
  info->MipLevels = 1;
  info->Format = img.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  info->ResourceType = D3DRTYPE_TEXTURE;
  info->ImageFileFormat = img.format;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* device, const void* data, UINT size,
                                          IDirect3DTexture8** texture) {
  return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr,
                                             nullptr, texture);
}

namespace {

// Writes every level of `tex` from the image file in `data`: decoded, colour key applied,
// stretched to the texture's size, then halved level by level.
bool FillFromImage(IDirect3DTexture8* tex, const BYTE* data, size_t size, D3DFORMAT format, D3DCOLOR colorKey) {
  D3DXDecodedImage img;
  if (!D3DX_DecodeImage(data, size, &img)) return false;
  // The match covers all 32 bits, alpha included: opaque magenta needs the key 0xFFFF00FF. It must
  // run before resampling, which would blend key texels into colours that no longer match.
  if (colorKey) {
    for (DWORD& p : img.argb)
      if (p == colorKey) p = 0;
  }
  D3DSURFACE_DESC desc;
  // The size comes from the texture because creation may have rounded or capped it.
  if (FAILED(tex->GetLevelDesc(0, &desc))) return false;
  const UINT levels = tex->GetLevelCount();
  std::vector<DWORD> level;
  if (img.width == desc.Width && img.height == desc.Height)
    level.swap(img.argb);
  else
    Resample(img.argb, img.width, img.height, &level, desc.Width, desc.Height);
  // Swapping with an empty vector releases the memory now; clear() would keep the capacity while
  // the levels are built.
  std::vector<DWORD>().swap(img.argb);
  UINT lw = desc.Width, lh = desc.Height;
  for (UINT l = 0; l < levels; ++l) {
    if (FAILED(WriteLevel(tex, l, format, level, lw, lh))) return false;
    if (l + 1 < levels) {
      // Each level in a buffer of its own size: the larger one goes at once.
      std::vector<DWORD> next;
      UINT nw, nh;
      HalveBox(level, lw, lh, &next, &nw, &nh);
      level.swap(next);
      lw = nw;
      lh = nh;
    }
  }
  return true;
}

HRESULT CreateFromImage(IDirect3DDevice8* device, const void* data, UINT size, UINT width, UINT height, UINT mipLevels,
                        DWORD usage, D3DFORMAT format, D3DPOOL pool, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo,
                        std::function<bool(std::vector<BYTE>*)> reread, IDirect3DTexture8** texture) {
  // Cleared first so that a failing call leaves null in the caller's pointer.
  if (texture) *texture = nullptr;
  if (!device || !data || !size || !texture) return D3DERR_INVALIDCALL;
  // Decoded here to check the file and learn its size; the texels are made when the texture
  // first needs them.
  D3DXDecodedImage img;
  if (!D3DX_DecodeImage(static_cast<const BYTE*>(data), size, &img)) return D3DXERR_INVALIDDATA;
  // Only the pixels are dropped; the size, format and alpha flag in img are still needed below.
  std::vector<DWORD>().swap(img.argb);
  if (srcInfo) {
    srcInfo->Width = img.width;
    srcInfo->Height = img.height;
    srcInfo->Depth = 1;
    srcInfo->MipLevels = 1;
    srcInfo->Format = img.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    srcInfo->ResourceType = D3DRTYPE_TEXTURE;
    srcInfo->ImageFileFormat = img.format;
  }
  // A colour key needs a format with alpha even for an opaque image, or the matched texels would
  // show as black.
  if (format == D3DFMT_UNKNOWN) format = (img.hasAlpha || colorKey) ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  if (!D3D8_FormatInfo(format)) return D3DERR_INVALIDCALL;
  const UINT maxSide = MaxSide(device);
  UINT w = (width == D3DX_DEFAULT || width == 0) ? img.width : width;
  UINT h = (height == D3DX_DEFAULT || height == 0) ? img.height : height;
  // Rounded up before capping: 300 becomes 512, or 256 if that is the device's limit.
  w = std::min(PowerOfTwoAtLeast(w), maxSide);
  h = std::min(PowerOfTwoAtLeast(h), maxSide);
  UINT full = 1;
  // Counts levels down to 1 x 1, the shorter side waiting at 1: 256 x 64 gives 9.
  for (UINT a = w, b = h; a > 1 || b > 1; a = std::max(1u, a / 2), b = std::max(1u, b / 2)) ++full;
  UINT levels = (mipLevels == D3DX_DEFAULT || mipLevels == 0) ? full : std::min(mipLevels, full);
  IDirect3DTexture8* tex = nullptr;
  HRESULT hr = device->CreateTexture(w, h, levels, usage, format, pool, &tex);
  if (FAILED(hr)) return hr;
  if (!reread) {
    // Without a way to read the file again, the texture keeps its own copy of the bytes.
    auto bytes = std::make_shared<std::vector<BYTE>>(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
    // The lambda shares the bytes through a shared_ptr, so copying the std::function does not copy
    // the file. Each call hands out a fresh copy, so the fill can be repeated.
    reread = [bytes](std::vector<BYTE>* out) {
      *out = *bytes;
      return true;
    };
  }
  // Captures by value because the callback may run after this function has returned. The texture
  // comes in as an argument, so the callback holds no pointer to it.
  D3D8_SetTextureFill(tex, [reread = std::move(reread), format, colorKey](IDirect3DTexture8* t) {
    std::vector<BYTE> bytes;
    return reread(&bytes) && FillFromImage(t, bytes.data(), bytes.size(), format, colorKey);
  });
  *texture = tex;
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                            DWORD, DWORD, D3DCOLOR colorKey, D3DXIMAGE_INFO* srcInfo, void*,
                                            IDirect3DTexture8** texture) {
  // The null reread selects the private copy of the file. The filter and palette arguments have no
  // effect.
  return CreateFromImage(device, data, size, width, height, mipLevels, usage, format, pool, colorKey, srcInfo, nullptr,
                         texture);
}

HRESULT D3DX_CreateTextureFromRereadableFile(IDirect3DDevice8* device, const void* data, UINT size,
                                             std::function<bool(std::vector<BYTE>*)> reread,
                                             IDirect3DTexture8** texture) {
  // Size and format are fixed from data now, so reread should later give the same file; an image
  // of another size would be stretched to fit.
  return CreateFromImage(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
                         D3DPOOL_MANAGED, 0, nullptr, std::move(reread), texture);
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (texture) *texture = nullptr;
  if (!device || !texture) return D3DERR_INVALIDCALL;
  const UINT maxSide = MaxSide(device);
  // A side of 0 is treated as 1.
  UINT w = std::min(PowerOfTwoAtLeast(width ? width : 1), maxSide);
  UINT h = std::min(PowerOfTwoAtLeast(height ? height : 1), maxSide);
  if (format == D3DFMT_UNKNOWN) format = D3DFMT_A8R8G8B8;
  // 0 levels asks Direct3D for the full chain. No fill is registered here, so the contents are
  // left to the caller.
  return device->CreateTexture(w, h, mipLevels == D3DX_DEFAULT ? 0 : mipLevels, usage, format, pool, texture);
}
