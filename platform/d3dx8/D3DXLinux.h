// What the D3DX layer offers beyond the D3DX 8 functions.
#pragma once
#include <functional>
#include <vector>

#include "platform/d3dx8/d3dx8.h"

// As D3DXCreateTextureFromFileInMemory (every mip level, the format from the image's alpha,
// managed pool), for a file its caller can read again: the image is decoded now to check it and
// to size the texture, and decoded again from the bytes `reread` gives when the texture's texels
// are first needed, so the texture holds neither the file nor its texels until then.
HRESULT D3DX_CreateTextureFromRereadableFile(IDirect3DDevice8* device, const void* data, UINT size,
                                             std::function<bool(std::vector<BYTE>*)> reread,
                                             IDirect3DTexture8** texture);
