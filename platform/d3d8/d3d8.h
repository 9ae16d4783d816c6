// Direct3D 8 interfaces, types and constants as the game uses them, implemented over OpenGL.
// Names, argument lists and constant values follow the documented Direct3D 8 API, so code
// written against that API compiles unchanged. Only what the game needs is declared.
//
// How the device behaves (see D3D8Device.h for the workings):
// - The fixed-function pipeline as Direct3D defines it: FVF vertices (XYZ or pre-transformed
//   XYZRHW, normal, diffuse, specular, up to 8 coordinate sets), world/view/projection with
//   depth 0..1, per-vertex lighting with up to 8 lights (point, spot, directional; range and
//   three attenuation terms), global ambient, material or vertex colour sources (an absent
//   vertex colour falls back to the material), specular, fog (table or vertex, linear/exp/
//   exp2, by view depth), two texture stages with every colour and alpha operation and
//   argument modifier, alpha test, blending, Direct3D's culling winding, wrapping stencil,
//   state blocks, Direct3D's pixel centres and fill rule for pre-transformed vertices.
// - A stage with no texture bound samples opaque white.
// - Stages 2..7, texture transforms, user clip planes, point sprites, vertex blending, flat
//   shading and W-buffering are accepted and ignored; render targets other than the back
//   buffer are not available.
// - A full-screen device is lost when its window is minimised, hidden or loses the focus;
//   Reset is refused while the caller holds default-pool resources.
#pragma once
#include "platform/com/com.h"
#include "platform/d3dtypes/d3dtypes.h"
#include "platform/win32/win32.h"

// ---------------------------------------------------------------------------------------
// Basic types
typedef DWORD D3DCOLOR;

// Each channel is cut to 8 bits before it is shifted, so a value that is too large cannot spill
// into its neighbour: 0x1FF counts as 0xFF. D3DCOLOR_ARGB(0x80, 0x11, 0x22, 0x33) is 0x80112233.
#define D3DCOLOR_ARGB(a, r, g, b) \
  ((D3DCOLOR)((((a)&0xff) << 24) | (((r)&0xff) << 16) | (((g)&0xff) << 8) | ((b)&0xff)))
// Alpha comes last in the arguments but still lands in the top byte.
#define D3DCOLOR_RGBA(r, g, b, a) D3DCOLOR_ARGB(a, r, g, b)
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)
// Scales by 255 and drops the fraction, so 0.5 becomes 127. Nothing clamps: 2.0 becomes 510 =
// 0x1FE, which the mask turns into 0xFE, and a negative float has no defined conversion to DWORD.
// Keep the arguments within 0..1.
#define D3DCOLOR_COLORVALUE(r, g, b, a) \
  D3DCOLOR_RGBA((DWORD)((r)*255.f), (DWORD)((g)*255.f), (DWORD)((b)*255.f), (DWORD)((a)*255.f))

#ifndef MAKEFOURCC
// The first character becomes the lowest byte: 'A', 'B', 'C', 'D' give 0x44434241. The cast to
// BYTE comes first so that a negative char does not spread its sign over the higher bytes.
#define MAKEFOURCC(a, b, c, d) \
  ((DWORD)(BYTE)(a) | ((DWORD)(BYTE)(b) << 8) | ((DWORD)(BYTE)(c) << 16) | ((DWORD)(BYTE)(d) << 24))
#endif

// Red comes first here, while a packed D3DCOLOR has alpha in its top byte; convert by channel, not
// by copying.
struct D3DCOLORVALUE {
  float r, g, b, a;
};

// The same order as RECT's left, top, right and bottom, but a type of its own, so the two do not
// convert into each other.
struct D3DRECT {
  LONG x1, y1, x2, y2;
};

// Two names for the same 16 floats: m[r][c] is _(r+1)(c+1), so m[3][0] is _41. Direct3D multiplies
// row vectors from the left, which puts a translation into _41, _42 and _43. The nameless struct
// inside the union is a compiler extension.
struct D3DMATRIX {
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};

// Y counts down from the top, while GL's viewport counts up from the bottom: in a 480-row target,
// Y 100 with Height 200 starts at GL row 480 - 100 - 200 = 180.
struct D3DVIEWPORT8 {
  DWORD X, Y, Width, Height;
  float MinZ, MaxZ;
};

// Ambient is second here but third among the colours of D3DLIGHT8, so a brace list written for one
// must not be reused for the other.
struct D3DMATERIAL8 {
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Ambient;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Emissive;
  float Power;
};

// No light type is 0, so a zero-filled D3DLIGHT8 is not valid until its Type is set.
enum D3DLIGHTTYPE {
  D3DLIGHT_POINT = 1,
  D3DLIGHT_SPOT = 2,
  D3DLIGHT_DIRECTIONAL = 3,
  // Forces the enum to be wide enough for 32 bits, so that it keeps its size inside structures and
  // survives casts to and from DWORD. The same entry ends the other enums for the same reason.
  D3DLIGHT_FORCE_DWORD = 0x7fffffff
};

// Which fields count depends on Type: a directional light has no use for Position, Range or
// attenuation, a point light none for Direction or the cone fields.
struct D3DLIGHT8 {
  D3DLIGHTTYPE Type;
  D3DCOLORVALUE Diffuse;
  D3DCOLORVALUE Specular;
  D3DCOLORVALUE Ambient;
  D3DVECTOR Position;
  D3DVECTOR Direction;
  float Range;
  float Falloff;
  // The three terms divide the light by A0 + A1 * d + A2 * d * d at distance d. With 1, 0 and 0.25
  // a vertex at distance 2 gets 1 / (1 + 1) = half the light. All three at zero would divide by
  // zero.
  float Attenuation0;
  float Attenuation1;
  float Attenuation2;
  // Theta is the full angle of the bright inner cone and Phi that of the outer one, both in
  // radians, so Theta must not exceed Phi.
  float Theta;
  float Phi;
};

struct D3DCLIPSTATUS8 {
  DWORD ClipUnion;
  DWORD ClipIntersection;
};

struct D3DRASTER_STATUS {
  BOOL InVBlank;
  UINT ScanLine;
};

// Entries use the whole WORD range. A ramp that changes nothing holds i * 257, which takes entry
// 255 to 65535.
struct D3DGAMMARAMP {
  WORD red[256];
  WORD green[256];
  WORD blue[256];
};

// ---------------------------------------------------------------------------------------
// Result codes
#define _FACD3D 0x876
// The top bit marks a failure, 0x876 is the facility and the code fills the low 16 bits; it is
// joined by OR, so it must not be larger than that. D3DERR_INVALIDCALL: 2156 = 0x86C gives
// 0x8876086C.
#define MAKE_D3DHRESULT(code) ((HRESULT)(0x88760000u | (DWORD)(code)))
#define D3D_OK S_OK
#define D3DERR_WRONGTEXTUREFORMAT MAKE_D3DHRESULT(2072)
#define D3DERR_UNSUPPORTEDCOLOROPERATION MAKE_D3DHRESULT(2073)
#define D3DERR_UNSUPPORTEDCOLORARG MAKE_D3DHRESULT(2074)
#define D3DERR_UNSUPPORTEDALPHAOPERATION MAKE_D3DHRESULT(2075)
#define D3DERR_UNSUPPORTEDALPHAARG MAKE_D3DHRESULT(2076)
#define D3DERR_TOOMANYOPERATIONS MAKE_D3DHRESULT(2077)
#define D3DERR_CONFLICTINGTEXTUREFILTER MAKE_D3DHRESULT(2078)
#define D3DERR_UNSUPPORTEDFACTORVALUE MAKE_D3DHRESULT(2079)
#define D3DERR_CONFLICTINGRENDERSTATE MAKE_D3DHRESULT(2081)
#define D3DERR_UNSUPPORTEDTEXTUREFILTER MAKE_D3DHRESULT(2082)
#define D3DERR_CONFLICTINGTEXTUREPALETTE MAKE_D3DHRESULT(2086)
#define D3DERR_DRIVERINTERNALERROR MAKE_D3DHRESULT(2087)
#define D3DERR_NOTFOUND MAKE_D3DHRESULT(2150)
#define D3DERR_MOREDATA MAKE_D3DHRESULT(2151)
// While the device is lost the caller can just wait and ask again; D3DERR_DEVICENOTRESET is the
// sign that Reset may now be tried.
#define D3DERR_DEVICELOST MAKE_D3DHRESULT(2152)
#define D3DERR_DEVICENOTRESET MAKE_D3DHRESULT(2153)
#define D3DERR_NOTAVAILABLE MAKE_D3DHRESULT(2154)
// The number is outside the 2072 to 2157 range of the others: 380 = 0x17C gives 0x8876017C.
#define D3DERR_OUTOFVIDEOMEMORY MAKE_D3DHRESULT(380)
#define D3DERR_INVALIDDEVICE MAKE_D3DHRESULT(2155)
#define D3DERR_INVALIDCALL MAKE_D3DHRESULT(2156)
#define D3DERR_DRIVERINVALIDCALL MAKE_D3DHRESULT(2157)

#define D3D_SDK_VERSION 220
#define D3DADAPTER_DEFAULT 0

// ---------------------------------------------------------------------------------------
// Formats, pools, usages, resource types
enum D3DFORMAT {
  // Zero, so a cleared structure names this format. Direct3D8::CheckDeviceType accepts it for the
  // back buffer.
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  // Names list the channels from the high bits down. In little-endian memory an A8R8G8B8 pixel is
  // therefore the bytes B, G, R, A, the order that GL calls BGRA.
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_R3G3B2 = 27,
  D3DFMT_A8 = 28,
  D3DFMT_A8R3G3B2 = 29,
  D3DFMT_X4R4G4B4 = 30,
  D3DFMT_A8P8 = 40,
  D3DFMT_P8 = 41,
  D3DFMT_L8 = 50,
  D3DFMT_A8L8 = 51,
  D3DFMT_A4L4 = 52,
  D3DFMT_D16_LOCKABLE = 70,
  D3DFMT_D32 = 71,
  D3DFMT_D15S1 = 73,
  // 24 bits of depth and 8 of stencil in one 32-bit value. Direct3D8::CheckDeviceFormat offers
  // this and D3DFMT_D16, and D16 has no stencil bits.
  D3DFMT_D24S8 = 75,
  D3DFMT_D24X8 = 77,
  D3DFMT_D24X4S4 = 79,
  D3DFMT_D16 = 80,
  // Not a pixel format: D3D8VertexBuffer::GetDesc reports it as the Format of its bytes.
  D3DFMT_VERTEXDATA = 100,
  // Reaches vertex 65535 at most, counted from the base vertex; larger indices need
  // D3DFMT_INDEX32.
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
  D3DFMT_FORCE_DWORD = 0x7fffffff
};

enum D3DPOOL {
  // Zero, so a cleared value means this pool. D3D8VertexBuffer binds buffers of this pool with
  // GL_DYNAMIC_DRAW whatever their usage.
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
  D3DPOOL_FORCE_DWORD = 0x7fffffff
};

// Usages are bits to be joined with OR. Direct3D8::CheckDeviceFormat refuses this one for textures
// and surfaces, whatever the format.
#define D3DUSAGE_RENDERTARGET 0x00000001L
#define D3DUSAGE_DEPTHSTENCIL 0x00000002L
#define D3DUSAGE_WRITEONLY 0x00000008L
#define D3DUSAGE_SOFTWAREPROCESSING 0x00000010L
#define D3DUSAGE_DONOTCLIP 0x00000020L
#define D3DUSAGE_POINTS 0x00000040L
#define D3DUSAGE_RTPATCHES 0x00000080L
#define D3DUSAGE_NPATCHES 0x00000100L
#define D3DUSAGE_DYNAMIC 0x00000200L

enum D3DRESOURCETYPE {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_VOLUME = 2,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VOLUMETEXTURE = 4,
  D3DRTYPE_CUBETEXTURE = 5,
  D3DRTYPE_VERTEXBUFFER = 6,
  D3DRTYPE_INDEXBUFFER = 7,
  D3DRTYPE_FORCE_DWORD = 0x7fffffff
};

enum D3DMULTISAMPLE_TYPE {
  D3DMULTISAMPLE_NONE = 0,
  D3DMULTISAMPLE_FORCE_DWORD = 0x7fffffff
};

enum D3DDEVTYPE {
  D3DDEVTYPE_HAL = 1,
  D3DDEVTYPE_REF = 2,
  D3DDEVTYPE_SW = 3,
  D3DDEVTYPE_FORCE_DWORD = 0x7fffffff
};

// No effect is 0, so zeroing D3DPRESENT_PARAMETERS is not enough: SwapEffect must be set.
enum D3DSWAPEFFECT {
  // The back buffer's contents are undefined after Present, so the next frame has to draw or clear
  // all of it.
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
  D3DSWAPEFFECT_COPY_VSYNC = 4,
  D3DSWAPEFFECT_FORCE_DWORD = 0x7fffffff
};

enum D3DBACKBUFFER_TYPE {
  D3DBACKBUFFER_TYPE_MONO = 0,
  D3DBACKBUFFER_TYPE_FORCE_DWORD = 0x7fffffff
};

#define D3DLOCK_READONLY 0x00000010L
// The old contents may be gone after such a lock, so all that is still needed must be written
// again. The usual streaming pattern appends with D3DLOCK_NOOVERWRITE, which promises to leave
// alone the data that earlier draws use, and starts again at offset 0 with this flag when the
// buffer is full.
#define D3DLOCK_DISCARD 0x00002000L
#define D3DLOCK_NOOVERWRITE 0x00001000L
#define D3DLOCK_NOSYSLOCK 0x00000800L
#define D3DLOCK_NO_DIRTY_UPDATE 0x00008000L

#define D3DCLEAR_TARGET 0x00000001L
#define D3DCLEAR_ZBUFFER 0x00000002L
// Makes sense just with a depth format that has stencil bits, such as D3DFMT_D24S8.
#define D3DCLEAR_STENCIL 0x00000004L

// Direct3D8::CreateDevice takes these flags but does not pass them on, so they do not change the
// device it makes.
#define D3DCREATE_FPU_PRESERVE 0x00000002L
#define D3DCREATE_MULTITHREADED 0x00000004L
#define D3DCREATE_PUREDEVICE 0x00000010L
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020L
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040L
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080L

#define D3DPRESENT_INTERVAL_DEFAULT 0x00000000L
#define D3DPRESENT_INTERVAL_ONE 0x00000001L
// The top bit alone: keep it in an unsigned type, since it turns negative in a 32-bit int.
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000L
#define D3DPRESENT_RATE_DEFAULT 0x00000000

#define D3DSGR_NO_CALIBRATION 0x00000000L

struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  UINT Width;
  UINT Height;
};

// D3D8VertexBuffer::GetDesc sets all the fields. Size is in bytes, so a count needs the stride:
// 3200 bytes of 32-byte vertices are 100 vertices.
struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  DWORD FVF;
};

// Format gives the index width and Size is in bytes: 600 bytes of D3DFMT_INDEX16 are 300 indices,
// or 100 triangles of a list.
struct D3DINDEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
};

struct D3DLOCKED_RECT {
  // Bytes from one row to the next, which may be more than the width needs, so step rows by it.
  // With a pitch of 1024 and 4-byte pixels, pixel (3, 2) of the locked rectangle is at 2 * 1024 +
  // 3 * 4 = 2060 bytes from pBits.
  INT Pitch;
  void* pBits;
};

// Direct3D8.cpp fills this by brace lists in field order; moving a field would mix up size and
// rate there.
struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  D3DSWAPEFFECT SwapEffect;
  // Takes precedence over the focus window given to CreateDevice, and is filled with that window
  // when null.
  HWND hDeviceWindow;
  BOOL Windowed;
  // AutoDepthStencilFormat counts just when this is TRUE.
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT FullScreen_PresentationInterval;
};

struct D3DDEVICE_CREATION_PARAMETERS {
  UINT AdapterOrdinal;
  D3DDEVTYPE DeviceType;
  HWND hFocusWindow;
  DWORD BehaviorFlags;
};

// Counts the closing zero, so a string holds up to 511 characters.
#define MAX_DEVICE_IDENTIFIER_STRING 512
struct D3DADAPTER_IDENTIFIER8 {
  char Driver[MAX_DEVICE_IDENTIFIER_STRING];
  char Description[MAX_DEVICE_IDENTIFIER_STRING];
  // Direct3D8::GetAdapterIdentifier fills in the two strings and leaves the four numbers at zero,
  // so they cannot be used to recognise a card.
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
};

// Capabilities: the fields of the documented structure, filled with what the emulation does.
struct D3DCAPS8 {
  // Direct3D8::GetDeviceCaps sets this field, the largest texture width and height, the two
  // texture stage counts and MaxActiveLights; it leaves the others zero.
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps;
  DWORD Caps2;
  DWORD Caps3;
  DWORD PresentationIntervals;
  DWORD CursorCaps;
  DWORD DevCaps;
  DWORD PrimitiveMiscCaps;
  DWORD RasterCaps;
  DWORD ZCmpCaps;
  DWORD SrcBlendCaps;
  DWORD DestBlendCaps;
  DWORD AlphaCmpCaps;
  DWORD ShadeCaps;
  DWORD TextureCaps;
  DWORD TextureFilterCaps;
  DWORD CubeTextureFilterCaps;
  DWORD VolumeTextureFilterCaps;
  DWORD TextureAddressCaps;
  DWORD VolumeTextureAddressCaps;
  DWORD LineCaps;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxVolumeExtent;
  DWORD MaxTextureRepeat;
  DWORD MaxTextureAspectRatio;
  DWORD MaxAnisotropy;
  float MaxVertexW;
  float GuardBandLeft;
  float GuardBandTop;
  float GuardBandRight;
  float GuardBandBottom;
  float ExtentsAdjust;
  DWORD StencilCaps;
  DWORD FVFCaps;
  DWORD TextureOpCaps;
  // Set from D3D8_ACTIVE_TEXTURE_STAGES, so it says 2, not the 8 of D3D8_MAX_TEXTURE_STAGES.
  DWORD MaxTextureBlendStages;
  DWORD MaxSimultaneousTextures;
  DWORD VertexProcessingCaps;
  DWORD MaxActiveLights;
  DWORD MaxUserClipPlanes;
  DWORD MaxVertexBlendMatrices;
  DWORD MaxVertexBlendMatrixIndex;
  float MaxPointSize;
  DWORD MaxPrimitiveCount;
  DWORD MaxVertexIndex;
  DWORD MaxStreams;
  DWORD MaxStreamStride;
  DWORD VertexShaderVersion;
  DWORD MaxVertexShaderConst;
  DWORD PixelShaderVersion;
  float MaxPixelShaderValue;
};

// ---------------------------------------------------------------------------------------
// Flexible vertex format bits
#define D3DFVF_RESERVED0 0x001
// The position kind is a number in these bits, not a set of flags, so mask first and then compare.
// D3DFVF_XYZB1 (0x006) contains the bits of both D3DFVF_XYZ (0x002) and D3DFVF_XYZRHW (0x004), and
// testing a single bit would mistake it for either.
#define D3DFVF_POSITION_MASK 0x00E
#define D3DFVF_XYZ 0x002
// Four floats, 16 bytes: screen x and y, depth, and 1/w. Such vertices skip the transforms and the
// lighting.
#define D3DFVF_XYZRHW 0x004
// Blend weights follow the position, one more float for each step: XYZ takes 12 bytes, XYZB1 16
// and XYZB3 24.
#define D3DFVF_XYZB1 0x006
#define D3DFVF_XYZB2 0x008
#define D3DFVF_XYZB3 0x00a
#define D3DFVF_XYZB4 0x00c
#define D3DFVF_XYZB5 0x00e
// The parts lie in the vertex in a fixed order: position, normal, point size, diffuse, specular,
// coordinate sets. XYZ, NORMAL, DIFFUSE and TEX1 make 0x152 and, with two floats in the set, 12 +
// 12 + 4 + 8 = 36 bytes.
#define D3DFVF_NORMAL 0x010
#define D3DFVF_PSIZE 0x020
#define D3DFVF_DIFFUSE 0x040
#define D3DFVF_SPECULAR 0x080
// Holds a count, not one bit per set: (fvf & 0xf00) >> 8 gives 2 for D3DFVF_TEX2. Joining TEX1 and
// TEX2 by OR gives 0x300, which means three sets.
#define D3DFVF_TEXCOUNT_MASK 0xf00
#define D3DFVF_TEXCOUNT_SHIFT 8
#define D3DFVF_TEX0 0x000
#define D3DFVF_TEX1 0x100
#define D3DFVF_TEX2 0x200
#define D3DFVF_TEX3 0x300
#define D3DFVF_TEX4 0x400
#define D3DFVF_TEX5 0x500
#define D3DFVF_TEX6 0x600
#define D3DFVF_TEX7 0x700
#define D3DFVF_TEX8 0x800
#define D3DFVF_LASTBETA_UBYTE4 0x1000
#define D3DFVF_RESERVED2 0xE000
// The codes do not follow the number of floats: two floats have code 0, so a set without a size
// given has two.
#define D3DFVF_TEXTUREFORMAT1 3
#define D3DFVF_TEXTUREFORMAT2 0
#define D3DFVF_TEXTUREFORMAT3 1
#define D3DFVF_TEXTUREFORMAT4 2
// Each set has two bits from bit 16 up, set i at bit 16 + 2 * i. D3DFVF_TEXCOORDSIZE3(1) is 1 <<
// 18 = 0x40000.
#define D3DFVF_TEXCOORDSIZE1(i) (D3DFVF_TEXTUREFORMAT1 << ((i)*2 + 16))
// Zero for any i, so it changes nothing in the code; it is there to spell out the default.
#define D3DFVF_TEXCOORDSIZE2(i) (D3DFVF_TEXTUREFORMAT2)
#define D3DFVF_TEXCOORDSIZE3(i) (D3DFVF_TEXTUREFORMAT3 << ((i)*2 + 16))
#define D3DFVF_TEXCOORDSIZE4(i) (D3DFVF_TEXTUREFORMAT4 << ((i)*2 + 16))

// ---------------------------------------------------------------------------------------
// Primitives and transforms
enum D3DPRIMITIVETYPE {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  // Draw calls count primitives, not vertices: n lines of a strip need n + 1 vertices, n lines of
  // a list 2 * n.
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  // n triangles need n + 2 vertices: ten take 12 here and 30 as a list. The winding turns round
  // with every second triangle, and culling has to allow for that.
  D3DPT_TRIANGLESTRIP = 5,
  // All the triangles share the first vertex, so n of them again need n + 2 vertices.
  D3DPT_TRIANGLEFAN = 6,
  D3DPT_FORCE_DWORD = 0x7fffffff
};

enum D3DTRANSFORMSTATETYPE {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  // The transform of stage n is D3DTS_TEXTURE0 + n, from 16 to 23.
  D3DTS_TEXTURE0 = 16,
  D3DTS_TEXTURE1 = 17,
  D3DTS_TEXTURE2 = 18,
  D3DTS_TEXTURE3 = 19,
  D3DTS_TEXTURE4 = 20,
  D3DTS_TEXTURE5 = 21,
  D3DTS_TEXTURE6 = 22,
  D3DTS_TEXTURE7 = 23,
  D3DTS_FORCE_DWORD = 0x7fffffff
};
// World matrices start at 256, so D3DTS_WORLD is 256 and D3DTS_WORLD3 is 259. A table indexed by
// the bare number would need room far beyond the view, projection and texture entries.
#define D3DTS_WORLDMATRIX(index) (D3DTRANSFORMSTATETYPE)((index) + 256)
#define D3DTS_WORLD D3DTS_WORLDMATRIX(0)
#define D3DTS_WORLD1 D3DTS_WORLDMATRIX(1)
#define D3DTS_WORLD2 D3DTS_WORLDMATRIX(2)
#define D3DTS_WORLD3 D3DTS_WORLDMATRIX(3)

// ---------------------------------------------------------------------------------------
// Render states
enum D3DRENDERSTATETYPE {
  // Takes a D3DZBUFFERTYPE. The state numbers have gaps (10 is followed by 14), so a table of
  // D3D8_RENDERSTATE_COUNT entries has slots that belong to no state.
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_LINEPATTERN = 10,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_LASTPIXEL = 16,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  // A whole number from 0 to 255, whereas GL compares alpha as 0..1: 128 stands for 128 / 255,
  // about 0.502.
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_ZVISIBLE = 30,
  D3DRS_FOGCOLOR = 34,
  D3DRS_FOGTABLEMODE = 35,
  // States that are floats travel as their bits in the DWORD: 1.0f is passed as 0x3F800000.
  // Converting the value instead would pass 1, which reads back as a number next to zero. FOGEND
  // and FOGDENSITY work the same way.
  D3DRS_FOGSTART = 36,
  D3DRS_FOGEND = 37,
  D3DRS_FOGDENSITY = 38,
  D3DRS_EDGEANTIALIAS = 40,
  D3DRS_ZBIAS = 47,
  D3DRS_RANGEFOGENABLE = 48,
  D3DRS_STENCILENABLE = 52,
  D3DRS_STENCILFAIL = 53,
  D3DRS_STENCILZFAIL = 54,
  D3DRS_STENCILPASS = 55,
  D3DRS_STENCILFUNC = 56,
  D3DRS_STENCILREF = 57,
  // Applied to both the reference and the stored value before they are compared: with mask 0x0F a
  // reference of 0x13 compares as 3. Which bits may change is up to STENCILWRITEMASK.
  D3DRS_STENCILMASK = 58,
  D3DRS_STENCILWRITEMASK = 59,
  // The constant colour that stages read through D3DTA_TFACTOR, with D3DTOP_BLENDFACTORALPHA using
  // its alpha.
  D3DRS_TEXTUREFACTOR = 60,
  // Not the addressing mode D3DTADDRESS_WRAP: these states choose the shorter way round when
  // coordinates are interpolated across a triangle.
  D3DRS_WRAP0 = 128,
  D3DRS_WRAP1 = 129,
  D3DRS_WRAP2 = 130,
  D3DRS_WRAP3 = 131,
  D3DRS_WRAP4 = 132,
  D3DRS_WRAP5 = 133,
  D3DRS_WRAP6 = 134,
  D3DRS_WRAP7 = 135,
  D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_FOGVERTEXMODE = 140,
  D3DRS_COLORVERTEX = 141,
  D3DRS_LOCALVIEWER = 142,
  D3DRS_NORMALIZENORMALS = 143,
  // This and the next three states take a D3DMATERIALCOLORSOURCE, and matter just while lighting
  // and COLORVERTEX are on.
  D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_SPECULARMATERIALSOURCE = 146,
  D3DRS_AMBIENTMATERIALSOURCE = 147,
  D3DRS_EMISSIVEMATERIALSOURCE = 148,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_CLIPPLANEENABLE = 152,
  D3DRS_SOFTWAREVERTEXPROCESSING = 153,
  D3DRS_POINTSIZE = 154,
  D3DRS_POINTSIZE_MIN = 155,
  D3DRS_POINTSPRITEENABLE = 156,
  D3DRS_POINTSCALEENABLE = 157,
  D3DRS_POINTSCALE_A = 158,
  D3DRS_POINTSCALE_B = 159,
  D3DRS_POINTSCALE_C = 160,
  D3DRS_MULTISAMPLEANTIALIAS = 161,
  D3DRS_MULTISAMPLEMASK = 162,
  D3DRS_PATCHEDGESTYLE = 163,
  D3DRS_PATCHSEGMENTS = 164,
  D3DRS_DEBUGMONITORTOKEN = 165,
  D3DRS_POINTSIZE_MAX = 166,
  D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
  D3DRS_COLORWRITEENABLE = 168,
  D3DRS_TWEENFACTOR = 170,
  D3DRS_BLENDOP = 171,
  D3DRS_POSITIONORDER = 172,
  D3DRS_NORMALORDER = 173,
  D3DRS_FORCE_DWORD = 0x7fffffff
};
// One past the highest render-state number (sizes the device's state table).
#define D3D8_RENDERSTATE_COUNT 174

// The first two values equal FALSE and TRUE, so code that passes a BOOL for D3DRS_ZENABLE works.
enum D3DZBUFFERTYPE { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2, D3DZB_FORCE_DWORD = 0x7fffffff };
enum D3DFILLMODE { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3, D3DFILL_FORCE_DWORD = 0x7fffffff };
enum D3DSHADEMODE { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3, D3DSHADE_FORCE_DWORD = 0x7fffffff };
// Names the winding that is thrown away, not the one that is kept: D3DCULL_CCW, Direct3D's
// default, leaves the clockwise faces.
enum D3DCULL { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3, D3DCULL_FORCE_DWORD = 0x7fffffff };

enum D3DBLEND {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  // Paired with INVSRCALPHA this is ordinary transparency: alpha 0.25 with source 1.0 over 0.2
  // gives 0.25 * 1.0 + 0.75 * 0.2 = 0.4.
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  // A target without alpha bits, such as X8R8G8B8, has to count as alpha 1 here.
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
  // Given as the source factor it sets both: source alpha for the source and its inverse for the
  // destination, whose own state is then passed over.
  D3DBLEND_BOTHSRCALPHA = 12,
  D3DBLEND_BOTHINVSRCALPHA = 13,
  D3DBLEND_FORCE_DWORD = 0x7fffffff
};

enum D3DBLENDOP {
  D3DBLENDOP_ADD = 1,
  // Source minus destination; D3DBLENDOP_REVSUBTRACT is destination minus source. Results below
  // zero are clamped, so the two are not mirror images.
  D3DBLENDOP_SUBTRACT = 2,
  D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4,
  D3DBLENDOP_MAX = 5,
  D3DBLENDOP_FORCE_DWORD = 0x7fffffff
};

// The new value stands on the left: LESS passes when the new depth is below the stored one. The
// order is the same as GL's, so GL's constant is the value plus 0x1FF: D3DCMP_LESS = 2 gives
// 0x201, GL_LESS.
enum D3DCMPFUNC {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
  D3DCMP_FORCE_DWORD = 0x7fffffff
};

enum D3DSTENCILOP {
  D3DSTENCILOP_KEEP = 1,
  D3DSTENCILOP_ZERO = 2,
  D3DSTENCILOP_REPLACE = 3,
  // Stops at the largest value: an 8-bit stencil stays at 255, where D3DSTENCILOP_INCR goes on to
  // 0.
  D3DSTENCILOP_INCRSAT = 4,
  D3DSTENCILOP_DECRSAT = 5,
  D3DSTENCILOP_INVERT = 6,
  D3DSTENCILOP_INCR = 7,  // wraps
  D3DSTENCILOP_DECR = 8,  // wraps
  D3DSTENCILOP_FORCE_DWORD = 0x7fffffff
};

enum D3DFOGMODE {
  D3DFOG_NONE = 0,
  // Both exponential modes use the product of distance and density: at 1 each leaves e^-1, about
  // 0.37, of the colour; beyond that EXP2, which squares the product, falls faster.
  D3DFOG_EXP = 1,
  D3DFOG_EXP2 = 2,
  // The share of the colour left is (end - d) / (end - start): from 10 to 50, a point at 20 keeps
  // 30 / 40 = 0.75. Start and end must differ.
  D3DFOG_LINEAR = 3,
  D3DFOG_FORCE_DWORD = 0x7fffffff
};

enum D3DMATERIALCOLORSOURCE {
  D3DMCS_MATERIAL = 0,
  // COLOR1 is the vertex's diffuse colour and COLOR2 its specular one.
  D3DMCS_COLOR1 = 1,
  D3DMCS_COLOR2 = 2,
  D3DMCS_FORCE_DWORD = 0x7fffffff
};

enum D3DVERTEXBLENDFLAGS {
  D3DVBF_DISABLE = 0,
  D3DVBF_1WEIGHTS = 1,
  // n weights blend n + 1 matrices, as the last weight is what remains to 1: 0.5 and 0.3 leave 0.2
  // for the third.
  D3DVBF_2WEIGHTS = 2,
  D3DVBF_3WEIGHTS = 3,
  D3DVBF_TWEENING = 255,
  D3DVBF_0WEIGHTS = 256,
  D3DVBF_FORCE_DWORD = 0x7fffffff
};

// One bit per channel, 0xF for all four. A mask of 0 still lets a draw change depth and stencil.
#define D3DCOLORWRITEENABLE_RED (1L << 0)
#define D3DCOLORWRITEENABLE_GREEN (1L << 1)
#define D3DCOLORWRITEENABLE_BLUE (1L << 2)
#define D3DCOLORWRITEENABLE_ALPHA (1L << 3)

#define D3DCLIPPLANE0 (1 << 0)
#define D3DCLIPPLANE1 (1 << 1)

// ---------------------------------------------------------------------------------------
// Texture stage states
enum D3DTEXTURESTAGESTATETYPE {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_BUMPENVMAT00 = 7,
  D3DTSS_BUMPENVMAT01 = 8,
  D3DTSS_BUMPENVMAT10 = 9,
  D3DTSS_BUMPENVMAT11 = 10,
  // The low 16 bits choose the coordinate set and the high ones a D3DTSS_TCI source, so mask
  // before using it as an index: 0x00020001 is camera-space position with set number 1.
  D3DTSS_TEXCOORDINDEX = 11,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_BORDERCOLOR = 15,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  // Another float passed as its bits.
  D3DTSS_MIPMAPLODBIAS = 19,
  // The largest level that may be used, counted from the top: 0 allows all of them, 1 leaves the
  // top level out.
  D3DTSS_MAXMIPLEVEL = 20,
  D3DTSS_MAXANISOTROPY = 21,
  D3DTSS_BUMPENVLSCALE = 22,
  D3DTSS_BUMPENVLOFFSET = 23,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
  D3DTSS_ADDRESSW = 25,
  // The third argument, read by D3DTOP_MULTIPLYADD and D3DTOP_LERP.
  D3DTSS_COLORARG0 = 26,
  D3DTSS_ALPHAARG0 = 27,
  D3DTSS_RESULTARG = 28,
  D3DTSS_FORCE_DWORD = 0x7fffffff
};
// One past the highest texture-stage-state number, and the number of stages the device keeps.
#define D3D8_TSS_COUNT 29
#define D3D8_MAX_TEXTURE_STAGES 8
// Texture stages the emulation draws with (the game uses two).
#define D3D8_ACTIVE_TEXTURE_STAGES 2
// Lights the emulation shades with at once.
#define D3D8_MAX_ACTIVE_LIGHTS 8

#define D3DTSS_TCI_PASSTHRU 0x00000000
#define D3DTSS_TCI_CAMERASPACENORMAL 0x00010000
#define D3DTSS_TCI_CAMERASPACEPOSITION 0x00020000
#define D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR 0x00030000

enum D3DTEXTUREOP {
  // As a stage's colour operation this ends the chain: later stages do not run, whatever they are
  // set to.
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  // The product is doubled and then clamped to 1: 0.5 and 0.8 give 0.8, while 0.9 and 0.9 give
  // 1.62, cut to 1.
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  // Adds and takes off 0.5, so an argument of 0.5 changes nothing: 0.7 and 0.6 give 0.8.
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_ADDSIGNED2X = 9,
  D3DTOP_SUBTRACT = 10,
  // a + b - a * b, which cannot pass 1 for arguments within 0..1: 0.5 and 0.5 give 0.75.
  D3DTOP_ADDSMOOTH = 11,
  // The blend operations compute arg1 * alpha + arg2 * (1 - alpha) and differ in where alpha comes
  // from. BLENDTEXTUREALPHAPM leaves out the first multiplication, for textures whose colour
  // already contains it.
  D3DTOP_BLENDDIFFUSEALPHA = 12,
  D3DTOP_BLENDTEXTUREALPHA = 13,
  D3DTOP_BLENDFACTORALPHA = 14,
  D3DTOP_BLENDTEXTUREALPHAPM = 15,
  D3DTOP_BLENDCURRENTALPHA = 16,
  D3DTOP_PREMODULATE = 17,
  D3DTOP_MODULATEALPHA_ADDCOLOR = 18,
  D3DTOP_MODULATECOLOR_ADDALPHA = 19,
  D3DTOP_MODULATEINVALPHA_ADDCOLOR = 20,
  D3DTOP_MODULATEINVCOLOR_ADDALPHA = 21,
  D3DTOP_BUMPENVMAP = 22,
  D3DTOP_BUMPENVMAPLUMINANCE = 23,
  // Takes 0.5 off each channel, sums the three products and multiplies by 4, so colours act as
  // signed vectors: (0.5, 0.5, 1) with itself gives 0.5 * 0.5 * 4 = 1, copied to all channels.
  D3DTOP_DOTPRODUCT3 = 24,
  D3DTOP_MULTIPLYADD = 25,
  // arg0 is the weight of arg1: 0.25 between 1.0 and 0.2 gives 0.25 + 0.75 * 0.2 = 0.4.
  D3DTOP_LERP = 26,
  D3DTOP_FORCE_DWORD = 0x7fffffff
};

// Sources are numbers in the low four bits with the modifiers above them, so mask before
// comparing: an inverted texture is 0x12, and 0x12 & 0xf = 2. D3DTA_DIFFUSE is 0 and cannot be
// found by a bit test.
#define D3DTA_SELECTMASK 0x0000000f
#define D3DTA_DIFFUSE 0x00000000
// The result of the stage before; in stage 0, which has none, it is the diffuse colour.
#define D3DTA_CURRENT 0x00000001
#define D3DTA_TEXTURE 0x00000002
#define D3DTA_TFACTOR 0x00000003
#define D3DTA_SPECULAR 0x00000004
#define D3DTA_TEMP 0x00000005
#define D3DTA_COMPLEMENT 0x00000010
// Uses the alpha for red, green and blue too. Together with COMPLEMENT a texture argument is 0x32,
// and a texture alpha of 0.25 is read as 0.75.
#define D3DTA_ALPHAREPLICATE 0x00000020

enum D3DTEXTUREFILTERTYPE {
  // For D3DTSS_MIPFILTER this means that no level but the largest allowed one is sampled.
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
  D3DTEXF_ANISOTROPIC = 3,
  D3DTEXF_FLATCUBIC = 4,
  D3DTEXF_GAUSSIANCUBIC = 5,
  D3DTEXF_FORCE_DWORD = 0x7fffffff
};

enum D3DTEXTUREADDRESS {
  // At coordinate 1.25 WRAP samples 0.25 and MIRROR 0.75, CLAMP repeats the edge and BORDER gives
  // the stage's border colour.
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
  D3DTADDRESS_MIRRORONCE = 5,
  D3DTADDRESS_FORCE_DWORD = 0x7fffffff
};

enum D3DTEXTURETRANSFORMFLAGS {
  D3DTTFF_DISABLE = 0,
  D3DTTFF_COUNT1 = 1,
  D3DTTFF_COUNT2 = 2,
  D3DTTFF_COUNT3 = 3,
  D3DTTFF_COUNT4 = 4,
  // A flag on top of a count, and the counts are numbers: COUNT3 with PROJECTED is 259, and the
  // last of the three coordinates then divides the others.
  D3DTTFF_PROJECTED = 256,
  D3DTTFF_FORCE_DWORD = 0x7fffffff
};

// ---------------------------------------------------------------------------------------
// State blocks
enum D3DSTATEBLOCKTYPE {
  D3DSBT_ALL = 1,
  D3DSBT_PIXELSTATE = 2,
  D3DSBT_VERTEXSTATE = 3,
  D3DSBT_FORCE_DWORD = 0x7fffffff
};

// ---------------------------------------------------------------------------------------
// Interface identifiers (for QueryInterface)
extern const IID IID_IDirect3D8;
extern const IID IID_IDirect3DDevice8;
extern const IID IID_IDirect3DResource8;
extern const IID IID_IDirect3DBaseTexture8;
extern const IID IID_IDirect3DTexture8;
extern const IID IID_IDirect3DSurface8;
extern const IID IID_IDirect3DVertexBuffer8;
extern const IID IID_IDirect3DIndexBuffer8;

struct IDirect3D8;
struct IDirect3DDevice8;

// ---------------------------------------------------------------------------------------
// Resources
struct IDirect3DResource8 : IUnknown {
  // By the COM rule, an interface handed out through a pointer argument carries a reference that
  // the caller must Release.
  virtual HRESULT GetDevice(IDirect3DDevice8** ppDevice) = 0;
  virtual HRESULT SetPrivateData(REFGUID refguid, const void* pData, DWORD SizeOfData, DWORD Flags) = 0;
  // pSizeOfData works both ways: the buffer's size going in, the data's size coming out. A buffer
  // that is too small gives D3DERR_MOREDATA.
  virtual HRESULT GetPrivateData(REFGUID refguid, void* pData, DWORD* pSizeOfData) = 0;
  virtual HRESULT FreePrivateData(REFGUID refguid) = 0;
  // Returns the priority that was set before, not a result code, so SUCCEEDED and FAILED say
  // nothing about it.
  virtual DWORD SetPriority(DWORD PriorityNew) = 0;
  virtual DWORD GetPriority() = 0;
  virtual void PreLoad() = 0;
  virtual D3DRESOURCETYPE GetType() = 0;

 protected:
  // Protected and not virtual: deleting through an interface pointer does not compile, so objects
  // end through Release. The other interfaces here do the same.
  ~IDirect3DResource8() = default;
};

// Derived from IUnknown and not from IDirect3DResource8, so a surface cannot be passed as a
// resource, and the device and private-data methods are declared again.
struct IDirect3DSurface8 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice8** ppDevice) = 0;
  virtual HRESULT SetPrivateData(REFGUID refguid, const void* pData, DWORD SizeOfData, DWORD Flags) = 0;
  virtual HRESULT GetPrivateData(REFGUID refguid, void* pData, DWORD* pSizeOfData) = 0;
  virtual HRESULT FreePrivateData(REFGUID refguid) = 0;
  virtual HRESULT GetContainer(REFIID riid, void** ppContainer) = 0;
  virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;
  // A null pRect locks the whole surface. pBits then points at the locked rectangle's first pixel,
  // not at the surface's.
  virtual HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
  virtual HRESULT UnlockRect() = 0;

 protected:
  ~IDirect3DSurface8() = default;
};

struct IDirect3DBaseTexture8 : IDirect3DResource8 {
  virtual DWORD SetLOD(DWORD LODNew) = 0;
  virtual DWORD GetLOD() = 0;
  virtual DWORD GetLevelCount() = 0;

 protected:
  ~IDirect3DBaseTexture8() = default;
};

struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
  virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
  virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface8** ppSurfaceLevel) = 0;
  // Pair it with UnlockRect for the same Level, since levels are locked one by one.
  virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
  virtual HRESULT UnlockRect(UINT Level) = 0;
  virtual HRESULT AddDirtyRect(const RECT* pDirtyRect) = 0;

 protected:
  ~IDirect3DTexture8() = default;
};

struct IDirect3DVertexBuffer8 : IDirect3DResource8 {
  // Offset and size are in bytes; in Direct3D, zero for both asks for the whole buffer.
  virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;

 protected:
  ~IDirect3DVertexBuffer8() = default;
};

struct IDirect3DIndexBuffer8 : IDirect3DResource8 {
  virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;

 protected:
  ~IDirect3DIndexBuffer8() = default;
};

// ---------------------------------------------------------------------------------------
// The device
struct IDirect3DDevice8 : IUnknown {
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  virtual HRESULT ResourceManagerDiscardBytes(DWORD Bytes) = 0;
  virtual HRESULT GetDirect3D(IDirect3D8** ppD3D8) = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* pCaps) = 0;
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) = 0;
  virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) = 0;
  virtual HRESULT SetCursorProperties(UINT XHotSpot, UINT YHotSpot, IDirect3DSurface8* pCursorBitmap) = 0;
  virtual void SetCursorPosition(int X, int Y, DWORD Flags) = 0;
  virtual BOOL ShowCursor(BOOL bShow) = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
  virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                          const void* pDirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type, IDirect3DSurface8** ppBackBuffer) = 0;
  virtual HRESULT GetRasterStatus(D3DRASTER_STATUS* pRasterStatus) = 0;
  virtual void SetGammaRamp(DWORD Flags, const D3DGAMMARAMP* pRamp) = 0;
  virtual void GetGammaRamp(D3DGAMMARAMP* pRamp) = 0;
  // In Direct3D, Levels 0 asks for the full chain down to 1 x 1: 256 x 64 has 9 levels, as the
  // larger side halves eight times.
  virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                D3DPOOL Pool, IDirect3DTexture8** ppTexture) = 0;
  virtual HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                     IDirect3DVertexBuffer8** ppVertexBuffer) = 0;
  virtual HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                    IDirect3DIndexBuffer8** ppIndexBuffer) = 0;
  virtual HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format, D3DMULTISAMPLE_TYPE MultiSample,
                                     BOOL Lockable, IDirect3DSurface8** ppSurface) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                            D3DMULTISAMPLE_TYPE MultiSample, IDirect3DSurface8** ppSurface) = 0;
  virtual HRESULT CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format, IDirect3DSurface8** ppSurface) = 0;
  // Copies pixels without scaling or changing their format, so the two surfaces must have the same
  // one.
  virtual HRESULT CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray, UINT cRects,
                            IDirect3DSurface8* pDestinationSurface, const POINT* pDestPointsArray) = 0;
  virtual HRESULT UpdateTexture(IDirect3DBaseTexture8* pSourceTexture, IDirect3DBaseTexture8* pDestinationTexture) = 0;
  // Copies the displayed picture into an A8R8G8B8 image surface of the screen size.
  virtual HRESULT GetFrontBuffer(IDirect3DSurface8* pDestSurface) = 0;
  virtual HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget, IDirect3DSurface8* pNewZStencil) = 0;
  virtual HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                        DWORD Stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) = 0;
  virtual HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* pViewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* pViewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL8* pMaterial) = 0;
  virtual HRESULT GetMaterial(D3DMATERIAL8* pMaterial) = 0;
  virtual HRESULT SetLight(DWORD Index, const D3DLIGHT8* pLight) = 0;
  virtual HRESULT GetLight(DWORD Index, D3DLIGHT8* pLight) = 0;
  // SetLight alone does not switch a light on; Index is the light's number, not its place among
  // the enabled ones.
  virtual HRESULT LightEnable(DWORD Index, BOOL Enable) = 0;
  virtual HRESULT GetLightEnable(DWORD Index, BOOL* pEnable) = 0;
  virtual HRESULT SetClipPlane(DWORD Index, const float* pPlane) = 0;
  virtual HRESULT GetClipPlane(DWORD Index, float* pPlane) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) = 0;
  // Until EndStateBlock, state calls are recorded into the block instead of taking effect.
  virtual HRESULT BeginStateBlock() = 0;
  virtual HRESULT EndStateBlock(DWORD* pToken) = 0;
  virtual HRESULT ApplyStateBlock(DWORD Token) = 0;
  // Reads the current values into the states that the block already holds; ApplyStateBlock goes
  // the other way.
  virtual HRESULT CaptureStateBlock(DWORD Token) = 0;
  virtual HRESULT DeleteStateBlock(DWORD Token) = 0;
  virtual HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE Type, DWORD* pToken) = 0;
  virtual HRESULT SetClipStatus(const D3DCLIPSTATUS8* pClipStatus) = 0;
  virtual HRESULT GetClipStatus(D3DCLIPSTATUS8* pClipStatus) = 0;
  virtual HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) = 0;
  virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) = 0;
  virtual HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) = 0;
  virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) = 0;
  virtual HRESULT ValidateDevice(DWORD* pNumPasses) = 0;
  virtual HRESULT GetInfo(DWORD DevInfoID, void* pDevInfoStruct, DWORD DevInfoStructSize) = 0;
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) = 0;
  // The base vertex given to SetIndices is added to each index: index 5 with base 100 reads vertex
  // 105. MinIndex and NumVertices describe the range before that addition, so indices 5 to 9 are 5
  // and 5.
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT MinIndex, UINT NumVertices,
                                       UINT StartIndex, UINT PrimitiveCount) = 0;
  // In Direct3D the data is the caller's again once the call returns, and stream 0 is left unset,
  // so set the stream source again before the next DrawPrimitive.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                  const void* pVertexStreamZeroData, UINT VertexStreamZeroStride) = 0;
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                         UINT NumVertexIndices, UINT PrimitiveCount, const void* pIndexData,
                                         D3DFORMAT IndexDataFormat, const void* pVertexStreamZeroData,
                                         UINT VertexStreamZeroStride) = 0;
  // The fixed-function pipeline only: the "vertex shader" is an FVF code.
  virtual HRESULT SetVertexShader(DWORD Handle) = 0;
  virtual HRESULT GetVertexShader(DWORD* pHandle) = 0;
  // Stride is in bytes and should agree with the vertex size that the FVF code describes.
  virtual HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) = 0;
  virtual HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData, UINT* pStride) = 0;
  virtual HRESULT SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) = 0;
  virtual HRESULT GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) = 0;
  // Only the fixed-function pixel pipeline (handle 0) exists.
  virtual HRESULT SetPixelShader(DWORD Handle) = 0;
  virtual HRESULT GetPixelShader(DWORD* pHandle) = 0;

 protected:
  ~IDirect3DDevice8() = default;
};

// ---------------------------------------------------------------------------------------
// The Direct3D object: adapter and display modes, device creation.
struct IDirect3D8 : IUnknown {
  virtual UINT GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags, D3DADAPTER_IDENTIFIER8* pIdentifier) = 0;
  virtual UINT GetAdapterModeCount(UINT Adapter) = 0;
  // Mode runs from 0 to GetAdapterModeCount - 1.
  virtual HRESULT EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;
  virtual HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                  D3DFORMAT BackBufferFormat, BOOL Windowed) = 0;
  virtual HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                    D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) = 0;
  virtual HRESULT CheckDepthStencilMatch(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                         D3DFORMAT RenderTargetFormat, D3DFORMAT DepthStencilFormat) = 0;
  virtual HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) = 0;
  // Creates the device on the SDL window behind hFocusWindow (or pPresentationParameters->hDeviceWindow).
  virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                               D3DPRESENT_PARAMETERS* pPresentationParameters,
                               IDirect3DDevice8** ppReturnedDeviceInterface) = 0;

 protected:
  ~IDirect3D8() = default;
};

// The Direct3D object (display modes come from SDL's video subsystem, which it initialises).
IDirect3D8* Direct3DCreate8(UINT SDKVersion);
