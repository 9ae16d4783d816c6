// The Direct3D 8 device over OpenGL. Device state is kept as Direct3D defines it; GL state is
// derived from it lazily at each draw (dirty flags, with the last GL values cached so nothing
// is sent twice). The fixed-function pipeline runs as generated programs (D3D8ProgramCache).
// When the window's own buffers have the back buffer's size and a 24-bit depth and 8-bit
// stencil buffer, drawing goes straight to the window's back buffer and Present only swaps;
// otherwise it goes to an off-screen framebuffer of the back-buffer size, which Present copies
// (scaled) to the window. Both hold the picture with Direct3D's top row first in memory.
// Off-screen, frames that test no depth draw into the colour buffer alone (see colorFbo_).
// Diagnostics: D3D8_OFFSCREEN=1 always uses the off-screen buffer; D3D8_TRACE_FB=1 says on
// stderr which one a device uses; D3D8_KEEP_DEPTH=1 keeps the depth buffer bound in every frame.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d8/D3D8GL.h"
#include "platform/d3d8/D3D8Linux.h"
#include "platform/d3d8/D3D8ProgramCache.h"
#include "platform/d3d8/D3D8Scale.h"
#include "platform/d3d8/D3D8WindowImage.h"
#include "platform/d3d8/D3D8StateBlock.h"
#include "platform/d3d8/d3d8.h"

struct SDL_Window;
typedef void* SDL_GLContext;
class D3D8Surface;
class D3D8VertexBuffer;
class D3D8IndexBuffer;
class D3D8Texture;

class D3D8Device final : public IDirect3DDevice8 {
 public:
  static HRESULT Create(SDL_Window* window, D3DPRESENT_PARAMETERS* params, IDirect3D8* d3d,
                        D3D8Device** out);

  // IUnknown
  HRESULT QueryInterface(REFIID riid, void** ppv) override;
  ULONG AddRef() override;
  ULONG Release() override;

  // IDirect3DDevice8
  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT ResourceManagerDiscardBytes(DWORD) override { return D3D_OK; }
  HRESULT GetDirect3D(IDirect3D8** ppD3D8) override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) override;
  HRESULT SetCursorProperties(UINT, UINT, IDirect3DSurface8*) override { return D3D_OK; }
  void SetCursorPosition(int, int, DWORD) override {}
  BOOL ShowCursor(BOOL show) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
  HRESULT Present(const RECT*, const RECT*, HWND, const void*) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** surface) override;
  HRESULT GetRasterStatus(D3DRASTER_STATUS* status) override;
  void SetGammaRamp(DWORD, const D3DGAMMARAMP* ramp) override;
  void GetGammaRamp(D3DGAMMARAMP* ramp) override;
  HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** tex) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, IDirect3DVertexBuffer8** vb) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** ib) override;
  HRESULT CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL, IDirect3DSurface8**) override;
  HRESULT CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, IDirect3DSurface8**) override;
  HRESULT CreateImageSurface(UINT w, UINT h, D3DFORMAT format, IDirect3DSurface8** surface) override;
  HRESULT CopyRects(IDirect3DSurface8* src, const RECT* srcRects, UINT count, IDirect3DSurface8* dst,
                    const POINT* dstPoints) override;
  HRESULT UpdateTexture(IDirect3DBaseTexture8* src, IDirect3DBaseTexture8* dst) override;
  HRESULT GetFrontBuffer(IDirect3DSurface8* dest) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* rt, IDirect3DSurface8* zs) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** rt) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** zs) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m) override;
  HRESULT MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) override;
  HRESULT SetViewport(const D3DVIEWPORT8* vp) override;
  HRESULT GetViewport(D3DVIEWPORT8* vp) override;
  HRESULT SetMaterial(const D3DMATERIAL8* m) override;
  HRESULT GetMaterial(D3DMATERIAL8* m) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT8* light) override;
  HRESULT GetLight(DWORD index, D3DLIGHT8* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT GetLightEnable(DWORD index, BOOL* enable) override;
  HRESULT SetClipPlane(DWORD index, const float* plane) override;
  HRESULT GetClipPlane(DWORD index, float* plane) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT BeginStateBlock() override;
  HRESULT EndStateBlock(DWORD* token) override;
  HRESULT ApplyStateBlock(DWORD token) override;
  HRESULT CaptureStateBlock(DWORD token) override;
  HRESULT DeleteStateBlock(DWORD token) override;
  HRESULT CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) override;
  HRESULT SetClipStatus(const D3DCLIPSTATUS8* status) override;
  HRESULT GetClipStatus(D3DCLIPSTATUS8* status) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** tex) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* tex) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT ValidateDevice(DWORD* passes) override;
  HRESULT GetInfo(DWORD, void*, DWORD) override { return S_FALSE; }
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                               UINT count) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT count,
                                 const void* indices, D3DFORMAT indexFormat, const void* data, UINT stride) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT GetVertexShader(DWORD* handle) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* vb, UINT stride) override;
  HRESULT GetStreamSource(UINT stream, IDirect3DVertexBuffer8** vb, UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* ib, UINT baseVertex) override;
  HRESULT GetIndices(IDirect3DIndexBuffer8** ib, UINT* baseVertex) override;
  HRESULT SetPixelShader(DWORD handle) override;
  HRESULT GetPixelShader(DWORD* handle) override;

  // ---- for the resources, state blocks and the platform hooks ----
  // Resources may be created, locked and released on any thread (a network thread may change
  // an interface text); GL work happens only on the thread that created the device: GL
  // objects are made and updated when a draw uses them, and deleted at once on the device's
  // thread or else at its next draw. Everything else is called on the device's thread.
  void AddInternalRef() { ++internalRefs_; }
  void ReleaseInternalRef();
  void ResourceCreated(D3DPOOL pool);
  void ResourceReleasedByCaller(D3DPOOL pool);
  int DefaultPoolResources() const { return defaultPoolLive_; }
  // Makes this device's GL context current (another device's may be); false off its thread.
  bool MakeCurrent();
  bool OnDeviceThread() const { return std::this_thread::get_id() == thread_; }
  void DeleteGLTexture(GLuint name);
  void DeleteGLBuffer(GLuint name);
  void TextureContentChanged() { textureContentChanged_ = true; }
  void GLBindTexture(GLuint name);        // binds on texture unit 0 for uploads
  void GLBindArrayBuffer(GLuint name);
  void GLBindElementBuffer(GLuint name);
  void GLBindBuffer(GLenum target, GLuint name) {
    if (target == GL_ELEMENT_ARRAY_BUFFER)
      GLBindElementBuffer(name);
    else
      GLBindArrayBuffer(name);
  }
  void ForgetTexture(GLuint name);        // a GL texture was deleted
  void ForgetBuffer(GLuint name);         // a GL buffer was deleted
  void FlushPendingDeletes();
  void ForceLost();
  HRESULT ReadBackBuffer(UINT x, UINT y, UINT w, UINT h, DWORD* argb);
  void GetStats(D3D8Stats* stats) const { *stats = stats_; }
  D3D8Stats& Stats() { return stats_; }
  GLint MaxTextureSize() const { return maxTextureSize_; }
  // The current value of a state, for state block capture.
  DWORD RenderStateValue(DWORD state) const { return rs_[state]; }
  DWORD TextureStageValue(DWORD stage, DWORD type) const { return tss_[stage][type]; }
  IDirect3DBaseTexture8* TextureAt(DWORD stage) const { return textures_[stage]; }
  const D3DMATRIX& TransformAt(int slot) const { return transforms_[slot]; }
  const D3DMATERIAL8& MaterialValue() const { return material_; }
  bool LightAt(DWORD index, D3DLIGHT8* light, bool* enabled) const;
  DWORD LightCount() const { return DWORD(lights_.size()); }
  const D3DVIEWPORT8& ViewportValue() const { return viewport_; }
  const float* ClipPlaneAt(DWORD index) const { return clipPlanes_[index]; }
  DWORD FVF() const { return fvf_; }
  IDirect3DVertexBuffer8* StreamValue(UINT* stride) const;
  IDirect3DIndexBuffer8* IndicesValue(UINT* base) const;
  DWORD PixelShaderValue() const { return pixelShader_; }
  // Applying a state block must reach the device even though a block may be recording.
  bool Recording() const { return recording_ != nullptr; }

 private:
  D3D8Device() = default;
  ~D3D8Device();
  HRESULT Init(SDL_Window* window, D3DPRESENT_PARAMETERS* params, IDirect3D8* d3d);
  bool CreateFramebuffer();
  void DestroyFramebuffer();
  void SetDefaultState();
  void ReleaseBindings();
  void UpdateLostState();
  void InvalidateGLState();
  bool PrepareDraw(DWORD fvf);
  void ApplyFixedState();
  void ApplyTextures();
  void ApplyUniforms(const D3D8Program& prog, bool all);
  void SetupVertexArrays(const BYTE* base, UINT stride, DWORD fvf);
  void Destroy();
  // Sets the swap interval and the pacing for the present parameters.
  void ApplyPresentationInterval();
  void PaceFrame();
  // Scales the back buffer into the window-sized texture of presentFbo_; false when GL cannot.
  bool ScaleToWindow(int dw, int dh);
  // Scales the back buffer into windowImage_ and puts it into the window; false when the window
  // cannot take images (Present then goes the GL way).
  bool ShowInWindowImage(int dw, int dh);
  // Reads the back buffer into presentFrom_; true when it is presentLast_, the picture shown.
  bool ReadForWindow();

 public:
  void AllowPacing(bool allow);

 private:

  // Window, context, framebuffer
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  D3DPRESENT_PARAMETERS params_{};
  D3DDEVICE_CREATION_PARAMETERS creation_{};
  UINT width_ = 0, height_ = 0;
  GLuint fbo_ = 0, colorTex_ = 0, depthRb_ = 0;
  bool clipControl_ = false;
  // The back buffer scaled to a window of another size at Present.
  GLuint presentFbo_ = 0, presentTex_ = 0;
  int presentW_ = 0, presentH_ = 0;
  static constexpr int kPresentStripRows = 32;  // rows of presentTo_, scaled and uploaded at once
  std::vector<uint32_t> presentFrom_, presentLast_, presentTo_;
  bool presentValid_ = false;  // presentLast_ is what the texture (or the window image) shows
  D3D8Scaler scaler_;
  // With a software renderer, a scaled picture goes into the window as an X image of our own.
  D3D8WindowImage windowImage_;
  bool imageWanted_ = false;    // the renderer is software and D3D8_GL_PRESENT is not set
  bool presentInImage_ = false;  // presentValid_ speaks of the window image
  // Drawing straight into the window's back buffer (fbo_ is 0 then).
  bool direct_ = false;
  // Frames whose draws test neither depth nor stencil are drawn into colorFbo_, the same colour
  // buffer without the depth-stencil buffer: the software renderer then neither clears nor writes
  // depth for them (and may use its simpler paths for rectangles). A clear of the whole
  // depth-stencil buffer waits; the first draw that tests depth or stencil binds fbo_ again and
  // runs it first. 0: not used (direct drawing, no depth buffer, or D3D8_KEEP_DEPTH=1).
  GLuint colorFbo_ = 0;
  bool zsBound_ = true;            // the bound framebuffer is fbo_, with the depth-stencil buffer
  bool zsPreferUnbound_ = true;    // the last frame tested neither depth nor stencil
  bool zsTestedThisFrame_ = false;
  bool zsWritesDropped_ = false;   // depth writes left out since the last whole depth clear
  bool zsPendingDepth_ = false, zsPendingStencil_ = false;
  double zsPendingDepthValue_ = 1.0;
  GLint zsPendingStencilValue_ = 0;
  GLuint DrawFramebuffer() const { return zsBound_ ? fbo_ : colorFbo_; }
  // Binds fbo_ and runs the clears that wait for it.
  void BindDepthStencil();
  // Called before each draw: a draw that tests depth or stencil needs the depth-stencil buffer.
  void NoteDepthStencilUse();
  // GL's window y of the bottom of a Direct3D rectangle starting at row y, h rows high.
  GLint GLRowOf(LONG y, LONG h) const { return direct_ ? GLint(LONG(height_) - y - h) : GLint(y); }
  GLint maxTextureSize_ = 2048;
  // Frame pacing: with no wait for vertical sync (or none to be had), Present sleeps out the
  // rest of each frame of the display's refresh rate. 0: not paced.
  int64_t framePeriodNs_ = 0;
  int64_t nextFrameNs_ = 0;
  bool pacingAllowed_ = true;
  D3D8Surface* backBuffer_ = nullptr;
  D3D8Surface* depthSurface_ = nullptr;

  // Reference counts and lifetime
  std::atomic<ULONG> refs_{1};
  std::atomic<ULONG> internalRefs_{0};
  std::atomic<int> defaultPoolLive_{0};
  std::thread::id thread_ = std::this_thread::get_id();
  std::mutex pendingMutex_;
  std::vector<GLuint> pendingTextures_, pendingBuffers_;
  std::atomic<bool> pendingDeletes_{false};
  std::atomic<bool> textureContentChanged_{false};
  bool destroyed_ = false;

  // Lost-device state
  enum class Coop { Ok, Lost, NotReset };
  Coop coop_ = Coop::Ok;
  bool hadFocus_ = false;
  bool forcedLost_ = false;
  bool inScene_ = false;

  // Direct3D state
  DWORD rs_[D3D8_RENDERSTATE_COUNT] = {};
  DWORD tss_[D3D8_MAX_TEXTURE_STAGES][D3D8_TSS_COUNT] = {};
  IDirect3DBaseTexture8* textures_[D3D8_MAX_TEXTURE_STAGES] = {};
  D3DMATRIX transforms_[kTransformCount] = {};
  D3DMATERIAL8 material_{};
  std::vector<D3D8LightSlot> lights_;
  std::vector<bool> lightSet_;
  D3DVIEWPORT8 viewport_{};
  float clipPlanes_[6][4] = {};
  D3DCLIPSTATUS8 clipStatus_{};
  DWORD fvf_ = 0;
  D3D8VertexBuffer* stream_ = nullptr;
  UINT stride_ = 0;
  D3D8IndexBuffer* indices_ = nullptr;
  UINT baseVertex_ = 0;
  DWORD pixelShader_ = 0;
  D3DGAMMARAMP gamma_{};

  // State blocks (token = index + 1)
  std::vector<std::unique_ptr<D3D8StateBlock>> blocks_;
  std::unique_ptr<D3D8StateBlock> recording_;

  // Derived GL state
  enum : DWORD {
    kDirtyKey = 1u << 0,        // program key
    kDirtyTransforms = 1u << 1,
    kDirtyMaterial = 1u << 2,
    kDirtyLights = 1u << 3,
    kDirtyFog = 1u << 4,
    kDirtyFactor = 1u << 5,
    kDirtyAlphaRef = 1u << 6,
    kDirtyViewport = 1u << 7,
    kDirtyBlend = 1u << 8,
    kDirtyDepth = 1u << 9,
    kDirtyStencil = 1u << 10,
    kDirtyRaster = 1u << 11,
    kDirtyTextures = 1u << 12,
    kDirtyAmbient = 1u << 13,
    kDirtyAll = 0xFFFFFFFFu,
  };
  DWORD dirty_ = kDirtyAll;
  DWORD uniformDirty_ = kDirtyAll;  // uniforms not yet given to the current program
  D3D8ProgramCache programs_;
  D3D8ProgramKey key_{};
  D3D8Program* program_ = nullptr;
  unsigned countedFrames_ = 0;  // frames since the last fragment report (D3D8_COUNT_FRAGMENTS)
  // D3D8_FPS_FILE: a line a second with the frames presented in it, for the measuring tools.
  void CountFrameRate();
  std::FILE* fpsFile_ = nullptr;
  bool fpsChecked_ = false;
  int64_t fpsSince_ = 0;
  unsigned fpsFrames_ = 0;
  DWORD keyFvf_ = 0xFFFFFFFF;
  // Cached GL bindings
  GLuint boundTexture_[D3D8_ACTIVE_TEXTURE_STAGES] = {};
  GLuint activeUnit_ = 0;
  GLuint arrayBuffer_ = 0, elementBuffer_ = 0;
  DWORD enabledAttribs_ = 0;
  const BYTE* attribBase_ = nullptr;
  UINT attribStride_ = 0;
  DWORD attribFvf_ = 0;
  GLuint attribBuffer_ = 0;
  int activeLights_[D3D8_MAX_ACTIVE_LIGHTS] = {};

  D3D8Stats stats_{};
};
