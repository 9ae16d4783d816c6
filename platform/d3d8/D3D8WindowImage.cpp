/*
 * Shows frames by writing pixels into a shared memory segment that the X server reads. Open builds
 * the image, the segment and the graphics context for one window and size; then the caller
 * alternates Pixels and Show. Show sets pending, and Pixels waits on it before handing the memory
 * out again. Close also takes down a half-built Impl, so Open's failure paths rely on it. Built
 * without X11 shared memory, Open returns false.
 */
#include "platform/d3d8/D3D8WindowImage.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <cstdio>

#if defined(D3D8_HAVE_XSHM) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

struct D3D8WindowImage::Impl {
  Display* display = nullptr;
  Window window = 0;
  GC gc = nullptr;
  XImage* image = nullptr;
  // The image keeps a pointer to this structure, so it must live as long as the image and not
  // move.
  XShmSegmentInfo shm{};
  bool attached = false;
  bool pending = false;  // an image was put and the server may still read it
};

namespace {

// An Xlib error handler gets no caller data, so the answer to the attach travels through this
// variable.
bool attachFailed = false;
int NoteAttachError(Display*, XErrorEvent*) {
  attachFailed = true;
  return 0;
}

}  // namespace

D3D8WindowImage::~D3D8WindowImage() { Close(); }

void D3D8WindowImage::Close() {
  if (!impl_) return;
  Impl& x = *impl_;
  if (x.display) {
    if (x.attached) {
      XShmDetach(x.display, &x.shm);
      // Waits until the server has handled the detach, before the memory is unmapped below.
      XSync(x.display, False);
    }
    if (x.gc) XFreeGC(x.display, x.gc);
  }
  if (x.image) {
    x.image->data = nullptr;  // the segment is not the image's to free
    XDestroyImage(x.image);
  }
  // Null means shmat was not reached; -1 is its failure value. Neither may go to shmdt.
  if (x.shm.shmaddr && x.shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(x.shm.shmaddr);
  delete impl_;
  impl_ = nullptr;
  w_ = h_ = 0;
}

bool D3D8WindowImage::Open(SDL_Window* window, int w, int h) {
  if (window != window_) {
    Close();
    window_ = window;
    failed_ = false;
  }
  if (impl_ && w == w_ && h == h_) return true;
  Close();
  // failed_ holds for the window whatever size is asked for next; an empty size is refused without
  // setting it.
  if (failed_ || !window || w <= 0 || h <= 0) return false;
  failed_ = true;  // until everything below has worked
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  Display* display = info.info.x11.display;
  const Window win = info.info.x11.window;
  if (!display || !win || !XShmQueryExtension(display)) return false;
  XWindowAttributes attrs;
  if (!XGetWindowAttributes(display, win, &attrs) || attrs.depth != 24) return false;
  impl_ = new Impl;
  Impl& x = *impl_;
  x.display = display;
  x.window = win;
  x.shm.shmid = -1;
  x.image = XShmCreateImage(display, attrs.visual, unsigned(attrs.depth), ZPixmap, nullptr, &x.shm, unsigned(w),
                            unsigned(h));
  // The pixels must be the back buffer's own layout: 32-bit 0xXXRRGGBB, rows without padding.
  if (!x.image || x.image->bits_per_pixel != 32 || x.image->byte_order != LSBFirst ||
      x.image->red_mask != 0xFF0000 || x.image->green_mask != 0xFF00 || x.image->blue_mask != 0xFF ||
      x.image->bytes_per_line != w * 4) {
    Close();
    return false;
  }
  // For 640 x 480 this is 2560 * 480 = 1,228,800 bytes.
  x.shm.shmid = shmget(IPC_PRIVATE, size_t(x.image->bytes_per_line) * size_t(h), IPC_CREAT | 0600);
  if (x.shm.shmid < 0) {
    Close();
    return false;
  }
  x.shm.shmaddr = x.image->data = static_cast<char*>(shmat(x.shm.shmid, nullptr, 0));
  x.shm.readOnly = False;
  if (x.shm.shmaddr == reinterpret_cast<char*>(-1)) {
    // The removal further down is not reached from here, and a segment outlives its process unless
    // removed.
    shmctl(x.shm.shmid, IPC_RMID, nullptr);
    x.image->data = nullptr;
    Close();
    return false;
  }
  // A server on another machine cannot attach the segment; it says so by an error event.
  XSync(display, False);
  // Cleared after the sync, so errors of earlier requests have already gone to the previous
  // handler.
  attachFailed = false;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(NoteAttachError);
  // XShmAttach just queues the request; a refusal arrives during the sync, so the flag is read
  // after it.
  const bool attached = XShmAttach(display, &x.shm) && (XSync(display, False), !attachFailed);
  XSetErrorHandler(previous);
  // Marked for removal now, the segment goes away with the last process using it.
  shmctl(x.shm.shmid, IPC_RMID, nullptr);
  x.attached = attached;
  if (!attached) {
    Close();
    return false;
  }
  x.gc = XCreateGC(display, win, 0, nullptr);
  if (!x.gc) {
    Close();
    return false;
  }
  failed_ = false;
  w_ = w;
  h_ = h;
  return true;
}

uint32_t* D3D8WindowImage::Pixels() {
  if (!impl_) return nullptr;
  if (impl_->pending) {
    XSync(impl_->display, False);
    impl_->pending = false;
  }
  return reinterpret_cast<uint32_t*>(impl_->image->data);
}

bool D3D8WindowImage::Show() {
  if (!impl_) return false;
  Impl& x = *impl_;
  // The last False asks for no completion event, which is why Pixels uses XSync to wait.
  if (!XShmPutImage(x.display, x.window, x.gc, x.image, 0, 0, 0, 0, unsigned(w_), unsigned(h_), False))
    return false;
  XFlush(x.display);
  x.pending = true;
  return true;
}

#else  // no X11 shared memory: Present keeps the GL way

struct D3D8WindowImage::Impl {};
D3D8WindowImage::~D3D8WindowImage() = default;
void D3D8WindowImage::Close() {}
bool D3D8WindowImage::Open(SDL_Window*, int, int) { return false; }
uint32_t* D3D8WindowImage::Pixels() { return nullptr; }
bool D3D8WindowImage::Show() { return false; }

#endif
