// The few GDI calls the game uses to rasterise its glyph textures, on Linux.
// Memory device contexts draw into 32-bit DIB sections; fonts are FreeType faces found by
// name through fontconfig ("Arial" resolves to a metric-compatible face; DejaVu Sans is the
// fallback). Sizes are measured as GDI does: a negative CreateFontA height is the em height
// in pixels, extents are hinted advances by ascent + descent. Single-byte text (the ...A
// functions) is decoded with the ANSI code page in effect when the font was created.
#pragma once
#include "platform/win32/win32.h"

struct HDC__;
typedef HDC__* HDC;
typedef void* HGDIOBJ;
typedef void* HFONT;
typedef void* HBITMAP;
typedef DWORD COLORREF;

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define HGDI_ERROR ((HGDIOBJ)(intptr_t)-1)
#define CLR_INVALID 0xFFFFFFFF

typedef struct tagSIZE { LONG cx, cy; } SIZE;

typedef struct tagBITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
} BITMAPINFOHEADER;

typedef struct tagRGBQUAD { BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved; } RGBQUAD;
typedef struct tagBITMAPINFO { BITMAPINFOHEADER bmiHeader; RGBQUAD bmiColors[1]; } BITMAPINFO;

#define BI_RGB 0
#define DIB_RGB_COLORS 0
#define MM_TEXT 1
#define LOGPIXELSY 90
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1
#define OUT_DEFAULT_PRECIS 0
#define CLIP_DEFAULT_PRECIS 0
#define ANTIALIASED_QUALITY 4
#define VARIABLE_PITCH 2
#define TA_LEFT 0
#define TA_TOP 0
#define ETO_OPAQUE 0x0002

HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset);
int SetMapMode(HDC hdc, int mode);
int GetDeviceCaps(HDC hdc, int index);
int MulDiv(int number, int numerator, int denominator);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCSTR faceName);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
BOOL DeleteObject(HGDIOBJ obj);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
UINT SetTextAlign(HDC hdc, UINT align);
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int count, SIZE* size);
BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const INT* dx);

// The ANSI code page for bytes 128-255 of fonts created from now on (1252 or 1251).
void GdiSetCodePage(UINT codePage);
UINT GdiGetCodePage();
// The font file a face name resolves to (for logs and tests); empty when none is found.
const char* GdiFontFile(HFONT font);
