/*
 * Implements the Direct3D 8 device on OpenGL: setters store state and mark dirty bits, and a draw
 * turns the marked parts into GL calls through PrepareDraw. That picks a program from a key built
 * of the states, then applies fixed state, textures and uniforms. GL bindings are mirrored in
 * members so that repeated binds are skipped; code that changes GL directly has to keep the
 * mirrors right. Frames go to the window's back buffer or an off-screen framebuffer, and Present
 * shows them. GL work stays on the device's thread, and deletions asked for elsewhere are queued
 * for it.
 */
#include "platform/d3d8/D3D8Device.h"
#include "platform/com/ComObject.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/d3d8/D3D8Fvf.h"
#include "platform/d3d8/D3D8IndexBuffer.h"
#include "platform/d3d8/D3D8Surface.h"
#include "platform/d3d8/D3D8Texture.h"
#include "platform/d3d8/D3D8VertexBuffer.h"

namespace {

// Mesa's software renderer has a second rasterizer for drawing without a depth buffer, which
// this device does for frames that test no depth. In Mesa 22 it draws some programs wrong (a
// texture's colour with the vertex colour's alpha comes out with red and blue swapped and alpha
// 0), so it is turned off before the driver starts (it reads LP_PERF once, when the first
// window with GL is made); what else LP_PERF asks for is kept.
struct SoftwareRasterizerOptions {
  // Runs during static initialisation, which puts it ahead of the first window. An LP_PERF of
  // "a,b" becomes "a,b,no_rast_linear"; a value that already contains the option is left as it is.
  SoftwareRasterizerOptions() {
    const char* old = std::getenv("LP_PERF");
    std::string perf = old ? old : "";
    if (perf.find("no_rast_linear") != std::string::npos) return;
    perf += perf.empty() ? "no_rast_linear" : ",no_rast_linear";
    setenv("LP_PERF", perf.c_str(), 1);
  }
} g_softwareRasterizerOptions;

// Some render states carry a float by its bit pattern: 1.0f is stored as 0x3F800000. Copying the
// bytes keeps the pattern, where a cast would convert the integer value to a different number.
float AsFloat(DWORD v) {
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}
DWORD AsDword(float f) {
  DWORD v;
  std::memcpy(&v, &f, 4);
  return v;
}

void Identity(D3DMATRIX* m) {
  std::memset(m, 0, sizeof(*m));
  m->_11 = m->_22 = m->_33 = m->_44 = 1.0f;
}

// With Direct3D's row vectors the product applies a first and b second. It is built in a local, so
// out may be the same matrix as a or b.
void Multiply(D3DMATRIX* out, const D3DMATRIX& a, const D3DMATRIX& b) {
  D3DMATRIX r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  *out = r;
}

// Inverse of the upper 3 x 3 block (row-major); identity when singular.
void Inverse3(const D3DMATRIX& m, float out[9]) {
  // Cofactors divided by the determinant. A, B and C are the cofactors of the first row; they give
  // the determinant and, scaled, the first column of the inverse. A diagonal of 2, 4, 5 has
  // determinant 40 and yields 20/40 = 0.5, 10/40 = 0.25 and 8/40 = 0.2.
  float a = m._11, b = m._12, c = m._13, d = m._21, e = m._22, f = m._23, g = m._31, h = m._32, i = m._33;
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  // Keeps the division below finite. A matrix that scales each axis by 1e-11 has a determinant of
  // about 1e-33 and takes this path.
  if (std::fabs(det) < 1e-30f) {
    const float id[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(out, id, sizeof(id));
    return;
  }
  float s = 1.0f / det;
  out[0] = A * s;
  out[1] = -(b * i - c * h) * s;
  out[2] = (b * f - c * e) * s;
  out[3] = B * s;
  out[4] = (a * i - c * g) * s;
  out[5] = -(a * f - c * d) * s;
  out[6] = C * s;
  out[7] = -(a * h - b * g) * s;
  out[8] = (a * e - b * d) * s;
}

// Reorders the packed alpha, red, green, blue bytes to the red, green, blue, alpha floats GL
// takes: 0x80FF0000 becomes 1, 0, 0 and 128/255, about 0.502.
void ColorToVec(DWORD argb, float out[4]) {
  out[0] = float((argb >> 16) & 255) / 255.0f;
  out[1] = float((argb >> 8) & 255) / 255.0f;
  out[2] = float(argb & 255) / 255.0f;
  out[3] = float(argb >> 24) / 255.0f;
}

// D3DBLEND_BOTHSRCALPHA and BOTHINVSRCALPHA set source and destination together, so
// ApplyFixedState splits them into two plain factors before it calls this. A value without a case
// here becomes GL_ONE.
GLenum BlendFactor(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum CompareFunc(DWORD f) {
  switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// The names cross over: Direct3D's plain INCR and DECR wrap around at the ends, while GL's plain
// GL_INCR and GL_DECR clamp. So INCRSAT maps to GL_INCR and INCR to GL_INCR_WRAP. KEEP and unknown
// values share the default.
GLenum StencilOp(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO: return GL_ZERO;
    case D3DSTENCILOP_REPLACE: return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT: return GL_INCR;
    case D3DSTENCILOP_DECRSAT: return GL_DECR;
    case D3DSTENCILOP_INVERT: return GL_INVERT;
    case D3DSTENCILOP_INCR: return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
  }
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE t) {
  switch (t) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// MIRRORONCE shares the repeating mirror, which agrees with it for coordinates from -1 to 1. Wrap
// and unknown values take the default.
GLint AddressMode(DWORD a) {
  switch (a) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    case D3DTADDRESS_MIRRORONCE: return GL_MIRRORED_REPEAT;
    default: return GL_REPEAT;
  }
}

// The cast goes through D3D8Texture because the interface and the resource base can sit at
// different addresses within the object. It relies on the texture having been made by this layer.
D3D8ResourceBase* ResourceOf(IDirect3DBaseTexture8* t) { return t ? static_cast<D3D8Texture*>(t) : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------------------
// Creation and lifetime

HRESULT D3D8Device::Create(SDL_Window* window, D3DPRESENT_PARAMETERS* params, IDirect3D8* d3d, D3D8Device** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (!window || !params) return D3DERR_INVALIDCALL;
  D3D8Device* dev = new D3D8Device();
  HRESULT hr = dev->Init(window, params, d3d);
  // A device that failed partway still goes through Destroy, which tests the context and the other
  // members it frees, so Init may stop at any step without cleaning up after itself.
  if (FAILED(hr)) {
    dev->Destroy();
    return hr;
  }
  *out = dev;
  return D3D_OK;
}

// The steps build on one another: the context must be current before the version and limits are
// read, the limits known before the size is accepted, and the framebuffer made before
// InvalidateGLState binds it. The size and format settled here are what Reset replaces later; the
// caller's params get the final size back.
HRESULT D3D8Device::Init(SDL_Window* window, D3DPRESENT_PARAMETERS* params, IDirect3D8* d3d) {
  window_ = window;
  // The context keeps the window's own pixel format (changing the GL attributes now could make
  // it unusable with the window): depth and stencil come from the off-screen buffer, which
  // always has 24 and 8 bits.
  context_ = SDL_GL_CreateContext(window);
  if (!context_) {
    std::fprintf(stderr, "d3d8: cannot create a GL context: %s\n", SDL_GetError());
    return D3DERR_NOTAVAILABLE;
  }
  SDL_GL_MakeCurrent(window_, context_);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  // A version text of "3.1 Mesa" parses to 3 and 1 and passes. "2.0" passes when the framebuffer
  // object extension is there, and a text without two numbers is refused.
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major < 2 ||
      (major == 2 && minor < 1 && !SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object"))) {
    std::fprintf(stderr, "d3d8: OpenGL 2.1 or later is needed (have %s)\n", version ? version : "none");
    return D3DERR_NOTAVAILABLE;
  }
  // Clip control gives GL Direct3D's 0..1 clip depth and allows an upper left origin. It is core
  // from 4.5, so a 4.4 context depends on the extension. CreateFramebuffer needs it to draw
  // straight into the window, and PrepareDraw puts it into the program key.
  clipControl_ = (major > 4 || (major == 4 && minor >= 5)) || SDL_GL_ExtensionSupported("GL_ARB_clip_control");
  {
    // A software renderer shows frames by putting images into the window, as windowImage_ does.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool software = renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe"));
    // The presence of D3D8_GL_PRESENT is what counts, not its value: set to anything, it keeps the
    // GL way of presenting on a software renderer too.
    imageWanted_ = software && !std::getenv("D3D8_GL_PRESENT");
  }
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
  // The parent object is optional: D3D8_CreateDeviceForWindow passes null, and GetDirect3D then
  // reports failure.
  if (d3d) {
    d3d_ = d3d;
    d3d_->AddRef();
  }
  params_ = *params;
  creation_.AdapterOrdinal = 0;
  creation_.DeviceType = D3DDEVTYPE_HAL;
  creation_.hFocusWindow = params->hDeviceWindow;
  creation_.BehaviorFlags = 0;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  width_ = params->BackBufferWidth ? params->BackBufferWidth : UINT(std::max(dw, 1));
  height_ = params->BackBufferHeight ? params->BackBufferHeight : UINT(std::max(dh, 1));
  // The off-screen colour buffer is a texture of this size, so the texture limit is the limit for
  // the back buffer as well. Reset applies the same test.
  if (width_ > UINT(maxTextureSize_) || height_ > UINT(maxTextureSize_)) return D3DERR_INVALIDCALL;
  params_.BackBufferWidth = width_;
  params_.BackBufferHeight = height_;
  if (params_.BackBufferFormat == D3DFMT_UNKNOWN) params_.BackBufferFormat = D3DFMT_X8R8G8B8;
  params->BackBufferWidth = width_;
  params->BackBufferHeight = height_;
  if (!CreateFramebuffer()) return D3DERR_NOTAVAILABLE;
  ApplyPresentationInterval();
  SetDefaultState();
  InvalidateGLState();
  return D3D_OK;
}

// Serves Init and Reset alike. It drops the old GL objects, chooses the window's buffers or an
// off-screen set, starts from colour 0, depth 1 and stencil 0, and replaces the surface objects
// that describe them. After a false return the names made so far are still in the members, where
// DestroyFramebuffer finds them.
bool D3D8Device::CreateFramebuffer() {
  DestroyFramebuffer();
  // The window's back buffer serves when it is the back buffer's size and has the alpha, depth
  // and stencil bits: no copy at Present then. Its rows run bottom-up in GL's terms, so the upper
  // left clip origin keeps Direct3D's top row first in memory, as in the off-screen buffer,
  // with the same winding and fill rule.
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  direct_ = false;
  if (clipControl_ && UINT(dw) == width_ && UINT(dh) == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint depth = 0, stencil = 0, red = 0, alpha = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                          &stencil);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE,
                                          &alpha);
    // Asking for the size of an attachment the window lacks can raise a GL error and leave the
    // value at 0, which rules the window out just below. This empties the error flags so that a
    // later check does not find them.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Alpha too: the off-screen buffer keeps what draws write there, and blending may read it.
    direct_ = depth >= 24 && stencil >= 8 && red == 8 && alpha >= 8 &&
              !std::getenv("D3D8_OFFSCREEN");
  }
  if (std::getenv("D3D8_TRACE_FB"))
    std::fprintf(stderr, "d3d8: %ux%u back buffer, window %dx%d, %s\n", width_, height_, dw, dh,
                 direct_ ? "window buffers" : "off-screen buffer");
  // Set on both paths: a Reset can move from one to the other, and the context would otherwise
  // keep the origin of the previous framebuffer.
  if (clipControl_) glClipControl(direct_ ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_ZERO_TO_ONE);
  if (direct_) {
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
  } else {
    glGenFramebuffers(1, &fbo_);
    // The colour buffer is a texture laid out as the window's buffers are (blue, green, red,
    // alpha bytes), so Present's scaling copy reads it without converting each texel.
    glGenTextures(1, &colorTex_);
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, GLsizei(width_), GLsizei(height_), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The binds above went to whichever unit was active and past GLBindTexture, so what is
    // recorded for the units no longer holds. 0xFFFFFFFF stands for "unknown" and makes the next
    // comparison fail, so the bind is issued.
    ForgetTexture(0);
    for (auto& b : boundTexture_) b = 0xFFFFFFFF;
    glGenRenderbuffers(1, &depthRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, GLsizei(width_), GLsizei(height_));
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    // One packed renderbuffer serves both attachment points: 24 bits of depth and 8 of stencil in
    // each pixel.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      std::fprintf(stderr, "d3d8: the %ux%u framebuffer is incomplete\n", width_, height_);
      return false;
    }
    // A second framebuffer on the same colour texture, without depth-stencil. Draws that test
    // neither depth nor stencil can use it, and BindDepthStencil moves to fbo_ when one does; the
    // picture carries over because colorTex_ is shared. If it is incomplete, colorFbo_ stays 0 and
    // the depth buffer remains bound throughout.
    if (params_.EnableAutoDepthStencil && !std::getenv("D3D8_KEEP_DEPTH")) {
      glGenFramebuffers(1, &colorFbo_);
      glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &colorFbo_);
        colorFbo_ = 0;
      }
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
  }
  zsBound_ = true;
  zsPreferUnbound_ = true;
  zsTestedThisFrame_ = zsWritesDropped_ = zsPendingDepth_ = zsPendingStencil_ = false;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  glClearStencil(0);
  if (colorFbo_) {
    // The depth-stencil buffer is cleared when a draw first tests it: until then the driver
    // need not touch its memory at all.
    zsPendingDepth_ = zsPendingStencil_ = true;
    zsPendingDepthValue_ = 1.0;
    zsPendingStencilValue_ = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
    zsBound_ = false;
    glClear(GL_COLOR_BUFFER_BIT);
  } else {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  // The descriptions handed out for the back buffer and the depth-stencil buffer.
  if (backBuffer_) backBuffer_->Release();
  if (depthSurface_) depthSurface_->Release();
  // The surfaces are replaced, not resized. SetRenderTarget compares with these pointers, so a
  // surface obtained before a Reset is refused there afterwards.
  backBuffer_ = new D3D8Surface(this, width_, height_, params_.BackBufferFormat, D3DUSAGE_RENDERTARGET, false);
  depthSurface_ = nullptr;
  if (params_.EnableAutoDepthStencil) {
    // The storage is made the same way whatever format is asked for; this format is what the
    // surface is described with.
    D3DFORMAT zf = params_.AutoDepthStencilFormat == D3DFMT_UNKNOWN ? D3DFMT_D24S8 : params_.AutoDepthStencilFormat;
    depthSurface_ = new D3D8Surface(this, width_, height_, zf, D3DUSAGE_DEPTHSTENCIL, false);
  }
  return true;
}

// Needs the context current. Names go back to 0 after deletion, so a second call deletes nothing,
// and the zeroed present size makes ScaleToWindow build its texture again. The record of
// presentTex_ is dropped first because GL may give the same name to a new texture, whose bind
// would then be skipped.
void D3D8Device::DestroyFramebuffer() {
  if (fbo_) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo_);
  }
  if (colorFbo_) glDeleteFramebuffers(1, &colorFbo_);
  colorFbo_ = 0;
  zsBound_ = true;
  if (colorTex_) glDeleteTextures(1, &colorTex_);
  if (presentFbo_) glDeleteFramebuffers(1, &presentFbo_);
  if (presentTex_) {
    ForgetTexture(presentTex_);
    glDeleteTextures(1, &presentTex_);
  }
  presentFbo_ = presentTex_ = 0;
  presentW_ = presentH_ = 0;
  presentValid_ = false;
  if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  fbo_ = colorTex_ = depthRb_ = 0;
}

D3D8Device::~D3D8Device() = default;

// Takes things down in order of dependence: bindings and state blocks, which refer to resources,
// then GL objects while the context exists, then the surfaces, the context and the parent. It ends
// with delete this, so a caller must not touch the device afterwards.
void D3D8Device::Destroy() {
  if (context_) MakeCurrent();
  ReleaseBindings();
  if (context_) FlushPendingDeletes();
  blocks_.clear();
  recording_.reset();
  if (context_) {
    programs_.Clear();
    DestroyFramebuffer();
  }
  windowImage_.Close();
  if (fpsFile_) std::fclose(fpsFile_);
  fpsFile_ = nullptr;
  if (backBuffer_) backBuffer_->Release();
  if (depthSurface_) depthSurface_->Release();
  backBuffer_ = depthSurface_ = nullptr;
  if (context_) {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (d3d_) d3d_->Release();
  d3d_ = nullptr;
  delete this;
}

HRESULT D3D8Device::QueryInterface(REFIID riid, void** ppv) {
  IDirect3DDevice8* self = this;
  return ComQueryInterface(self, riid, ppv, {{IID_IUnknown, self}, {IID_IDirect3DDevice8, self}});
}

ULONG D3D8Device::AddRef() { return ++refs_; }

// refs_ counts callers and internalRefs_ what else needs the object alive. At the caller's last
// Release the device lets go of its bindings and blocks, then is destroyed at once if
// internalRefs_ is 0; otherwise ReleaseInternalRef does it later. The result is 0 either way.
ULONG D3D8Device::Release() {
  if (refs_ == 0) return 0;
  if (--refs_ > 0) return refs_;
  // The caller's last reference: drop what the device holds; the object itself goes once no
  // resource refers to it any more.
  destroyed_ = true;
  MakeCurrent();
  // With refs_ at 0 and destroyed_ set, a ReleaseInternalRef that reached 0 during the next steps
  // would delete the device under this function. The extra count prevents that until the decision
  // below.
  ++internalRefs_;
  ReleaseBindings();
  blocks_.clear();
  recording_.reset();
  --internalRefs_;
  if (internalRefs_ == 0) Destroy();
  return 0;
}

// All three conditions matter: a device still held by a caller often has no internal references,
// and must survive the count reaching 0.
void D3D8Device::ReleaseInternalRef() {
  if (internalRefs_ > 0) --internalRefs_;
  if (internalRefs_ == 0 && refs_ == 0 && destroyed_) Destroy();
}

// Counts the default-pool resources that callers still hold, which is what makes Reset refuse. One
// such texture left unreleased is enough to keep the device from being reset.
void D3D8Device::ResourceCreated(D3DPOOL pool) {
  if (pool == D3DPOOL_DEFAULT) ++defaultPoolLive_;
}

void D3D8Device::ResourceReleasedByCaller(D3DPOOL pool) {
  if (pool == D3DPOOL_DEFAULT && defaultPoolLive_ > 0) --defaultPoolLive_;
}

// A false result means GL must not be called: there is no context, or this is another thread. Most
// callers then refuse the call, and the deletions queue their names instead. The context is
// switched just when another one is current, which saves the call on the usual path.
bool D3D8Device::MakeCurrent() {
  if (!context_ || !OnDeviceThread()) return false;
  if (SDL_GL_GetCurrentContext() != context_) SDL_GL_MakeCurrent(window_, context_);
  return true;
}

// On the device's thread the texture goes at once; elsewhere its name is queued under the mutex
// until a draw, Present or Reset flushes it. The recorded binding is dropped along with it because
// GL may hand the name out again, and the new texture would then look bound already.
void D3D8Device::DeleteGLTexture(GLuint name) {
  if (MakeCurrent()) {
    ForgetTexture(name);
    glDeleteTextures(1, &name);
    return;
  }
  std::lock_guard<std::mutex> lock(pendingMutex_);
  pendingTextures_.push_back(name);
  pendingDeletes_ = true;
}

void D3D8Device::DeleteGLBuffer(GLuint name) {
  if (MakeCurrent()) {
    ForgetBuffer(name);
    glDeleteBuffers(1, &name);
    return;
  }
  std::lock_guard<std::mutex> lock(pendingMutex_);
  pendingBuffers_.push_back(name);
  pendingDeletes_ = true;
}

// The flag is tested before the mutex is taken, so a draw with nothing queued takes no lock.
void D3D8Device::FlushPendingDeletes() {
  if (!pendingDeletes_ || !MakeCurrent()) return;
  std::lock_guard<std::mutex> lock(pendingMutex_);
  for (GLuint t : pendingTextures_) {
    ForgetTexture(t);
    glDeleteTextures(1, &t);
  }
  for (GLuint b : pendingBuffers_) {
    ForgetBuffer(b);
    glDeleteBuffers(1, &b);
  }
  pendingTextures_.clear();
  pendingBuffers_.clear();
  pendingDeletes_ = false;
}

// A null device gives a null result and still D3D_OK; otherwise the caller receives a reference it
// must release.
HRESULT D3D8_GetDeviceOf(D3D8Device* device, IDirect3DDevice8** ppDevice) {
  if (!ppDevice) return D3DERR_INVALIDCALL;
  *ppDevice = device;
  if (device) device->AddRef();
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Default state

void D3D8Device::SetDefaultState() {
  // Writes the arrays directly, since the setters would pass the values to a recording in
  // progress. States not named here are 0. width_ and height_ must be final by now, as the
  // viewport is made from them, and the kDirtyAll at the end has the next draw apply the lot.
  std::memset(rs_, 0, sizeof(rs_));
  rs_[D3DRS_ZENABLE] = params_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
  rs_[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs_[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs_[D3DRS_ZWRITEENABLE] = TRUE;
  rs_[D3DRS_LASTPIXEL] = TRUE;
  rs_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs_[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs_[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs_[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs_[D3DRS_FOGEND] = AsDword(1.0f);
  rs_[D3DRS_FOGDENSITY] = AsDword(1.0f);
  rs_[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs_[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs_[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs_[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs_[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  rs_[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  rs_[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs_[D3DRS_CLIPPING] = TRUE;
  rs_[D3DRS_LIGHTING] = TRUE;
  rs_[D3DRS_COLORVERTEX] = TRUE;
  rs_[D3DRS_LOCALVIEWER] = TRUE;
  rs_[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  rs_[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  rs_[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs_[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  rs_[D3DRS_POINTSIZE] = AsDword(1.0f);
  rs_[D3DRS_POINTSIZE_MIN] = AsDword(0.0f);
  rs_[D3DRS_POINTSCALE_A] = AsDword(1.0f);
  rs_[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs_[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  rs_[D3DRS_PATCHSEGMENTS] = AsDword(1.0f);
  rs_[D3DRS_POINTSIZE_MAX] = AsDword(64.0f);
  rs_[D3DRS_COLORWRITEENABLE] = 0xF;
  rs_[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  rs_[D3DRS_POSITIONORDER] = 2;
  rs_[D3DRS_NORMALORDER] = 1;
  for (DWORD s = 0; s < D3D8_MAX_TEXTURE_STAGES; ++s) {
    DWORD* t = tss_[s];
    std::memset(t, 0, sizeof(tss_[s]));
    // Stage 0 multiplies the texture with the current colour and takes the texture's alpha.
    // PrepareDraw ends the chain at the first stage whose COLOROP is DISABLE, so by default stage
    // 1 ends it.
    t[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    t[D3DTSS_TEXCOORDINDEX] = s;
    t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    t[D3DTSS_MAXANISOTROPY] = 1;
    t[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
  for (auto& m : transforms_) Identity(&m);
  std::memset(&material_, 0, sizeof(material_));
  lights_.clear();
  lightSet_.clear();
  viewport_ = D3DVIEWPORT8{0, 0, width_, height_, 0.0f, 1.0f};
  std::memset(clipPlanes_, 0, sizeof(clipPlanes_));
  fvf_ = 0;
  pixelShader_ = 0;
  // Multiplying by 257 spreads 0..255 evenly over 16 bits: 128 gives 32896 and 255 gives 65535.
  // This is the ramp that changes nothing.
  for (int i = 0; i < 256; ++i) gamma_.red[i] = gamma_.green[i] = gamma_.blue[i] = WORD(i * 257);
  dirty_ = uniformDirty_ = kDirtyAll;
}

// Gives back the internal references taken by SetTexture, SetStreamSource and SetIndices. Both
// Release and Destroy run it on the way out; the cleared pointers make the second run do nothing.
void D3D8Device::ReleaseBindings() {
  for (auto& t : textures_) {
    if (t) ResourceOf(t)->ReleaseInternalRef();
    t = nullptr;
  }
  if (stream_) stream_->ReleaseInternalRef();
  stream_ = nullptr;
  stride_ = 0;
  if (indices_) indices_->ReleaseInternalRef();
  indices_ = nullptr;
  baseVertex_ = 0;
}

// Brings the mirrors and GL back into step. Where the GL state is not set here, the mirror gets a
// value that matches no real one, so the next use issues the call; where the mirror is definite,
// as for enabledAttribs_, GL is put into that state. The null program_ makes the next draw fetch
// its program anew.
void D3D8Device::InvalidateGLState() {
  dirty_ = uniformDirty_ = kDirtyAll;
  program_ = nullptr;
  keyFvf_ = 0xFFFFFFFF;
  glUseProgram(0);
  for (int i = 0; i < D3D8_ACTIVE_TEXTURE_STAGES; ++i) boundTexture_[i] = 0xFFFFFFFF;
  activeUnit_ = 0xFFFFFFFF;
  arrayBuffer_ = elementBuffer_ = 0xFFFFFFFF;
  attribBase_ = nullptr;
  attribStride_ = 0;
  attribFvf_ = 0xFFFFFFFF;
  attribBuffer_ = 0xFFFFFFFF;
  for (int i = 0; i < 16; ++i) glDisableVertexAttribArray(GLuint(i));
  enabledAttribs_ = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  glDisable(GL_SCISSOR_TEST);
  // Uploads count on rows without padding. ScaleToWindow sets 4 for its own upload and puts 1
  // back.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
}

// ---------------------------------------------------------------------------------------
// Cooperative level, reset, present

void D3D8Device::UpdateLostState() {
  // Windowed devices are not watched. This function moves coop_ just toward Lost; the way back
  // goes through TestCooperativeLevel, from Lost to NotReset, and Reset, from NotReset to Ok.
  if (params_.Windowed || !window_) return;
  Uint32 f = SDL_GetWindowFlags(window_);
  bool minimized = (f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 ||
                   (params_.hDeviceWindow && Win32_IsMinimized(params_.hDeviceWindow));
  bool focus = (f & SDL_WINDOW_INPUT_FOCUS) != 0;
  // Focus is watched only once the window has had it (a desktop without a window manager may
  // never report it).
  if (focus && !minimized) hadFocus_ = true;
  if (minimized || (hadFocus_ && !focus)) coop_ = Coop::Lost;
}

// The call that finds the window usable again still answers D3DERR_DEVICELOST and merely moves the
// state on. After ForceLost, with nothing wrong with the window, the first call gives DEVICELOST
// and the second DEVICENOTRESET, the cue to call Reset.
HRESULT D3D8Device::TestCooperativeLevel() {
  UpdateLostState();
  switch (coop_) {
    case Coop::Ok: return D3D_OK;
    case Coop::NotReset: return D3DERR_DEVICENOTRESET;
    case Coop::Lost: {
      bool usable = true;
      if (!params_.Windowed && window_ && !forcedLost_) {
        Uint32 f = SDL_GetWindowFlags(window_);
        usable = !(f & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) && (!hadFocus_ || (f & SDL_WINDOW_INPUT_FOCUS)) &&
                 !(params_.hDeviceWindow && Win32_IsMinimized(params_.hDeviceWindow));
      }
      if (usable) {
        coop_ = Coop::NotReset;
        forcedLost_ = false;
      }
      return D3DERR_DEVICELOST;
    }
  }
  return D3D_OK;
}

void D3D8Device::ForceLost() {
  coop_ = Coop::Lost;
  forcedLost_ = true;
}

HRESULT D3D8Device::Reset(D3DPRESENT_PARAMETERS* params) {
  if (!params || !MakeCurrent()) return D3DERR_INVALIDCALL;
  FlushPendingDeletes();
  UpdateLostState();
  // TestCooperativeLevel may itself move the state to NotReset while returning DEVICELOST, so
  // coop_ is tested again after it. A window that has just come back can thus be reset in this
  // same call.
  if (coop_ == Coop::Lost) {
    // Still lost (the window is not back yet).
    if (TestCooperativeLevel() == D3DERR_DEVICELOST && coop_ == Coop::Lost) return D3DERR_DEVICELOST;
  }
  if (defaultPoolLive_ > 0) {
    // Direct3D refuses a reset while default-pool resources live; the device stays lost.
    coop_ = Coop::NotReset;
    return D3DERR_INVALIDCALL;
  }
  // Works on a copy: neither params_ nor the caller's structure is changed until the size has been
  // accepted.
  D3DPRESENT_PARAMETERS p = *params;
  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  if (!p.BackBufferWidth) p.BackBufferWidth = UINT(std::max(dw, 1));
  if (!p.BackBufferHeight) p.BackBufferHeight = UINT(std::max(dh, 1));
  if (p.BackBufferWidth > UINT(maxTextureSize_) || p.BackBufferHeight > UINT(maxTextureSize_)) {
    coop_ = Coop::NotReset;
    return D3DERR_INVALIDCALL;
  }
  if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
  params_ = p;
  params->BackBufferWidth = p.BackBufferWidth;
  params->BackBufferHeight = p.BackBufferHeight;
  width_ = p.BackBufferWidth;
  height_ = p.BackBufferHeight;
  // The old bindings and blocks do not outlive the reset. With blocks_ empty, a token from before
  // it is refused by ApplyStateBlock.
  ReleaseBindings();
  blocks_.clear();
  if (!CreateFramebuffer()) {
    coop_ = Coop::NotReset;
    return D3DERR_NOTAVAILABLE;
  }
  ApplyPresentationInterval();
  SetDefaultState();
  InvalidateGLState();
  coop_ = Coop::Ok;
  // Focus has to be seen again before its absence counts as a loss, so a window that is not yet
  // focused after the reset does not lose the device at once.
  hadFocus_ = false;
  return D3D_OK;
}

namespace {

// The monotonic clock is not moved by changes to the time of day, and PaceFrame sleeps on the same
// clock, so its deadlines can be passed on as they are.
int64_t MonotonicNs() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

void D3D8Device::ApplyPresentationInterval() {
  // Waiting for the vertical sync is the swap interval 1; without it (or when the display
  // cannot wait) the frames are held to the mode's refresh rate by sleeping.
  bool vsync = params_.FullScreen_PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
  // Vertical sync is relied on just when the call succeeded and SDL reports interval 1 back. A
  // driver may accept the request without waiting, and the frames would then run without a limit.
  bool waits = SDL_GL_SetSwapInterval(vsync ? 1 : 0) == 0 && vsync && SDL_GL_GetSwapInterval() == 1;
  UINT hz = params_.FullScreen_RefreshRateInHz ? params_.FullScreen_RefreshRateInHz : 60;
  hz = std::min(std::max(hz, 10u), 1000u);
  // Whole nanoseconds per frame: 60 Hz gives 16666666. A period of 0 turns PaceFrame off, either
  // because the swap already waits or because pacing is not allowed.
  framePeriodNs_ = waits || !pacingAllowed_ ? 0 : 1000000000 / int64_t(hz);
  nextFrameNs_ = 0;
}

// On another thread the flag is stored and takes effect the next time the interval is applied,
// which Reset does.
void D3D8Device::AllowPacing(bool allow) {
  pacingAllowed_ = allow;
  if (MakeCurrent()) ApplyPresentationInterval();
}

// The environment is looked at once, at the first frame. A line is written when at least a second
// has passed since the last one, using the time really taken: 30 frames in 1.2 s give "fps 25.00".
void D3D8Device::CountFrameRate() {
  if (!fpsChecked_) {
    fpsChecked_ = true;
    if (const char* path = std::getenv("D3D8_FPS_FILE")) fpsFile_ = std::fopen(path, "w");
  }
  if (!fpsFile_) return;
  const int64_t now = MonotonicNs();
  if (!fpsSince_) fpsSince_ = now;
  ++fpsFrames_;
  if (now - fpsSince_ >= 1000000000) {
    std::fprintf(fpsFile_, "fps %.2f\n", double(fpsFrames_) * 1e9 / double(now - fpsSince_));
    std::fflush(fpsFile_);
    fpsSince_ = now;
    fpsFrames_ = 0;
  }
}

// Deadlines advance by a fixed period, not from the moment of waking, so small delays do not add
// up. With a period of 16.7 ms the first frame does not wait and sets the deadline 16.7 ms ahead;
// a frame done after 10 ms sleeps for the remaining 6.7.
void D3D8Device::PaceFrame() {
  if (!framePeriodNs_) return;
  int64_t now = MonotonicNs();
  // A frame that ran late starts the count again rather than hurrying the next ones.
  if (nextFrameNs_ == 0 || now > nextFrameNs_ + framePeriodNs_) nextFrameNs_ = now;
  if (now < nextFrameNs_) {
    timespec until;
    until.tv_sec = time_t(nextFrameNs_ / 1000000000);
    until.tv_nsec = long(nextFrameNs_ % 1000000000);
    // The deadline is an absolute time, so a sleep cut short by a signal is simply started again
    // with the same value.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
  }
  nextFrameNs_ += framePeriodNs_;
}

// Reads the off-screen picture into presentFrom_ and returns true when it equals presentLast_.
// After false the caller shows the picture and swaps the two buffers, so presentLast_ is what was
// shown last. presentValid_ must be cleared whenever the place that picture went to no longer
// holds it.
bool D3D8Device::ReadForWindow() {
  const size_t pixels = size_t(width_) * height_;
  if (presentFrom_.size() != pixels || presentLast_.size() != pixels) {
    presentFrom_.assign(pixels, 0);
    presentLast_.assign(pixels, 0);
    presentValid_ = false;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glReadPixels(0, 0, GLsizei(width_), GLsizei(height_), GL_BGRA, GL_UNSIGNED_BYTE, presentFrom_.data());
  // A picture the same as the last one (a still screen) is shown already. A few rows across
  // the middle are compared first: a moving picture differs there, and the whole comparison is
  // left for pictures that may be still.
  if (!presentValid_) return false;
  const size_t band = size_t(width_) * std::min<size_t>(height_, 8);
  // The start of a band of 8 rows about the centre: at 640 x 480 the band is 5120 pixels and
  // starts at pixel 151040, which is row 236. A picture of 8 rows or fewer is compared whole
  // already here.
  const size_t middle = (pixels - band) / 2;
  return std::memcmp(presentFrom_.data() + middle, presentLast_.data() + middle, band * sizeof(uint32_t)) == 0 &&
         std::memcmp(presentFrom_.data(), presentLast_.data(), pixels * sizeof(uint32_t)) == 0;
}

bool D3D8Device::ShowInWindowImage(int dw, int dh) {
  // A hidden window shows nothing; it keeps the GL way, where its buffer can be read back.
  if (!imageWanted_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_HIDDEN) || !windowImage_.Open(window_, dw, dh))
    return false;
  // The window image and the GL texture of ScaleToWindow share presentLast_ but are filled
  // separately. After a change from one to the other, the new one does not hold the last picture,
  // so it has to be filled even if nothing moved.
  if (!presentInImage_) {
    presentInImage_ = true;
    presentValid_ = false;
  }
  const bool unchanged = ReadForWindow();
  if (!unchanged) {
    // The image's rows run from the top, as the back buffer's rows read from GL do here.
    scaler_.Scale(presentFrom_.data(), int(width_), int(height_), windowImage_.Pixels(), dw, dh);
    // Swapping makes the picture just scaled the one to compare with next time, without copying
    // it. The old buffer is overwritten by the next read.
    presentFrom_.swap(presentLast_);
    presentValid_ = true;
  }
  // A failed Show gives up the window image from then on. Present goes on to ScaleToWindow in the
  // same call, and the cleared presentValid_ makes that one scale and upload the frame again.
  if (!windowImage_.Show()) {
    windowImage_.Close();
    imageWanted_ = false;
    presentValid_ = false;
    return false;
  }
  ++stats_.presentsScaled;
  ++stats_.presentsAsImages;
  if (unchanged) ++stats_.presentsUnchanged;
  return true;
}

// Brings presentTex_, a texture of the window's size, up to date for Present to blit one to one.
// An unchanged picture needs no scaling or upload, as the texture still holds it. If its
// framebuffer is incomplete, the result is false, Present falls back to a stretching blit, and the
// unchanged presentW_ and presentH_ have the next frame try again.
bool D3D8Device::ScaleToWindow(int dw, int dh) {
  if (presentW_ != dw || presentH_ != dh) {
    if (!presentTex_) glGenTextures(1, &presentTex_);
    if (!presentFbo_) glGenFramebuffers(1, &presentFbo_);
    GLBindTexture(presentTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, dw, dh, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, presentFbo_);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, presentTex_, 0);
    if (glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return false;
    presentW_ = dw;
    presentH_ = dh;
    presentTo_.assign(size_t(dw) * size_t(std::min(dh, kPresentStripRows)), 0);
    presentValid_ = false;
  }
  if (presentInImage_) {
    presentInImage_ = false;
    presentValid_ = false;
  }
  const bool unchanged = ReadForWindow();
  if (!unchanged) {
    // A strip at a time: the scaled picture needs no buffer of the window's size.
    GLBindTexture(presentTex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int y = 0; y < dh; y += kPresentStripRows) {
      // The last strip takes the rows that are left, so the height need not be a multiple of
      // kPresentStripRows.
      const int rows = std::min(kPresentStripRows, dh - y);
      scaler_.ScaleRows(presentFrom_.data(), int(width_), int(height_), presentTo_.data(), dw, dh, y, rows);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, dw, rows, GL_BGRA, GL_UNSIGNED_BYTE, presentTo_.data());
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    presentFrom_.swap(presentLast_);
    presentValid_ = true;
  }
  ++stats_.presentsScaled;
  if (unchanged) ++stats_.presentsUnchanged;
  return true;
}

// Direct3D's rectangles, window and region are not used: the whole back buffer goes to the
// device's own window. A lost device returns before anything is shown, and the caller learns of it
// through the result.
HRESULT D3D8Device::Present(const RECT*, const RECT*, HWND, const void*) {
  if (!MakeCurrent()) return D3DERR_INVALIDCALL;
  FlushPendingDeletes();
  UpdateLostState();
  if (coop_ != Coop::Ok) return D3DERR_DEVICELOST;
  bool shown = false;  // put into the window as an image, without GL's swap
  if (!direct_) {
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    // A blit into the window obeys the scissor test, so a rectangle left enabled would cut the
    // picture.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The copy to the window turns the rows over (the window's GL rows count from the bottom).
    // Of another size, the picture is scaled on the CPU: with the software renderer into an X
    // image put straight into the window, else into a texture of the window's size first (the
    // software renderer's filtered copy costs several times more than reading back, scaling and
    // a plain copy).
    const bool scaled = (UINT(dw) != width_ || UINT(dh) != height_) && dw > 0 && dh > 0;
    if (scaled && ShowInWindowImage(dw, dh)) {
      shown = true;
    } else if (scaled && ScaleToWindow(dw, dh)) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, presentFbo_);
      // The target's y runs from dh down to 0, which turns the picture over: source row 0,
      // Direct3D's top row, lands at the top of the window. The sizes are equal, so no filtering
      // is needed.
      glBlitFramebuffer(0, 0, dw, dh, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
      bool same = UINT(dw) == width_ && UINT(dh) == height_;
      glBlitFramebuffer(0, 0, GLint(width_), GLint(height_), 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                        same ? GL_NEAREST : GL_LINEAR);
    }
  }
  if (!shown) SDL_GL_SwapWindow(window_);
  glBindFramebuffer(GL_FRAMEBUFFER, DrawFramebuffer());
  // The next frame starts without the depth-stencil buffer when this one never tested it.
  zsPreferUnbound_ = !zsTestedThisFrame_;
  // Clear reads zsPreferUnbound_ at a whole depth clear: after a frame that tested depth, the
  // buffer stays bound and is cleared at once; after one that did not, the clear is put off.
  zsTestedThisFrame_ = false;
  CountFrameRate();
  if (const unsigned every = D3D8FragmentCount::ReportEvery())
    if (++countedFrames_ == every) {
      programs_.ReportFragments(every, double(width_) * double(height_));
      countedFrames_ = 0;
    }
  D3D8Texture::GiveBackIdle(this);
  // The wait comes after the picture is shown, so the frame just finished is not held back by it.
  PaceFrame();
  return D3D_OK;
}

// Returns rows from the top, each pixel as a 0xAARRGGBB value. The last two tests catch sums that
// wrap: x = 0xFFFFFFFF with w = 2 adds up to 1, which is within the width but less than x.
HRESULT D3D8Device::ReadBackBuffer(UINT x, UINT y, UINT w, UINT h, DWORD* argb) {
  if (!argb || w == 0 || h == 0 || x + w > width_ || y + h > height_ || x + w < x || y + h < y)
    return D3DERR_INVALIDCALL;
  if (!MakeCurrent()) return D3DERR_INVALIDCALL;
  // fbo_ is 0 while drawing goes to the window's buffers, so this line selects the right source in
  // both cases.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // The off-screen buffer's GL row y is Direct3D's row y; the window's rows count from the
  // bottom, so they are read the other way round.
  glReadPixels(GLint(x), GLRowOf(LONG(y), LONG(h)), GLsizei(w), GLsizei(h), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               argb);
  // Swaps rows in place from the outside in: with h = 3, rows 0 and 2 change places and row 1
  // stays. A single row needs nothing.
  if (direct_)
    for (UINT top = 0, bottom = h - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(argb + size_t(top) * w, argb + size_t(top + 1) * w, argb + size_t(bottom) * w);
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Simple queries

UINT D3D8Device::GetAvailableTextureMem() { return 256u * 1024u * 1024u; }

HRESULT D3D8Device::GetDirect3D(IDirect3D8** ppD3D8) {
  if (!ppD3D8) return D3DERR_INVALIDCALL;
  *ppD3D8 = d3d_;
  if (!d3d_) return D3DERR_INVALIDCALL;
  d3d_->AddRef();
  return D3D_OK;
}

// Fields not set here are 0. The numbers of stages and lights come from the same constants at
// which PrepareDraw stops, so an application that keeps to these limits has all of its stages and
// lights looked at.
HRESULT D3D8Device::GetDeviceCaps(D3DCAPS8* c) {
  if (!c) return D3DERR_INVALIDCALL;
  std::memset(c, 0, sizeof(*c));
  c->DeviceType = D3DDEVTYPE_HAL;
  c->PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  c->ZCmpCaps = c->AlphaCmpCaps = 0xFF;
  c->SrcBlendCaps = c->DestBlendCaps = 0x1FFF;
  c->TextureFilterCaps = 0x03030300;
  c->TextureAddressCaps = 0x1F;
  c->MaxTextureWidth = c->MaxTextureHeight = DWORD(maxTextureSize_);
  c->MaxTextureRepeat = 8192;
  c->MaxTextureAspectRatio = DWORD(maxTextureSize_);
  c->MaxAnisotropy = 1;
  c->MaxVertexW = 1e10f;
  c->GuardBandLeft = c->GuardBandTop = -8192.0f;
  c->GuardBandRight = c->GuardBandBottom = 8192.0f;
  c->StencilCaps = 0xFF;
  c->FVFCaps = 8;
  c->TextureOpCaps = 0x03FFFFFF;
  c->MaxTextureBlendStages = D3D8_ACTIVE_TEXTURE_STAGES;
  c->MaxSimultaneousTextures = D3D8_ACTIVE_TEXTURE_STAGES;
  c->MaxActiveLights = D3D8_MAX_ACTIVE_LIGHTS;
  c->MaxPointSize = 64.0f;
  c->MaxPrimitiveCount = 0xFFFFF;
  c->MaxVertexIndex = 0xFFFFFF;
  c->MaxStreams = 1;
  c->MaxStreamStride = 255;
  return D3D_OK;
}

// Reports the back buffer's size and format, not the desktop's. A refresh rate that was not asked
// for is given as 60, the rate ApplyPresentationInterval falls back on as well.
HRESULT D3D8Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  mode->Width = width_;
  mode->Height = height_;
  mode->RefreshRate = params_.FullScreen_RefreshRateInHz ? params_.FullScreen_RefreshRateInHz : 60;
  mode->Format = params_.BackBufferFormat;
  return D3D_OK;
}

HRESULT D3D8Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) {
  if (!p) return D3DERR_INVALIDCALL;
  *p = creation_;
  return D3D_OK;
}

BOOL D3D8Device::ShowCursor(BOOL show) {
  int prev = SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
  return prev == SDL_ENABLE;
}

HRESULT D3D8Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (index != 0 || !backBuffer_) return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT D3D8Device::GetRasterStatus(D3DRASTER_STATUS* status) {
  if (!status) return D3DERR_INVALIDCALL;
  status->InVBlank = FALSE;
  status->ScanLine = 0;
  return D3D_OK;
}

void D3D8Device::SetGammaRamp(DWORD, const D3DGAMMARAMP* ramp) {
  if (ramp) gamma_ = *ramp;
}

void D3D8Device::GetGammaRamp(D3DGAMMARAMP* ramp) {
  if (ramp) *ramp = gamma_;
}

// ---------------------------------------------------------------------------------------
// Resources

HRESULT D3D8Device::CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DTexture8** tex) {
  if (!tex) return D3DERR_INVALIDCALL;
  *tex = nullptr;
  // SetRenderTarget accepts no surface but the device's own, so textures meant for drawing into
  // are refused at creation.
  if (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)) return D3DERR_NOTAVAILABLE;
  return D3D8Texture::Create(this, w, h, levels, usage, format, pool, tex);
}

HRESULT D3D8Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** vb) {
  if (!vb) return D3DERR_INVALIDCALL;
  *vb = nullptr;
  return D3D8VertexBuffer::Create(this, length, usage, fvf, pool, vb);
}

HRESULT D3D8Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer8** ib) {
  if (!ib) return D3DERR_INVALIDCALL;
  *ib = nullptr;
  return D3D8IndexBuffer::Create(this, length, usage, format, pool, ib);
}

HRESULT D3D8Device::CreateRenderTarget(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, BOOL, IDirect3DSurface8** s) {
  if (s) *s = nullptr;
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3D8Device::CreateDepthStencilSurface(UINT, UINT, D3DFORMAT, D3DMULTISAMPLE_TYPE, IDirect3DSurface8** s) {
  if (s) *s = nullptr;
  return D3DERR_NOTAVAILABLE;
}

HRESULT D3D8Device::CreateImageSurface(UINT w, UINT h, D3DFORMAT format, IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  // Formats unknown to D3D8_FormatInfo are refused here, since CopyRects uses that entry of its
  // destination's format without testing it for null.
  if (w == 0 || h == 0 || w > 16384 || h > 16384 || !D3D8_FormatInfo(format)) return D3DERR_INVALIDCALL;
  *surface = new D3D8Surface(this, w, h, format, 0, true);
  return D3D_OK;
}

HRESULT D3D8Device::CopyRects(IDirect3DSurface8* srcI, const RECT* srcRects, UINT count, IDirect3DSurface8* dstI,
                              const POINT* dstPoints) {
  if (!srcI || !dstI) return D3DERR_INVALIDCALL;
  D3D8Surface* src = static_cast<D3D8Surface*>(srcI);
  D3D8Surface* dst = static_cast<D3D8Surface*>(dstI);
  if (!dst->Bits()) return D3DERR_INVALIDCALL;
  // Two kinds of source are possible: the back buffer, read from GL into a 32-bit destination, or
  // a surface with memory in the same format as the destination. The destination needs memory in
  // both cases, which the test above ensures.
  const bool fromBack = src == backBuffer_;
  if (!fromBack && (!src->Bits() || src->Format() != dst->Format())) return D3DERR_INVALIDCALL;
  if (fromBack && !MakeCurrent()) return D3DERR_INVALIDCALL;
  if (fromBack && dst->Format() != D3DFMT_A8R8G8B8 && dst->Format() != D3DFMT_X8R8G8B8) return D3DERR_INVALIDCALL;
  RECT whole{0, 0, LONG(src->Width()), LONG(src->Height())};
  // Without rectangles the whole source is copied once, whatever count says. Without points a
  // rectangle lands at its own position: one at 10, 20 goes to 10, 20.
  UINT n = srcRects ? count : 1;
  const UINT bpp = D3D8_FormatInfo(dst->Format())->bytesPerPixel;
  for (UINT i = 0; i < n; ++i) {
    RECT r = srcRects ? srcRects[i] : whole;
    POINT p = dstPoints ? dstPoints[i] : POINT{r.left, r.top};
    // Rectangles are checked one at a time as they are copied, so when the third is refused the
    // first two have already been written and uploaded.
    if (r.left < 0 || r.top < 0 || r.right <= r.left || r.bottom <= r.top || LONG(src->Width()) < r.right ||
        LONG(src->Height()) < r.bottom)
      return D3DERR_INVALIDCALL;
    LONG w = r.right - r.left, h = r.bottom - r.top;
    if (p.x < 0 || p.y < 0 || p.x + w > LONG(dst->Width()) || p.y + h > LONG(dst->Height())) return D3DERR_INVALIDCALL;
    for (LONG y = 0; y < h; ++y) {
      BYTE* d = dst->Bits() + size_t(p.y + y) * dst->Pitch() + size_t(p.x) * bpp;
      if (fromBack) {
        ReadBackBuffer(UINT(r.left), UINT(r.top + y), UINT(w), 1, reinterpret_cast<DWORD*>(d));
      } else {
        const BYTE* s = src->Bits() + size_t(r.top + y) * src->Pitch() + size_t(r.left) * bpp;
        // Source and destination may be the same surface, where a row moved sideways can overlap
        // itself; memcpy would not allow that.
        std::memmove(d, s, size_t(w) * bpp);
      }
    }
    dst->UploadRect(RECT{p.x, p.y, p.x + w, p.y + h});
  }
  return D3D_OK;
}

HRESULT D3D8Device::UpdateTexture(IDirect3DBaseTexture8* srcI, IDirect3DBaseTexture8* dstI) {
  if (!srcI || !dstI) return D3DERR_INVALIDCALL;
  D3D8Texture* src = static_cast<D3D8Texture*>(srcI);
  D3D8Texture* dst = static_cast<D3D8Texture*>(dstI);
  // A level is copied below as one block, with no account taken of differing pitches, so format
  // and top size have to match. The textures may differ in their number of levels: the ones both
  // have are copied.
  if (src->Format() != dst->Format() || src->Width(0) != dst->Width(0) || src->Height(0) != dst->Height(0))
    return D3DERR_INVALIDCALL;
  DWORD levels = std::min(src->GetLevelCount(), dst->GetLevelCount());
  for (DWORD l = 0; l < levels; ++l) {
    std::memcpy(dst->Bits(l), src->Bits(l), size_t(src->Pitch(l)) * src->Height(l));
    dst->MarkDirty(l, RECT{0, 0, LONG(dst->Width(l)), LONG(dst->Height(l))});
  }
  return D3D_OK;
}

HRESULT D3D8Device::GetFrontBuffer(IDirect3DSurface8* destI) {
  if (!destI) return D3DERR_INVALIDCALL;
  D3D8Surface* dest = static_cast<D3D8Surface*>(destI);
  // The destination may be larger than the back buffer. Rows are therefore read one by one at its
  // own pitch, and what lies to the right and below is left as it was.
  if (!dest->Bits() || dest->Format() != D3DFMT_A8R8G8B8 || dest->Width() < width_ || dest->Height() < height_)
    return D3DERR_INVALIDCALL;
  if (!MakeCurrent()) return D3DERR_INVALIDCALL;
  for (UINT y = 0; y < height_; ++y)
    ReadBackBuffer(0, y, width_, 1, reinterpret_cast<DWORD*>(dest->Bits() + size_t(y) * dest->Pitch()));
  return D3D_OK;
}

HRESULT D3D8Device::SetRenderTarget(IDirect3DSurface8* rt, IDirect3DSurface8* zs) {
  // Only the device's own back buffer and depth buffer exist.
  if (rt && rt != backBuffer_) return D3DERR_INVALIDCALL;
  if (zs && zs != depthSurface_) return D3DERR_INVALIDCALL;
  return D3D_OK;
}

HRESULT D3D8Device::GetRenderTarget(IDirect3DSurface8** rt) { return GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, rt); }

HRESULT D3D8Device::GetDepthStencilSurface(IDirect3DSurface8** zs) {
  if (!zs) return D3DERR_INVALIDCALL;
  *zs = depthSurface_;
  if (!depthSurface_) return D3DERR_NOTFOUND;
  depthSurface_->AddRef();
  return D3D_OK;
}

// Goes to unit 0 and records the name there, so ApplyTextures can tell what stage 0 has bound. It
// binds without comparing, which makes it usable when the record may be out of date.
void D3D8Device::GLBindTexture(GLuint name) {
  if (activeUnit_ != 0) {
    glActiveTexture(GL_TEXTURE0);
    activeUnit_ = 0;
  }
  glBindTexture(GL_TEXTURE_2D, name);
  boundTexture_[0] = name;
}

void D3D8Device::GLBindArrayBuffer(GLuint name) {
  if (arrayBuffer_ != name) {
    glBindBuffer(GL_ARRAY_BUFFER, name);
    arrayBuffer_ = name;
  }
}

void D3D8Device::GLBindElementBuffer(GLuint name) {
  if (elementBuffer_ != name) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
    elementBuffer_ = name;
  }
}

// One texture may be bound to several stages, so all records are searched.
void D3D8Device::ForgetTexture(GLuint name) {
  for (auto& b : boundTexture_)
    if (b == name) b = 0xFFFFFFFF;
}

void D3D8Device::ForgetBuffer(GLuint name) {
  if (arrayBuffer_ == name) arrayBuffer_ = 0xFFFFFFFF;
  if (elementBuffer_ == name) elementBuffer_ = 0xFFFFFFFF;
  // The vertex pointers last set refer to this buffer. The unknown FVF makes SetupVertexArrays set
  // them again, even if a new buffer gets the same name and everything else matches.
  if (attribBuffer_ == name) attribFvf_ = 0xFFFFFFFF;
}

// ---------------------------------------------------------------------------------------
// Scene and clear

HRESULT D3D8Device::BeginScene() {
  // The flag catches calls that do not pair up; the draw methods do not look at it.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT D3D8Device::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT D3D8Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z, DWORD stencil) {
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthSurface_) return D3DERR_INVALIDCALL;
  if (count && !rects) return D3DERR_INVALIDCALL;
  if (!MakeCurrent()) return D3DERR_INVALIDCALL;
  if (colorFbo_ && (flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL))) {
    // A clear can be put off just when it covers the whole buffer, because the pending values
    // replace everything in it. A viewport of 640 x 480 at 0, 0 on a back buffer of that size
    // qualifies; any rectangle, even a full one, does not.
    const bool whole = count == 0 && viewport_.X == 0 && viewport_.Y == 0 && viewport_.Width >= width_ &&
                       viewport_.Height >= height_;
    if (whole && (!zsBound_ || zsPreferUnbound_)) {
      // The whole depth-stencil buffer is cleared when a draw first needs it, if one does.
      if (flags & D3DCLEAR_ZBUFFER) {
        zsPendingDepth_ = true;
        zsPendingDepthValue_ = std::min(std::max(double(z), 0.0), 1.0);
        // Depth writes skipped so far no longer matter: this clear would have overwritten them.
        zsWritesDropped_ = false;
      }
      if (flags & D3DCLEAR_STENCIL) {
        zsPendingStencil_ = true;
        zsPendingStencilValue_ = GLint(stencil & 0xFF);
      }
      if (zsBound_) {
        glBindFramebuffer(GL_FRAMEBUFFER, colorFbo_);
        zsBound_ = false;
      }
      // What was put off is taken out, so the rest of the function clears the colour alone, or
      // returns early when no colour clear was asked for.
      flags &= ~DWORD(D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    } else if (!zsBound_) {
      BindDepthStencil();  // a part of it: it must hold what it holds
    }
  }
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    float c[4];
    ColorToVec(color, c);
    glClearColor(c[0], c[1], c[2], c[3]);
    // glClear obeys the write masks, so a mask left by the last draw would limit the clear. The
    // mask is opened here and its group marked dirty, which has the next draw restore it. Depth
    // and stencil below work the same way.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    mask |= GL_COLOR_BUFFER_BIT;
    dirty_ |= kDirtyBlend;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    glClearDepth(std::min(std::max(double(z), 0.0), 1.0));
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
    dirty_ |= kDirtyDepth;
  }
  if (flags & D3DCLEAR_STENCIL) {
    glClearStencil(GLint(stencil & 0xFF));
    glStencilMask(0xFF);
    mask |= GL_STENCIL_BUFFER_BIT;
    dirty_ |= kDirtyStencil;
  }
  if (!mask) return D3D_OK;
  // Direct3D clears the viewport, or the given rectangles inside it.
  LONG vx0 = LONG(viewport_.X), vy0 = LONG(viewport_.Y);
  LONG vx1 = std::min(LONG(viewport_.X + viewport_.Width), LONG(width_));
  LONG vy1 = std::min(LONG(viewport_.Y + viewport_.Height), LONG(height_));
  glEnable(GL_SCISSOR_TEST);
  UINT n = count ? count : 1;
  for (UINT i = 0; i < n; ++i) {
    LONG x0 = vx0, y0 = vy0, x1 = vx1, y1 = vy1;
    if (count) {
      // Intersects the rectangle with the viewport: x from 600 to 700 in a viewport ending at 640
      // clears 600 to 640. One that lies outside comes out empty and is skipped, as GL refuses a
      // negative scissor size.
      x0 = std::max(x0, rects[i].x1);
      y0 = std::max(y0, rects[i].y1);
      x1 = std::min(x1, rects[i].x2);
      y1 = std::min(y1, rects[i].y2);
    }
    if (x1 <= x0 || y1 <= y0) continue;
    glScissor(GLint(x0), GLRowOf(y0, y1 - y0), GLsizei(x1 - x0), GLsizei(y1 - y0));
    glClear(mask);
  }
  // Other code here draws and blits with the scissor test off, so it must not stay on.
  glDisable(GL_SCISSOR_TEST);
  return D3D_OK;
}

// Moves drawing to the framebuffer that has depth-stencil and carries out the clears that Clear or
// CreateFramebuffer put off. Without a pending clear the buffer still holds its earlier contents.
// The clears open the write masks and mark those groups dirty, so this has to come before
// ApplyFixedState.
void D3D8Device::BindDepthStencil() {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  zsBound_ = true;
  if (zsWritesDropped_ && std::getenv("D3D8_TRACE_FB"))
    std::fprintf(stderr, "d3d8: depth is tested after depth writes drawn without the depth buffer\n");
  zsWritesDropped_ = false;
  if (!zsPendingDepth_ && !zsPendingStencil_) return;
  GLbitfield mask = 0;
  if (zsPendingDepth_) {
    glClearDepth(zsPendingDepthValue_);
    glDepthMask(GL_TRUE);
    mask |= GL_DEPTH_BUFFER_BIT;
    dirty_ |= kDirtyDepth;
  }
  if (zsPendingStencil_) {
    glClearStencil(zsPendingStencilValue_);
    glStencilMask(0xFF);
    mask |= GL_STENCIL_BUFFER_BIT;
    dirty_ |= kDirtyStencil;
  }
  glDisable(GL_SCISSOR_TEST);
  glClear(mask);
  zsPendingDepth_ = zsPendingStencil_ = false;
}

void D3D8Device::NoteDepthStencilUse() {
  const bool depth = rs_[D3DRS_ZENABLE] != 0;
  // A depth function of ALWAYS passes without looking at the stored depth, so it does not count as
  // a test. Stencil counts whenever it is enabled, whatever its function.
  if ((depth && rs_[D3DRS_ZFUNC] != D3DCMP_ALWAYS) || rs_[D3DRS_STENCILENABLE]) {
    zsTestedThisFrame_ = true;
    if (!zsBound_) BindDepthStencil();
    return;
  }
  if (zsBound_) return;
  ++stats_.drawsWithoutDepthBuffer;
  // Nothing reads these values before the next whole clear, unless a later draw of this frame
  // tests depth (then the frames after this one keep the depth buffer bound).
  if (depth && rs_[D3DRS_ZWRITEENABLE]) zsWritesDropped_ = true;
}

// ---------------------------------------------------------------------------------------
// Transforms, viewport, material, lights, clip planes

int D3D8_TransformSlot(D3DTRANSFORMSTATETYPE s) {
  // Maps the sparse Direct3D numbers to indexes into transforms_: D3DTS_TEXTURE2 gives
  // kTransformTexture0 + 2. The result is -1 for a state without a slot, which callers must test
  // before indexing.
  if (s == D3DTS_WORLD) return kTransformWorld;
  if (s == D3DTS_VIEW) return kTransformView;
  if (s == D3DTS_PROJECTION) return kTransformProjection;
  if (s >= D3DTS_TEXTURE0 && s <= D3DTS_TEXTURE7) return kTransformTexture0 + int(s - D3DTS_TEXTURE0);
  return -1;
}

// The reverse of D3D8_TransformSlot for the slots it returns. A slot below the texture ones that
// is none of the three named is not caught.
D3DTRANSFORMSTATETYPE D3D8_TransformOfSlot(int slot) {
  if (slot == kTransformWorld) return D3DTS_WORLD;
  if (slot == kTransformView) return D3DTS_VIEW;
  if (slot == kTransformProjection) return D3DTS_PROJECTION;
  return D3DTRANSFORMSTATETYPE(D3DTS_TEXTURE0 + (slot - kTransformTexture0));
}

HRESULT D3D8Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) {
  if (!m) return D3DERR_INVALIDCALL;
  int slot = D3D8_TransformSlot(state);
  if (slot < 0) return D3D_OK;  // other world matrices (vertex blending) are not used
  // While a block is recorded the value goes into it and the device keeps its own, as in the other
  // setters that test recording_. The arguments are checked before this, so a bad value is not
  // recorded.
  if (recording_) {
    recording_->RecordTransform(slot, *m);
    return D3D_OK;
  }
  // Setting the same matrix again marks nothing. The comparison is by bytes, so 0.0 and -0.0 count
  // as different, which costs at most one needless upload.
  if (std::memcmp(&transforms_[slot], m, sizeof(*m)) == 0) return D3D_OK;
  transforms_[slot] = *m;
  // ApplyUniforms sends lights in view space, so a new view moves them too. A new world matrix
  // leaves them where they are.
  if (slot == kTransformView) {
    dirty_ |= kDirtyTransforms | kDirtyLights;
    uniformDirty_ |= kDirtyTransforms | kDirtyLights;
  } else if (slot <= kTransformProjection) {
    dirty_ |= kDirtyTransforms;
    uniformDirty_ |= kDirtyTransforms;
  }
  return D3D_OK;
}

HRESULT D3D8Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m) {
  if (!m) return D3DERR_INVALIDCALL;
  int slot = D3D8_TransformSlot(state);
  if (slot < 0) {
    Identity(m);
    return D3D_OK;
  }
  *m = transforms_[slot];
  return D3D_OK;
}

HRESULT D3D8Device::MultiplyTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) {
  if (!m) return D3DERR_INVALIDCALL;
  int slot = D3D8_TransformSlot(state);
  if (slot < 0) return D3D_OK;
  D3DMATRIX r;
  // The given matrix is the left factor, so with row vectors it acts before the current one. While
  // recording, "current" is still the device's matrix and not one recorded earlier, because
  // SetTransform leaves transforms_ alone then.
  Multiply(&r, *m, transforms_[slot]);
  return SetTransform(state, &r);
}

HRESULT D3D8Device::SetViewport(const D3DVIEWPORT8* vp) {
  if (!vp || vp->Width == 0 || vp->Height == 0 || vp->X + vp->Width > width_ || vp->Y + vp->Height > height_ ||
      vp->MinZ < 0.0f || vp->MaxZ > 1.0f)
    return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordViewport(*vp);
    return D3D_OK;
  }
  viewport_ = *vp;
  dirty_ |= kDirtyViewport;
  // The fixed GL viewport and the program's screen uniform both depend on the viewport, so it is
  // marked in both sets.
  uniformDirty_ |= kDirtyViewport;
  return D3D_OK;
}

HRESULT D3D8Device::GetViewport(D3DVIEWPORT8* vp) {
  if (!vp) return D3DERR_INVALIDCALL;
  *vp = viewport_;
  return D3D_OK;
}

HRESULT D3D8Device::SetMaterial(const D3DMATERIAL8* m) {
  if (!m) return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordMaterial(*m);
    return D3D_OK;
  }
  if (std::memcmp(&material_, m, sizeof(*m)) == 0) return D3D_OK;
  material_ = *m;
  // Material colours are uniforms and not part of the program key, so dirty_ is not touched.
  uniformDirty_ |= kDirtyMaterial;
  return D3D_OK;
}

HRESULT D3D8Device::GetMaterial(D3DMATERIAL8* m) {
  if (!m) return D3DERR_INVALIDCALL;
  *m = material_;
  return D3D_OK;
}

// Bounds the growth of lights_, which is sized by the highest index used: setting light 4095 makes
// 4096 entries, and 4096 is refused.
static const DWORD kMaxLightIndex = 4096;

HRESULT D3D8Device::SetLight(DWORD index, const D3DLIGHT8* light) {
  if (!light || index >= kMaxLightIndex || light->Type < D3DLIGHT_POINT || light->Type > D3DLIGHT_DIRECTIONAL)
    return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordLight(index, *light);
    return D3D_OK;
  }
  if (index >= lights_.size()) {
    lights_.resize(index + 1);
    lightSet_.resize(index + 1, false);
  }
  lights_[index].light = *light;
  lightSet_[index] = true;
  // A light that is off affects nothing drawn; LightEnable marks the same groups when it is
  // switched on. For one that is on, the key is marked too, since the light's type is part of it.
  if (lights_[index].enabled) {
    dirty_ |= kDirtyKey | kDirtyLights;
    uniformDirty_ |= kDirtyLights;
  }
  return D3D_OK;
}

HRESULT D3D8Device::GetLight(DWORD index, D3DLIGHT8* light) {
  if (!light || index >= lights_.size() || !lightSet_[index]) return D3DERR_INVALIDCALL;
  *light = lights_[index].light;
  return D3D_OK;
}

HRESULT D3D8Device::LightEnable(DWORD index, BOOL enable) {
  if (index >= kMaxLightIndex) return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordLightEnable(index, enable != FALSE);
    return D3D_OK;
  }
  if (index >= lights_.size()) {
    lights_.resize(index + 1);
    lightSet_.resize(index + 1, false);
  }
  if (!lightSet_[index]) {
    // Enabling a light never set gives the default light: white, directional, along +z.
    D3DLIGHT8 l{};
    l.Type = D3DLIGHT_DIRECTIONAL;
    l.Diffuse = D3DCOLORVALUE{1, 1, 1, 0};
    l.Direction = D3DVECTOR{0, 0, 1};
    lights_[index].light = l;
    lightSet_[index] = true;
  }
  if (lights_[index].enabled != (enable != FALSE)) {
    lights_[index].enabled = enable != FALSE;
    dirty_ |= kDirtyKey | kDirtyLights;
    uniformDirty_ |= kDirtyLights;
  }
  return D3D_OK;
}

HRESULT D3D8Device::GetLightEnable(DWORD index, BOOL* enable) {
  if (!enable || index >= lights_.size() || !lightSet_[index]) return D3DERR_INVALIDCALL;
  *enable = lights_[index].enabled ? TRUE : FALSE;
  return D3D_OK;
}

bool D3D8Device::LightAt(DWORD index, D3DLIGHT8* light, bool* enabled) const {
  if (index >= lights_.size() || !lightSet_[index]) return false;
  *light = lights_[index].light;
  *enabled = lights_[index].enabled;
  return true;
}

HRESULT D3D8Device::SetClipPlane(DWORD index, const float* plane) {
  if (!plane || index >= 6) return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordClipPlane(index, plane);
    return D3D_OK;
  }
  std::memcpy(clipPlanes_[index], plane, sizeof(clipPlanes_[index]));
  return D3D_OK;
}

HRESULT D3D8Device::GetClipPlane(DWORD index, float* plane) {
  if (!plane || index >= 6) return D3DERR_INVALIDCALL;
  std::memcpy(plane, clipPlanes_[index], sizeof(clipPlanes_[index]));
  return D3D_OK;
}

HRESULT D3D8Device::SetClipStatus(const D3DCLIPSTATUS8* status) {
  if (!status) return D3DERR_INVALIDCALL;
  clipStatus_ = *status;
  return D3D_OK;
}

HRESULT D3D8Device::GetClipStatus(D3DCLIPSTATUS8* status) {
  if (!status) return D3DERR_INVALIDCALL;
  *status = clipStatus_;
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Render and texture stage states

namespace {
// The bits are written as numbers but have to agree with the kDirty constants tested by
// PrepareDraw, ApplyFixedState and ApplyUniforms, so a change there must be made here as well. A
// state that returns 0 is stored and can be read back, and causes no work at the next draw.
DWORD DirtyForRenderState(DWORD s) {
  switch (s) {
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
    case D3DRS_ZBIAS: return 1u << 9;  // depth
    case D3DRS_ALPHABLENDENABLE:
    case D3DRS_SRCBLEND:
    case D3DRS_DESTBLEND:
    case D3DRS_BLENDOP:
    case D3DRS_COLORWRITEENABLE: return 1u << 8;  // blend
    case D3DRS_STENCILENABLE:
    case D3DRS_STENCILFAIL:
    case D3DRS_STENCILZFAIL:
    case D3DRS_STENCILPASS:
    case D3DRS_STENCILFUNC:
    case D3DRS_STENCILREF:
    case D3DRS_STENCILMASK:
    case D3DRS_STENCILWRITEMASK: return 1u << 10;  // stencil
    case D3DRS_CULLMODE:
    case D3DRS_FILLMODE:
    case D3DRS_DITHERENABLE: return 1u << 11;  // raster
    case D3DRS_ALPHATESTENABLE:
    case D3DRS_ALPHAFUNC:
    case D3DRS_LIGHTING:
    case D3DRS_FOGENABLE:
    case D3DRS_FOGTABLEMODE:
    case D3DRS_FOGVERTEXMODE:
    case D3DRS_RANGEFOGENABLE:
    case D3DRS_SPECULARENABLE:
    case D3DRS_NORMALIZENORMALS:
    case D3DRS_LOCALVIEWER:
    case D3DRS_COLORVERTEX:
    case D3DRS_DIFFUSEMATERIALSOURCE:
    case D3DRS_SPECULARMATERIALSOURCE:
    case D3DRS_AMBIENTMATERIALSOURCE:
    case D3DRS_EMISSIVEMATERIALSOURCE: return 1u << 0;  // program key
    case D3DRS_ALPHAREF: return 1u << 6;
    case D3DRS_FOGCOLOR:
    case D3DRS_FOGSTART:
    case D3DRS_FOGEND:
    case D3DRS_FOGDENSITY: return 1u << 4;
    case D3DRS_TEXTUREFACTOR: return 1u << 5;
    case D3DRS_AMBIENT: return 1u << 13;
    default: return 0;
  }
}
}  // namespace

HRESULT D3D8Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (DWORD(state) >= D3D8_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordRenderState(state, value);
    return D3D_OK;
  }
  if (rs_[state] == value) return D3D_OK;
  rs_[state] = value;
  DWORD d = DirtyForRenderState(state);
  // One table serves both sets: dirty_ drives the fixed GL state and the program key,
  // uniformDirty_ the values sent to the program. A bit that means nothing to one of them is
  // ignored there.
  dirty_ |= d;
  uniformDirty_ |= d;
  return D3D_OK;
}

HRESULT D3D8Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (!value || DWORD(state) >= D3D8_RENDERSTATE_COUNT) return D3DERR_INVALIDCALL;
  *value = rs_[state];
  return D3D_OK;
}

HRESULT D3D8Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
  if (stage >= D3D8_MAX_TEXTURE_STAGES || DWORD(type) >= D3D8_TSS_COUNT) return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordTextureStageState(stage, type, value);
    return D3D_OK;
  }
  if (tss_[stage][type] == value) return D3D_OK;
  tss_[stage][type] = value;
  if (stage < D3D8_ACTIVE_TEXTURE_STAGES) {
    // The sampling states named here are set on the texture by ApplyTextures. The others are
    // treated as able to change the program, so they mark the key, and PrepareDraw finds out
    // whether it really differs.
    switch (type) {
      case D3DTSS_MAGFILTER:
      case D3DTSS_MINFILTER:
      case D3DTSS_MIPFILTER:
      case D3DTSS_ADDRESSU:
      case D3DTSS_ADDRESSV:
      case D3DTSS_BORDERCOLOR:
      case D3DTSS_MAXMIPLEVEL: dirty_ |= kDirtyTextures; break;
      default: dirty_ |= kDirtyKey; break;
    }
  }
  return D3D_OK;
}

HRESULT D3D8Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value) {
  if (!value || stage >= D3D8_MAX_TEXTURE_STAGES || DWORD(type) >= D3D8_TSS_COUNT) return D3DERR_INVALIDCALL;
  *value = tss_[stage][type];
  return D3D_OK;
}

HRESULT D3D8Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* tex) {
  if (stage >= D3D8_MAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
  if (recording_) {
    recording_->RecordTexture(stage, tex);
    return D3D_OK;
  }
  if (textures_[stage] == tex) return D3D_OK;
  // The new texture is referenced before the old one is released, and the release comes last, when
  // the slot already names the new one. If it frees the old texture, nothing here points to it any
  // more.
  if (tex) ResourceOf(tex)->AddInternalRef();
  IDirect3DBaseTexture8* old = textures_[stage];
  textures_[stage] = tex;
  if (stage < D3D8_ACTIVE_TEXTURE_STAGES) {
    // Whether a stage has a texture is part of the program; which one is only a binding.
    if ((old == nullptr) != (tex == nullptr)) dirty_ |= kDirtyKey;
    dirty_ |= kDirtyTextures;
  }
  if (old) ResourceOf(old)->ReleaseInternalRef();
  return D3D_OK;
}

HRESULT D3D8Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** tex) {
  if (!tex || stage >= D3D8_MAX_TEXTURE_STAGES) return D3DERR_INVALIDCALL;
  *tex = textures_[stage];
  if (*tex) (*tex)->AddRef();
  return D3D_OK;
}

HRESULT D3D8Device::ValidateDevice(DWORD* passes) {
  if (passes) *passes = 1;
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// State blocks

HRESULT D3D8Device::BeginStateBlock() {
  if (recording_) return D3DERR_INVALIDCALL;
  recording_ = std::make_unique<D3D8StateBlock>(this);
  return D3D_OK;
}

HRESULT D3D8Device::EndStateBlock(DWORD* token) {
  if (!recording_ || !token) return D3DERR_INVALIDCALL;
  // A token is the slot's index plus 1, so 0 names no block. Slots emptied by DeleteStateBlock are
  // used again: with tokens 1, 2 and 3 given out and 2 deleted, the next block gets 2.
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (!blocks_[i]) {
      blocks_[i] = std::move(recording_);
      *token = DWORD(i + 1);
      return D3D_OK;
    }
  }
  blocks_.push_back(std::move(recording_));
  *token = DWORD(blocks_.size());
  return D3D_OK;
}

HRESULT D3D8Device::ApplyStateBlock(DWORD token) {
  if (recording_ || token == 0 || token > blocks_.size() || !blocks_[token - 1]) return D3DERR_INVALIDCALL;
  blocks_[token - 1]->Apply();
  return D3D_OK;
}

HRESULT D3D8Device::CaptureStateBlock(DWORD token) {
  if (recording_ || token == 0 || token > blocks_.size() || !blocks_[token - 1]) return D3DERR_INVALIDCALL;
  blocks_[token - 1]->Capture();
  return D3D_OK;
}

HRESULT D3D8Device::DeleteStateBlock(DWORD token) {
  if (recording_ || token == 0 || token > blocks_.size() || !blocks_[token - 1]) return D3DERR_INVALIDCALL;
  blocks_[token - 1].reset();
  return D3D_OK;
}

HRESULT D3D8Device::CreateStateBlock(D3DSTATEBLOCKTYPE type, DWORD* token) {
  if (!token || recording_ || type < D3DSBT_ALL || type > D3DSBT_VERTEXSTATE) return D3DERR_INVALIDCALL;
  auto block = std::make_unique<D3D8StateBlock>(this);
  block->MarkAll(type);
  block->Capture();
  // Hands the finished block to EndStateBlock, which files whatever recording_ holds. It is put
  // there after Capture and was tested to be empty, so no recording in progress is lost.
  recording_ = std::move(block);
  return EndStateBlock(token);
}

// ---------------------------------------------------------------------------------------
// Vertex input

HRESULT D3D8Device::SetVertexShader(DWORD handle) {
  if (recording_) {
    recording_->RecordVertexShader(handle);
    return D3D_OK;
  }
  // The handle is used as a vertex format (FVF). No dirty bit is needed, as PrepareDraw compares
  // the format with keyFvf_ at each draw.
  fvf_ = handle;
  return D3D_OK;
}

HRESULT D3D8Device::GetVertexShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = fvf_;
  return D3D_OK;
}

HRESULT D3D8Device::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* vbI, UINT stride) {
  // There is one stream. Clearing another is accepted as having nothing to do, while setting one
  // is refused.
  if (stream != 0) return vbI ? D3DERR_INVALIDCALL : D3D_OK;
  if (recording_) {
    recording_->RecordStreamSource(vbI, stride);
    return D3D_OK;
  }
  D3D8VertexBuffer* vb = static_cast<D3D8VertexBuffer*>(vbI);
  // Referenced before the old one is released: when the same buffer is set again, releasing first
  // could drop its last reference. SetIndices keeps the same order.
  if (vb) vb->AddInternalRef();
  if (stream_) stream_->ReleaseInternalRef();
  stream_ = vb;
  stride_ = stride;
  return D3D_OK;
}

HRESULT D3D8Device::GetStreamSource(UINT stream, IDirect3DVertexBuffer8** vb, UINT* stride) {
  if (!vb || !stride || stream != 0) return D3DERR_INVALIDCALL;
  *vb = stream_;
  *stride = stride_;
  if (stream_) stream_->AddRef();
  return D3D_OK;
}

// Unlike GetStreamSource, this takes no reference, so the pointer is good just as long as the
// buffer stays bound or is held otherwise. IndicesValue works the same way.
IDirect3DVertexBuffer8* D3D8Device::StreamValue(UINT* stride) const {
  *stride = stride_;
  return stream_;
}

HRESULT D3D8Device::SetIndices(IDirect3DIndexBuffer8* ibI, UINT baseVertex) {
  if (recording_) {
    recording_->RecordIndices(ibI, baseVertex);
    return D3D_OK;
  }
  D3D8IndexBuffer* ib = static_cast<D3D8IndexBuffer*>(ibI);
  if (ib) ib->AddInternalRef();
  if (indices_) indices_->ReleaseInternalRef();
  indices_ = ib;
  baseVertex_ = baseVertex;
  return D3D_OK;
}

HRESULT D3D8Device::GetIndices(IDirect3DIndexBuffer8** ib, UINT* baseVertex) {
  if (!ib || !baseVertex) return D3DERR_INVALIDCALL;
  *ib = indices_;
  *baseVertex = baseVertex_;
  if (indices_) indices_->AddRef();
  return D3D_OK;
}

IDirect3DIndexBuffer8* D3D8Device::IndicesValue(UINT* base) const {
  *base = baseVertex_;
  return indices_;
}

HRESULT D3D8Device::SetPixelShader(DWORD handle) {
  if (handle != 0) return D3DERR_INVALIDCALL;  // only the fixed-function pixel pipeline
  if (recording_) {
    recording_->RecordPixelShader(handle);
    return D3D_OK;
  }
  pixelShader_ = handle;
  return D3D_OK;
}

HRESULT D3D8Device::GetPixelShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = pixelShader_;
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Drawing

void D3D8Device::ApplyFixedState() {
  // Each group whose bit is set is sent to GL as a whole, not state by state. That is also how the
  // masks opened by Clear and BindDepthStencil get back to their values, since both mark the
  // groups they disturb.
  if (dirty_ & kDirtyBlend) {
    // Blending ZERO, ONE with ADD (the shadow volumes' stencil passes) leaves every colour as it
    // is: no colour writes at all give the same pixels without reading the colour buffer.
    const bool keepsColour = rs_[D3DRS_ALPHABLENDENABLE] && rs_[D3DRS_SRCBLEND] == D3DBLEND_ZERO &&
                             rs_[D3DRS_DESTBLEND] == D3DBLEND_ONE && rs_[D3DRS_BLENDOP] == D3DBLENDOP_ADD;
    if (keepsColour) {
      glDisable(GL_BLEND);
    } else if (rs_[D3DRS_ALPHABLENDENABLE]) {
      glEnable(GL_BLEND);
      DWORD src = rs_[D3DRS_SRCBLEND], dst = rs_[D3DRS_DESTBLEND];
      // These two modes set both factors and override D3DRS_DESTBLEND: BOTHSRCALPHA with any
      // destination becomes SRCALPHA and INVSRCALPHA.
      if (src == D3DBLEND_BOTHSRCALPHA) {
        src = D3DBLEND_SRCALPHA;
        dst = D3DBLEND_INVSRCALPHA;
      } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
        src = D3DBLEND_INVSRCALPHA;
        dst = D3DBLEND_SRCALPHA;
      }
      glBlendFunc(BlendFactor(src), BlendFactor(dst));
      GLenum eq = GL_FUNC_ADD;
      switch (rs_[D3DRS_BLENDOP]) {
        case D3DBLENDOP_SUBTRACT: eq = GL_FUNC_SUBTRACT; break;
        case D3DBLENDOP_REVSUBTRACT: eq = GL_FUNC_REVERSE_SUBTRACT; break;
        case D3DBLENDOP_MIN: eq = GL_MIN; break;
        case D3DBLENDOP_MAX: eq = GL_MAX; break;
        default: break;
      }
      glBlendEquation(eq);
    } else {
      glDisable(GL_BLEND);
    }
    DWORD cw = keepsColour ? 0 : rs_[D3DRS_COLORWRITEENABLE];
    // Bits 1, 2, 4 and 8 stand for red, green, blue and alpha: a value of 7 writes the colours and
    // leaves the alpha in the buffer alone.
    glColorMask((cw & 1) != 0, (cw & 2) != 0, (cw & 4) != 0, (cw & 8) != 0);
  }
  if (dirty_ & kDirtyDepth) {
    if (rs_[D3DRS_ZENABLE] && depthSurface_) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(CompareFunc(rs_[D3DRS_ZFUNC]));
      glDepthMask(rs_[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    } else {
      glDisable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
    }
    if (rs_[D3DRS_ZBIAS]) {
      glEnable(GL_POLYGON_OFFSET_FILL);
      // Negative units pull polygons toward the viewer: a ZBIAS of 4 gives an offset of -4, so a
      // decal with a higher bias passes the depth test against the surface it lies on.
      glPolygonOffset(0.0f, -float(rs_[D3DRS_ZBIAS]));
    } else {
      glDisable(GL_POLYGON_OFFSET_FILL);
    }
  }
  if (dirty_ & kDirtyStencil) {
    if (rs_[D3DRS_STENCILENABLE] && depthSurface_) {
      glEnable(GL_STENCIL_TEST);
      glStencilFunc(CompareFunc(rs_[D3DRS_STENCILFUNC]), GLint(rs_[D3DRS_STENCILREF] & 0xFF),
                    GLuint(rs_[D3DRS_STENCILMASK]));
      glStencilOp(StencilOp(rs_[D3DRS_STENCILFAIL]), StencilOp(rs_[D3DRS_STENCILZFAIL]),
                  StencilOp(rs_[D3DRS_STENCILPASS]));
      glStencilMask(GLuint(rs_[D3DRS_STENCILWRITEMASK]));
    } else {
      glDisable(GL_STENCIL_TEST);
    }
  }
  if (dirty_ & kDirtyRaster) {
    // Direct3D names the winding that is culled, as seen on screen. The picture is drawn
    // upside down, so a triangle clockwise on screen is counter-clockwise (front) for GL.
    switch (rs_[D3DRS_CULLMODE]) {
      case D3DCULL_NONE: glDisable(GL_CULL_FACE); break;
      case D3DCULL_CW:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_FRONT);
        break;
      // Covers D3DCULL_CCW: a triangle counter-clockwise on screen is clockwise for GL and so a
      // back face.
      default:
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        break;
    }
    switch (rs_[D3DRS_FILLMODE]) {
      case D3DFILL_POINT: glPolygonMode(GL_FRONT_AND_BACK, GL_POINT); break;
      case D3DFILL_WIREFRAME: glPolygonMode(GL_FRONT_AND_BACK, GL_LINE); break;
      default: glPolygonMode(GL_FRONT_AND_BACK, GL_FILL); break;
    }
    if (rs_[D3DRS_DITHERENABLE])
      glEnable(GL_DITHER);
    else
      glDisable(GL_DITHER);
  }
  if (dirty_ & kDirtyViewport) {
    glViewport(GLint(viewport_.X), GLRowOf(LONG(viewport_.Y), LONG(viewport_.Height)), GLsizei(viewport_.Width),
               GLsizei(viewport_.Height));
    glDepthRange(viewport_.MinZ, viewport_.MaxZ);
  }
  // The key and texture bits stay set, as PrepareDraw and ApplyTextures clear those themselves.
  dirty_ &= ~(kDirtyBlend | kDirtyDepth | kDirtyStencil | kDirtyRaster | kDirtyViewport);
}

void D3D8Device::ApplyTextures() {
  // Made and brought up to date first (that binds on unit 0), then bound to their stages.
  GLuint names[D3D8_ACTIVE_TEXTURE_STAGES] = {};
  for (int s = 0; s < D3D8_ACTIVE_TEXTURE_STAGES; ++s) {
    const D3D8ProgramKey::Stage& st = key_.stage[s];
    // Skips the stages the program does not sample: key_ left them zero, disabled or without a
    // texture. Their name stays 0, which the second loop passes over.
    if (!st.textured || st.colorOp == 0 || st.colorOp == D3DTOP_DISABLE || !textures_[s]) continue;
    const DWORD* t = tss_[s];
    // The argument tells whether a level below the top may be sampled, either through a mip filter
    // or because MAXMIPLEVEL moves the first level used.
    names[s] = static_cast<D3D8Texture*>(textures_[s])
                   ->PrepareForDraw(t[D3DTSS_MIPFILTER] != D3DTEXF_NONE || t[D3DTSS_MAXMIPLEVEL] > 0);
  }
  for (int s = 0; s < D3D8_ACTIVE_TEXTURE_STAGES; ++s) {
    if (!names[s]) continue;
    D3D8Texture* tex = static_cast<D3D8Texture*>(textures_[s]);
    GLuint name = names[s];
    if (activeUnit_ != GLuint(s)) {
      glActiveTexture(GL_TEXTURE0 + GLenum(s));
      activeUnit_ = GLuint(s);
    }
    if (boundTexture_[s] != name) {
      glBindTexture(GL_TEXTURE_2D, name);
      boundTexture_[s] = name;
    }
    const DWORD* t = tss_[s];
    // GL keeps these parameters with the texture, not with the unit, so the last values set are
    // remembered in the texture. One that returns to a stage with the same settings costs no
    // parameter calls.
    D3D8Texture::SamplerCache& c = tex->sampler;
    if (c.mag != t[D3DTSS_MAGFILTER]) {
      c.mag = t[D3DTSS_MAGFILTER];
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, c.mag >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    }
    if (c.min != t[D3DTSS_MINFILTER] || c.mip != t[D3DTSS_MIPFILTER]) {
      c.min = t[D3DTSS_MINFILTER];
      c.mip = t[D3DTSS_MIPFILTER];
      bool lin = c.min >= D3DTEXF_LINEAR;
      GLint f;
      // GL joins the two filters in one value: linear MINFILTER with point MIPFILTER gives
      // GL_LINEAR_MIPMAP_NEAREST. A texture with one level takes the plain filter, having nothing
      // to choose between.
      if (c.mip == D3DTEXF_NONE || tex->GetLevelCount() == 1)
        f = lin ? GL_LINEAR : GL_NEAREST;
      else if (c.mip == D3DTEXF_POINT)
        f = lin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
      else
        f = lin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    }
    if (c.u != t[D3DTSS_ADDRESSU]) {
      c.u = t[D3DTSS_ADDRESSU];
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, AddressMode(c.u));
    }
    if (c.v != t[D3DTSS_ADDRESSV]) {
      c.v = t[D3DTSS_ADDRESSV];
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, AddressMode(c.v));
    }
    if (c.border != t[D3DTSS_BORDERCOLOR]) {
      c.border = t[D3DTSS_BORDERCOLOR];
      float col[4];
      ColorToVec(c.border, col);
      glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, col);
    }
    // MAXMIPLEVEL names the largest level that may be used, which is GL's base level. It is held
    // to the last level there is: 5 on a texture of 4 levels becomes 3.
    DWORD maxLevel = std::min(t[D3DTSS_MAXMIPLEVEL], tex->GetLevelCount() - 1);
    if (c.maxLevel != maxLevel) {
      c.maxLevel = maxLevel;
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, GLint(maxLevel));
    }
  }
  dirty_ &= ~kDirtyTextures;
}

// Does what a draw needs apart from its vertex data, in a fixed order: depth-stencil, program,
// fixed state, textures, uniforms. Uniforms follow glUseProgram because they go to the program in
// use. It returns false when the vertex format is not supported or no program could be made, and
// the caller refuses the draw.
bool D3D8Device::PrepareDraw(DWORD fvf) {
  FlushPendingDeletes();
  // Comes ahead of ApplyFixedState because a clear carried out here changes the depth and stencil
  // masks, which that call then restores.
  if (colorFbo_) NoteDepthStencilUse();
  D3D8FvfLayout layout;
  if (!D3D8_ComputeFvfLayout(fvf, &layout)) return false;
  if ((dirty_ & kDirtyKey) || keyFvf_ != fvf) {
    D3D8ProgramKey k;
    // Fields that do not matter for the current states, such as the material sources with lighting
    // off, stay 0. States that draw alike then share one key and one program.
    std::memset(&k, 0, sizeof(k));
    k.rhw = layout.rhw;
    k.hasNormal = layout.normal >= 0;
    k.hasDiffuse = layout.diffuse >= 0;
    k.hasSpecular = layout.specular >= 0;
    k.clipControl = clipControl_;
    for (UINT i = 0; i < layout.texCount; ++i) k.texCoordSize[i] = uint8_t(layout.texSize[i]);
    // Vertices with rhw are transformed already, so they are neither lit nor, further down,
    // fogged.
    k.lighting = rs_[D3DRS_LIGHTING] && !layout.rhw;
    k.specularEnable = rs_[D3DRS_SPECULARENABLE] != 0;
    if (k.lighting) {
      k.normalize = rs_[D3DRS_NORMALIZENORMALS] != 0 && k.hasNormal;
      k.localViewer = rs_[D3DRS_LOCALVIEWER] != 0 && k.specularEnable;
      // Says where a material colour comes from: 0 the material, 1 the vertex's diffuse colour, 2
      // its specular colour. If the vertex lacks the colour asked for, the material is used:
      // COLOR1 without a diffuse colour gives 0.
      auto source = [&](DWORD s) -> uint8_t {
        if (!rs_[D3DRS_COLORVERTEX]) return 0;
        if (s == D3DMCS_COLOR1) return k.hasDiffuse ? 1 : 0;
        if (s == D3DMCS_COLOR2) return k.hasSpecular ? 2 : 0;
        return 0;
      };
      k.diffuseSource = source(rs_[D3DRS_DIFFUSEMATERIALSOURCE]);
      k.ambientSource = source(rs_[D3DRS_AMBIENTMATERIALSOURCE]);
      k.specularSource = source(rs_[D3DRS_SPECULARMATERIALSOURCE]);
      k.emissiveSource = source(rs_[D3DRS_EMISSIVEMATERIALSOURCE]);
      int n = 0;
      for (size_t i = 0; i < lights_.size() && n < D3D8_MAX_ACTIVE_LIGHTS; ++i) {
        if (!lights_[i].enabled) continue;
        // Links the program's light slots to the application's indexes for ApplyUniforms: with
        // lights 2 and 5 enabled, slots 0 and 1 name 2 and 5. Enabled lights past the limit are
        // left out, lowest indexes first.
        activeLights_[n] = int(i);
        k.lightType[n] = uint8_t(lights_[i].light.Type);
        ++n;
      }
      k.lightCount = uint8_t(n);
    }
    if (rs_[D3DRS_FOGENABLE] && !layout.rhw) {
      DWORD table = rs_[D3DRS_FOGTABLEMODE];
      // Table fog takes precedence over vertex fog, and distance by range applies to vertex fog
      // alone. A mode beyond LINEAR counts as no fog.
      k.fogMode = uint8_t(table != D3DFOG_NONE ? table : rs_[D3DRS_FOGVERTEXMODE]);
      k.fogRange = table == D3DFOG_NONE && rs_[D3DRS_RANGEFOGENABLE] != 0;
      if (k.fogMode > D3DFOG_LINEAR) k.fogMode = 0;
    }
    if (rs_[D3DRS_ALPHATESTENABLE] && rs_[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS)
      k.alphaFunc = uint8_t(rs_[D3DRS_ALPHAFUNC] & 0xF);
    for (int s = 0; s < D3D8_ACTIVE_TEXTURE_STAGES; ++s) {
      const DWORD* t = tss_[s];
      if (t[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
      // A stage whose first colour argument is a texture that is not bound behaves as
      // disabled: it and the later stages pass the current colour on.
      if (!textures_[s] && (t[D3DTSS_COLORARG1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE) break;
      D3D8ProgramKey::Stage& st = k.stage[s];
      st.colorOp = uint8_t(t[D3DTSS_COLOROP]);
      st.colorArg1 = uint8_t(t[D3DTSS_COLORARG1]);
      st.colorArg2 = uint8_t(t[D3DTSS_COLORARG2]);
      st.colorArg0 = uint8_t(t[D3DTSS_COLORARG0]);
      st.alphaOp = uint8_t(t[D3DTSS_ALPHAOP]);
      st.alphaArg1 = uint8_t(t[D3DTSS_ALPHAARG1]);
      st.alphaArg2 = uint8_t(t[D3DTSS_ALPHAARG2]);
      st.alphaArg0 = uint8_t(t[D3DTSS_ALPHAARG0]);
      st.textured = textures_[s] != nullptr;
      st.resultTemp = (t[D3DTSS_RESULTARG] & D3DTA_SELECTMASK) == D3DTA_TEMP;
      // The low 16 bits are the number of the coordinate set. When the vertex has no such set, as
      // for number 1 with a single set, 0xFF marks it as absent.
      DWORD set = t[D3DTSS_TEXCOORDINDEX] & 0xFFFF;
      st.coordSet = set < layout.texCount ? uint8_t(set) : 0xFF;
    }
    // A different vertex format can lead to the same key, for instance when just the order of
    // sizes and offsets outside the key differs; the program is then kept. A null program_ forces
    // the lookup even for an equal key.
    bool keyChanged = !(k == key_) || !program_;
    key_ = k;
    keyFvf_ = fvf;
    dirty_ &= ~kDirtyKey;
    if (keyChanged) {
      D3D8Program* p = programs_.Get(key_);
      stats_.programsBuilt = DWORD(programs_.BuiltCount());
      if (!p) {
        program_ = nullptr;
        return false;
      }
      if (p != program_) {
        glUseProgram(p->program);
        program_ = p;
        ++stats_.programSwitches;
        // GL keeps uniform values per program, and the one now in use may have missed changes made
        // while another was active, so all values are sent again.
        uniformDirty_ = kDirtyAll;
      }
      // The new key may sample stages that the old one skipped and that were therefore not bound.
      dirty_ |= kDirtyTextures;
    }
  }
  // Also reached after a failed build when neither key nor format has changed since: such draws
  // end here without asking for the program again.
  if (!program_) return false;
  ApplyFixedState();
  // Reads and clears the flag in one step, so a texture change reported at that moment is either
  // seen now or kept for the next draw.
  if (textureContentChanged_.exchange(false)) dirty_ |= kDirtyTextures;
  if (dirty_ & kDirtyTextures) ApplyTextures();
  if (uniformDirty_) ApplyUniforms(*program_, uniformDirty_ == kDirtyAll);
  return true;
}

// Sends the groups marked in uniformDirty_, or the lot after a program change. A location below 0
// means the program has no such uniform; GL would ignore the call, and the tests also save working
// out the values.
void D3D8Device::ApplyUniforms(const D3D8Program& p, bool all) {
  const DWORD d = all ? kDirtyAll : uniformDirty_;
  if ((d & (kDirtyTransforms | kDirtyLights)) && (p.wvp >= 0 || p.worldView >= 0)) {
    D3DMATRIX wv, wvp;
    Multiply(&wv, transforms_[kTransformWorld], transforms_[kTransformView]);
    Multiply(&wvp, wv, transforms_[kTransformProjection]);
    // No transposing is needed: Direct3D's row-vector matrices stored by rows lie in memory just
    // as GL's column-vector ones stored by columns. The translation is in elements 12 to 14 in
    // both.
    if (p.wvp >= 0) glUniformMatrix4fv(p.wvp, 1, GL_FALSE, &wvp._11);
    if (p.worldView >= 0) glUniformMatrix4fv(p.worldView, 1, GL_FALSE, &wv._11);
    if (p.normalMatrix >= 0) {
      float inv[9];
      Inverse3(wv, inv);
      // GL_TRUE tells GL that the nine values are stored by rows. With a scale of 2 along x the
      // first one is 0.5: normals need the inverse scale to stay perpendicular to the surface.
      glUniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, inv);
    }
  }
  // Scale and origin for turning pixels into clip coordinates: a width of 640 gives 2/640 =
  // 0.003125 per pixel, and y is negated because pixel rows run downwards. Measuring from X - 0.5
  // moves Direct3D's pixel centres, at whole numbers, to GL's, at halves.
  if ((d & kDirtyViewport) && p.screen >= 0)
    glUniform4f(p.screen, 2.0f / float(viewport_.Width), -2.0f / float(viewport_.Height), float(viewport_.X) - 0.5f,
                float(viewport_.Y) - 0.5f);
  // Each material colour is checked on its own: GL drops the ones a program does not need
  // (the diffuse colour when neither the light nor the alpha uses it), not the others.
  if ((d & kDirtyMaterial) &&
      (p.matDiffuse >= 0 || p.matAmbient >= 0 || p.matSpecular >= 0 || p.matEmissive >= 0 || p.matPower >= 0)) {
    if (p.matDiffuse >= 0) glUniform4fv(p.matDiffuse, 1, &material_.Diffuse.r);
    if (p.matAmbient >= 0) glUniform4fv(p.matAmbient, 1, &material_.Ambient.r);
    if (p.matSpecular >= 0) glUniform4fv(p.matSpecular, 1, &material_.Specular.r);
    if (p.matEmissive >= 0) glUniform4fv(p.matEmissive, 1, &material_.Emissive.r);
    if (p.matPower >= 0) glUniform1f(p.matPower, material_.Power);
  }
  if ((d & kDirtyAmbient) && p.globalAmbient >= 0) {
    float c[4];
    ColorToVec(rs_[D3DRS_AMBIENT], c);
    glUniform4fv(p.globalAmbient, 1, c);
  }
  if ((d & kDirtyLights) && key_.lightCount &&
      (p.lightDiffuse >= 0 || p.lightAmbient >= 0 || p.lightSpecular >= 0 || p.lightPos >= 0 || p.lightDir >= 0)) {
    float pos[D3D8_MAX_ACTIVE_LIGHTS][3], dir[D3D8_MAX_ACTIVE_LIGHTS][3];
    float dif[D3D8_MAX_ACTIVE_LIGHTS][4], spec[D3D8_MAX_ACTIVE_LIGHTS][4], amb[D3D8_MAX_ACTIVE_LIGHTS][4];
    float att[D3D8_MAX_ACTIVE_LIGHTS][4], spot[D3D8_MAX_ACTIVE_LIGHTS][4];
    const D3DMATRIX& v = transforms_[kTransformView];
    for (int i = 0; i < key_.lightCount; ++i) {
      const D3DLIGHT8& l = lights_[size_t(activeLights_[i])].light;
      const D3DVECTOR& P = l.Position;
      const D3DVECTOR& D = l.Direction;
      for (int c = 0; c < 3; ++c) {
        // Row vector times view matrix, which takes the light from world to view space. The
        // position includes the translation in row 3; the direction leaves it out, as moving the
        // camera does not turn a direction.
        pos[i][c] = P.x * v.m[0][c] + P.y * v.m[1][c] + P.z * v.m[2][c] + v.m[3][c];
        dir[i][c] = D.x * v.m[0][c] + D.y * v.m[1][c] + D.z * v.m[2][c];
      }
      std::memcpy(dif[i], &l.Diffuse, 16);
      std::memcpy(spec[i], &l.Specular, 16);
      std::memcpy(amb[i], &l.Ambient, 16);
      att[i][0] = l.Attenuation0;
      att[i][1] = l.Attenuation1;
      att[i][2] = l.Attenuation2;
      att[i][3] = l.Range;
      // Theta and Phi are the full angles of the inner and outer cone, so half of each is measured
      // from the axis. As cosines they can be compared with a dot product: a Theta of 60 degrees
      // gives cos 30, about 0.866.
      spot[i][0] = std::cos(l.Theta * 0.5f);
      spot[i][1] = std::cos(l.Phi * 0.5f);
      spot[i][2] = l.Falloff;
      spot[i][3] = 0.0f;
    }
    GLsizei n = key_.lightCount;
    if (p.lightPos >= 0) glUniform3fv(p.lightPos, n, &pos[0][0]);
    if (p.lightDir >= 0) glUniform3fv(p.lightDir, n, &dir[0][0]);
    if (p.lightDiffuse >= 0) glUniform4fv(p.lightDiffuse, n, &dif[0][0]);
    if (p.lightSpecular >= 0) glUniform4fv(p.lightSpecular, n, &spec[0][0]);
    if (p.lightAmbient >= 0) glUniform4fv(p.lightAmbient, n, &amb[0][0]);
    if (p.lightAtten >= 0) glUniform4fv(p.lightAtten, n, &att[0][0]);
    if (p.lightSpot >= 0) glUniform4fv(p.lightSpot, n, &spot[0][0]);
  }
  if ((d & kDirtyFog) && p.fogParams >= 0) {
    glUniform4f(p.fogParams, AsFloat(rs_[D3DRS_FOGSTART]), AsFloat(rs_[D3DRS_FOGEND]), AsFloat(rs_[D3DRS_FOGDENSITY]),
                0.0f);
    float c[4];
    ColorToVec(rs_[D3DRS_FOGCOLOR], c);
    glUniform4fv(p.fogColor, 1, c);
  }
  if ((d & kDirtyFactor) && p.tfactor >= 0) {
    float c[4];
    ColorToVec(rs_[D3DRS_TEXTUREFACTOR], c);
    glUniform4fv(p.tfactor, 1, c);
  }
  // Passed on in the range 0..255 and not scaled to 0..1 as the colours are.
  if ((d & kDirtyAlphaRef) && p.alphaRef >= 0) glUniform1f(p.alphaRef, float(rs_[D3DRS_ALPHAREF] & 0xFF));
  // Marks for values this program has no uniform for are dropped too. Nothing is lost by that,
  // because a change of program sends all values.
  uniformDirty_ = 0;
}

// base is an offset into the bound array buffer, or a real address when buffer 0 is bound. GL ties
// a pointer to the buffer bound when it is set, so the buffer must be bound before this call, and
// its name is part of the comparison that skips repeated set-up.
void D3D8Device::SetupVertexArrays(const BYTE* base, UINT stride, DWORD fvf) {
  if (attribFvf_ == fvf && attribBase_ == base && attribStride_ == stride && attribBuffer_ == arrayBuffer_) return;
  D3D8FvfLayout l;
  D3D8_ComputeFvfLayout(fvf, &l);
  DWORD want = 1u << kAttrPosition;
  GLsizei s = GLsizei(stride);
  glVertexAttribPointer(kAttrPosition, l.rhw ? 4 : 3, GL_FLOAT, GL_FALSE, s, base);
  if (l.normal >= 0) {
    want |= 1u << kAttrNormal;
    glVertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, s, base + l.normal);
  }
  if (l.diffuse >= 0) {
    want |= 1u << kAttrDiffuse;
    // A D3DCOLOR lies in memory as blue, green, red, alpha, so the program receives the components
    // in that order, each byte scaled to 0..1.
    glVertexAttribPointer(kAttrDiffuse, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, base + l.diffuse);
  }
  if (l.specular >= 0) {
    want |= 1u << kAttrSpecular;
    glVertexAttribPointer(kAttrSpecular, 4, GL_UNSIGNED_BYTE, GL_TRUE, s, base + l.specular);
  }
  for (UINT i = 0; i < l.texCount; ++i) {
    want |= 1u << (kAttrTex0 + i);
    glVertexAttribPointer(GLuint(kAttrTex0 + i), GLint(l.texSize[i]), GL_FLOAT, GL_FALSE, s, base + l.tex[i]);
  }
  // The exclusive or leaves the arrays that differ: 0111 wanted with 0101 enabled gives 0010, so
  // one array is switched on and the others are not touched.
  DWORD change = want ^ enabledAttribs_;
  for (GLuint i = 0; i < 16; ++i) {
    if (!(change & (1u << i))) continue;
    if (want & (1u << i))
      glEnableVertexAttribArray(i);
    else
      glDisableVertexAttribArray(i);
  }
  enabledAttribs_ = want;
  attribFvf_ = fvf;
  attribBase_ = base;
  attribStride_ = stride;
  attribBuffer_ = arrayBuffer_;
}

HRESULT D3D8Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
  if (count == 0) return D3D_OK;
  UINT verts = D3D8_VertexCount(type, count);
  D3D8FvfLayout l;
  if (!verts || !stream_ || !D3D8_ComputeFvfLayout(fvf_, &l) || stride_ < l.size) return D3DERR_INVALIDCALL;
  // The last vertex needs its own size, not a whole stride: 3 vertices of 24 bytes at a stride of
  // 32 need 2 * 32 + 24 = 88 bytes. The sum is made in 64 bits so that a large start cannot wrap
  // past the test.
  if (uint64_t(start + uint64_t(verts) - 1) * stride_ + l.size > stream_->Size()) return D3DERR_INVALIDCALL;
  if (!MakeCurrent() || !PrepareDraw(fvf_)) return D3DERR_INVALIDCALL;
  stream_->BindForDraw();
  // The offset is 0 and start goes to glDrawArrays instead, so draws from different places in one
  // buffer share the same vertex set-up.
  SetupVertexArrays(nullptr, stride_, fvf_);
  D3D8FragmentCount counted(program_);
  glDrawArrays(PrimitiveMode(type), GLint(start), GLsizei(verts));
  ++stats_.drawCalls;
  return D3D_OK;
}

HRESULT D3D8Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT startIndex,
                                         UINT count) {
  if (count == 0) return D3D_OK;
  UINT n = D3D8_VertexCount(type, count);
  D3D8FvfLayout l;
  if (!n || !stream_ || !indices_ || !D3D8_ComputeFvfLayout(fvf_, &l) || stride_ < l.size) return D3DERR_INVALIDCALL;
  if (uint64_t(startIndex) + n > indices_->IndexCount()) return D3DERR_INVALIDCALL;
  // Every index the draw reads must name a vertex inside the buffer.
  uint64_t vertsInBuffer = stream_->Size() >= l.size ? (stream_->Size() - l.size) / stride_ + 1 : 0;
  // The largest index of the whole buffer is tried first, and just if that is too big the largest
  // in this draw's range. With 100 vertices, base 90 and a buffer maximum of 20, 110 fails; if
  // this draw's indices stop at 5, 95 is fine.
  if (uint64_t(baseVertex_) + indices_->MaxIndex() >= vertsInBuffer &&
      uint64_t(baseVertex_) + indices_->MaxIndex(startIndex, n) >= vertsInBuffer)
    return D3DERR_INVALIDCALL;
  (void)minIndex;
  (void)numVertices;
  if (!MakeCurrent() || !PrepareDraw(fvf_)) return D3DERR_INVALIDCALL;
  stream_->BindForDraw();
  indices_->BindForDraw();
  // The base vertex is applied by moving the vertex pointers: base 10 at a stride of 32 starts at
  // byte 320. A new base therefore means new pointers, while a new startIndex just changes the
  // offset given to glDrawElements.
  SetupVertexArrays(reinterpret_cast<const BYTE*>(uintptr_t(baseVertex_) * stride_), stride_, fvf_);
  UINT isz = indices_->IndexSize();
  D3D8FragmentCount counted(program_);
  glDrawElements(PrimitiveMode(type), GLsizei(n), isz == 4 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                 reinterpret_cast<const void*>(uintptr_t(startIndex) * isz));
  ++stats_.drawCalls;
  return D3D_OK;
}

HRESULT D3D8Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
  if (count == 0) return D3D_OK;
  UINT verts = D3D8_VertexCount(type, count);
  D3D8FvfLayout l;
  if (!verts || !data || !D3D8_ComputeFvfLayout(fvf_, &l) || stride < l.size) return D3DERR_INVALIDCALL;
  if (!MakeCurrent() || !PrepareDraw(fvf_)) return D3DERR_INVALIDCALL;
  // With no buffer bound GL takes the pointers as addresses in the caller's memory. They are read
  // during the draw, so the data need not last longer than this call.
  GLBindArrayBuffer(0);
  SetupVertexArrays(static_cast<const BYTE*>(data), stride, fvf_);
  D3D8FragmentCount counted(program_);
  glDrawArrays(PrimitiveMode(type), 0, GLsizei(verts));
  ++stats_.drawCalls;
  // As Direct3D does, the stream source is unset after a draw from user memory.
  if (stream_) stream_->ReleaseInternalRef();
  stream_ = nullptr;
  stride_ = 0;
  attribFvf_ = 0xFFFFFFFF;  // the pointers name memory that is the caller's
  return D3D_OK;
}

HRESULT D3D8Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT count,
                                           const void* idx, D3DFORMAT indexFormat, const void* data, UINT stride) {
  if (count == 0) return D3D_OK;
  UINT n = D3D8_VertexCount(type, count);
  D3D8FvfLayout l;
  if (!n || !idx || !data || !D3D8_ComputeFvfLayout(fvf_, &l) || stride < l.size ||
      (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  // The caller promises indices within [minIndex, minIndex + numVertices).
  for (UINT i = 0; i < n; ++i) {
    UINT v = indexFormat == D3DFMT_INDEX16 ? static_cast<const WORD*>(idx)[i] : static_cast<const DWORD*>(idx)[i];
    // Checked before any GL call, because an index outside the promised range would make GL read
    // beyond the caller's vertices.
    if (v < minIndex || v >= minIndex + numVertices) return D3DERR_INVALIDCALL;
  }
  if (!MakeCurrent() || !PrepareDraw(fvf_)) return D3DERR_INVALIDCALL;
  GLBindArrayBuffer(0);
  // Likewise for the indices: with an element buffer bound, idx would be taken as an offset into
  // it.
  GLBindElementBuffer(0);
  SetupVertexArrays(static_cast<const BYTE*>(data), stride, fvf_);
  D3D8FragmentCount counted(program_);
  glDrawElements(PrimitiveMode(type), GLsizei(n), indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                 idx);
  ++stats_.drawCalls;
  // Both the stream and the indices are unset after this draw, so a caller going back to
  // DrawIndexedPrimitive has to set the two again.
  if (stream_) stream_->ReleaseInternalRef();
  stream_ = nullptr;
  stride_ = 0;
  if (indices_) indices_->ReleaseInternalRef();
  indices_ = nullptr;
  attribFvf_ = 0xFFFFFFFF;
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Platform hooks

HRESULT D3D8_CreateDeviceForWindow(SDL_Window* window, D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  *device = nullptr;
  D3D8Device* dev = nullptr;
  // The device gets no parent IDirect3D8 here, so GetDirect3D fails on it. On failure *device
  // stays null.
  HRESULT hr = D3D8Device::Create(window, params, nullptr, &dev);
  if (SUCCEEDED(hr)) *device = dev;
  return hr;
}

void D3D8_ForceDeviceLost(IDirect3DDevice8* device) {
  // The cast relies on the device having been made by this layer, as it does in the other hooks
  // below.
  if (device) static_cast<D3D8Device*>(device)->ForceLost();
}

HRESULT D3D8_ReadBackBuffer(IDirect3DDevice8* device, UINT x, UINT y, UINT width, UINT height, DWORD* argb) {
  if (!device) return D3DERR_INVALIDCALL;
  return static_cast<D3D8Device*>(device)->ReadBackBuffer(x, y, width, height, argb);
}

void D3D8_SetFramePacing(IDirect3DDevice8* device, bool paced) {
  if (device) static_cast<D3D8Device*>(device)->AllowPacing(paced);
}

void D3D8_GetStats(IDirect3DDevice8* device, D3D8Stats* stats) {
  if (device && stats) static_cast<D3D8Device*>(device)->GetStats(stats);
}
