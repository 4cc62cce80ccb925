// Device contexts, bitmaps, brushes, pens, fonts and text, painting; bitmaps and icons loaded from resources.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Internal.h"

using namespace w16;

namespace {

// One record serves brushes, pens, fonts, bitmaps and icons; kind says which of the fields count.
// Records live in Objs() under their handle, and contexts refer to them by handle, not by pointer.
struct GdiObj {
    Kind kind;
    bool stock = false;
    QImage image;  // bitmaps
    // The depth reported to the program. The image itself holds 32 bits a pixel whatever stands
    // here, and the drawing operations do not consult it.
    int bitsPixel = 32;
    // Counts the contexts that hold this bitmap. DeleteObject refuses while it is above zero, and
    // SelectObject refuses a second context.
    int selectedIn = 0;
    COLORREF color = 0;
    bool null = false;  // null brush or pen
    int penWidth = 1;
    LOGFONT lf{};
};

// The state of one context. The pixels are not here: Surface finds them through hwnd or bitmap on
// each operation, so a context whose window or bitmap is gone draws nothing.
struct DC {
    enum Type { WindowDC, MemoryDC, ScreenDC } type = WindowDC;
    HWND hwnd = 0;
    HBITMAP bitmap = 0;  // memory contexts
    HBITMAP defaultBitmap = 0;
    HBRUSH brush = 0;
    HPEN pen = 0;
    HFONT font = 0;
    COLORREF text = RGB(0, 0, 0);
    COLORREF bk = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    QPoint pos;
    QRegion clip;  // empty: the whole surface
    // Decides whether clip counts at all. BeginPaint sets it even when the update region is empty,
    // and the transfers then touch no pixel; while it is false, clip is ignored.
    bool clipped = false;
};

// Kept in a std::map because pointers to its entries stay valid while other entries come and go.
// Obj and Dc hand out such pointers; they go bad when that very entry is erased.
std::map<HANDLE, GdiObj>& Objs()
{
    static std::map<HANDLE, GdiObj> m;
    return m;
}
std::map<HDC, DC>& DCs()
{
    static std::map<HDC, DC> m;
    return m;
}

GdiObj* Obj(HANDLE h)
{
    auto it = Objs().find(h);
    return it == Objs().end() ? nullptr : &it->second;
}
DC* Dc(HDC h)
{
    auto it = DCs().find(h);
    return it == DCs().end() ? nullptr : &it->second;
}

// Gives the object a handle and files it under that handle. When no handle is to be had it returns
// 0 and stores nothing, so handle 0 is not found by Obj.
HANDLE NewObj(Kind k, GdiObj o)
{
    HANDLE h = NewHandle(k);
    if (!h)
        return 0;
    o.kind = k;
    Objs()[h] = std::move(o);
    return h;
}

std::array<HGDIOBJ, 17>& Stock()
{
    static std::array<HGDIOBJ, 17> s{};
    return s;
}

// Runs at the start of each function that needs the stock objects. The white brush is the mark
// that the work is done, so a second call returns at once and the handles stay the same for the
// whole run.
void MakeStock()
{
    if (Stock()[WHITE_BRUSH])
        return;
    auto brush = [](COLORREF c, bool null = false) {
        GdiObj o;
        o.stock = true;
        o.color = c;
        o.null = null;
        return NewObj(Kind::Brush, o);
    };
    auto pen = [](COLORREF c, bool null = false) {
        GdiObj o;
        o.stock = true;
        o.color = c;
        o.null = null;
        return NewObj(Kind::Pen, o);
    };
    auto font = [](int h, int weight, const char* face) {
        GdiObj o;
        o.stock = true;
        o.lf.lfHeight = int16_t(h);
        o.lf.lfWeight = int16_t(weight);
        strncpy(o.lf.lfFaceName, face, LF_FACESIZE - 1);
        return NewObj(Kind::Font, o);
    };
    auto& s = Stock();
    s[WHITE_BRUSH] = brush(RGB(255, 255, 255));
    s[LTGRAY_BRUSH] = brush(RGB(192, 192, 192));
    s[GRAY_BRUSH] = brush(RGB(128, 128, 128));
    s[DKGRAY_BRUSH] = brush(RGB(64, 64, 64));
    s[BLACK_BRUSH] = brush(RGB(0, 0, 0));
    s[NULL_BRUSH] = brush(0, true);
    s[WHITE_PEN] = pen(RGB(255, 255, 255));
    s[BLACK_PEN] = pen(RGB(0, 0, 0));
    s[NULL_PEN] = pen(0, true);
    s[OEM_FIXED_FONT] = font(12, 400, "Courier");
    s[ANSI_FIXED_FONT] = font(13, 400, "Courier");
    s[ANSI_VAR_FONT] = font(13, 400, "Helv");
    s[SYSTEM_FONT] = font(16, 700, "System");
    s[DEVICE_DEFAULT_FONT] = font(16, 700, "System");
    s[SYSTEM_FIXED_FONT] = font(15, 400, "Courier");
    GdiObj one;
    one.stock = true;
    one.image = QImage(1, 1, QImage::Format_RGB32);
    one.image.fill(Qt::black);
    one.bitsPixel = 1;
    s[DEFAULT_PALETTE] = NewObj(Kind::Bitmap, one);  // the 1 x 1 bitmap of fresh memory contexts
}

// The image a context draws on or reads from, or null. A screen context has none, so drawing on it
// has no effect; callers must tell that case from an unknown handle by testing dc as well.
QImage* Surface(DC* dc)
{
    if (!dc)
        return nullptr;
    if (dc->type == DC::WindowDC)
        return WindowImage(Win(dc->hwnd));
    if (dc->type == DC::MemoryDC) {
        GdiObj* b = Obj(dc->bitmap);
        return b ? &b->image : nullptr;
    }
    return nullptr;
}

// COLORREF keeps red in the low byte and QRgb keeps it in the third, so the two cannot be assigned
// to each other: RGB(255, 0, 0) is 0x000000FF and becomes 0xFFFF0000 here.
QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromRgb(QRgb p) { return RGB(BYTE(qRed(p)), BYTE(qGreen(p)), BYTE(qBlue(p))); }

// The part of the surface a drawing operation may touch, in surface coordinates.
QRegion Allowed(DC* dc, const QImage& img)
{
    QRegion r(0, 0, img.width(), img.height());
    if (dc->clipped)
        r &= dc->clip;
    return r;
}

// Every drawing operation must end here, or a change to a window's image is not passed on to
// MarkDirty. Changes to a memory context's bitmap need no report.
void Touched(DC* dc, const QRect& r)
{
    if (dc->type == DC::WindowDC)
        if (Window* w = Win(dc->hwnd))
            MarkDirty(w, r);
}

// Maps a LOGFONT to one of three families: a name containing courier, or fixed pitch, gives the
// monospaced one, a name with times or tms the serif one, and the rest the sans one. The family
// bits are consulted when the face name is empty.
QFont MakeFont(const LOGFONT& lf)
{
    std::string face;
    for (const char* p = lf.lfFaceName; *p && p < lf.lfFaceName + LF_FACESIZE; ++p) face += char(tolower(*p));
    QString family = "Liberation Sans";
    if (face.find("courier") != std::string::npos || (lf.lfPitchAndFamily & 3) == FIXED_PITCH ||
        (face.empty() && (lf.lfPitchAndFamily & 0xF0) == FF_MODERN))
        family = "Liberation Mono";
    else if (face.find("times") != std::string::npos || face.find("tms") != std::string::npos ||
             (face.empty() && (lf.lfPitchAndFamily & 0xF0) == FF_ROMAN))
        family = "Liberation Serif";
    QFont f(family);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    f.setHintingPreference(QFont::PreferFullHinting);
    // A negative height is the character height and is used as the pixel size directly. Zero asks
    // for a default, taken here as 13 pixels.
    int h = lf.lfHeight;
    if (h == 0)
        h = -13;
    if (h < 0) {
        f.setPixelSize(std::max(1, -h));
    } else {
        // A positive height is the cell height: ascent plus descent.
        f.setPixelSize(100);
        QFontMetrics fm(f);
        // The font is measured at 100 pixels and scaled down in proportion. If ascent plus descent
        // come to 115 there, a cell height of 23 gives 23 * 100 / 115 = 20 pixels.
        int px = int(std::lround(double(h) * 100.0 / std::max(1, fm.ascent() + fm.descent())));
        f.setPixelSize(std::max(1, px));
    }
    f.setWeight(lf.lfWeight <= 0 ? QFont::Normal : QFont::Weight(std::clamp<int>(lf.lfWeight, 100, 900)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);
    return f;
}

// Gives up the context's hold on its bitmap. The 1 x 1 stock bitmap is not counted when a context
// is created with it, so its count stays at zero or below and it can be held by several contexts
// at once.
void ReleaseSelected(DC& dc)
{
    if (GdiObj* b = Obj(dc.bitmap))
        b->selectedIn--;
}

}  // namespace

namespace w16 {

QImage* WindowImage(Window* w) { return w ? &w->image : nullptr; }

// An unknown handle, or one that is not a font, falls back to the system font, so text can be
// measured and drawn with whatever handle the context holds.
QFont FontFor(HFONT f)
{
    MakeStock();
    GdiObj* o = Obj(f);
    if (!o || o->kind != Kind::Font)
        o = Obj(Stock()[SYSTEM_FONT]);
    return MakeFont(o->lf);
}

void DestroyDCsOf(HWND h)
{
    for (auto it = DCs().begin(); it != DCs().end();) {
        if (it->second.type == DC::WindowDC && it->second.hwnd == h) {
            // The handle is freed before the erase because it->first is gone afterwards; erase
            // returns the next entry, so the loop must not advance the iterator itself.
            FreeHandle(it->first);
            it = DCs().erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace w16

// ---------------------------------------------------------------------------------------------
// Contexts.
HDC GetDC(HWND hwnd)
{
    // The stock objects must exist before the context takes its defaults from them. Each call
    // makes a new context with fresh settings, and window 0 gives a context for the screen.
    MakeStock();
    if (hwnd && !Win(hwnd))
        return 0;
    HDC h = NewHandle(Kind::DC);
    if (!h)
        return 0;
    DC dc;
    dc.type = hwnd ? DC::WindowDC : DC::ScreenDC;
    dc.hwnd = hwnd;
    dc.brush = Stock()[WHITE_BRUSH];
    dc.pen = Stock()[BLACK_PEN];
    dc.font = Stock()[SYSTEM_FONT];
    DCs()[h] = dc;
    return h;
}

int ReleaseDC(HWND, HDC hdc)
{
    auto it = DCs().find(hdc);
    // Memory contexts are refused here: they hold a bitmap whose count must be lowered, and
    // DeleteDC does that.
    if (it == DCs().end() || it->second.type == DC::MemoryDC)
        return 0;
    DCs().erase(it);
    FreeHandle(hdc);
    return 1;
}

HDC CreateCompatibleDC(HDC)
{
    MakeStock();
    HDC h = NewHandle(Kind::DC);
    if (!h)
        return 0;
    DC dc;
    dc.type = DC::MemoryDC;
    dc.bitmap = dc.defaultBitmap = Stock()[DEFAULT_PALETTE];
    dc.brush = Stock()[WHITE_BRUSH];
    dc.pen = Stock()[BLACK_PEN];
    dc.font = Stock()[SYSTEM_FONT];
    DCs()[h] = dc;
    return h;
}

BOOL DeleteDC(HDC hdc)
{
    auto it = DCs().find(hdc);
    if (it == DCs().end())
        return FALSE;
    ReleaseSelected(it->second);
    DCs().erase(it);
    FreeHandle(hdc);
    Observe("DeleteDC", hdc);
    return TRUE;
}

// The kind of the object decides which slot of the context it goes into, and the previous handle
// of that slot is returned so that the caller can put it back. A bitmap needs a memory context;
// icons fall to the default case and give 0.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DC* dc = Dc(hdc);
    GdiObj* o = Obj(object);
    if (!dc || !o)
        return 0;
    HGDIOBJ old = 0;
    switch (o->kind) {
    case Kind::Bitmap:
        if (dc->type != DC::MemoryDC)
            return 0;
        if (o->selectedIn > 0 && dc->bitmap != object)
            return 0;  // one context at a time
        old = dc->bitmap;
        // The old bitmap is released before the new one is counted. Selecting the bitmap that is
        // already in place therefore lowers and raises the same count and leaves it unchanged.
        ReleaseSelected(*dc);
        dc->bitmap = object;
        o->selectedIn++;
        break;
    case Kind::Brush:
        old = dc->brush;
        dc->brush = object;
        break;
    case Kind::Pen:
        old = dc->pen;
        dc->pen = object;
        break;
    case Kind::Font:
        old = dc->font;
        dc->font = object;
        break;
    default: return 0;
    }
    return old;
}

BOOL DeleteObject(HGDIOBJ object)
{
    GdiObj* o = Obj(object);
    if (!o || o->stock || o->selectedIn > 0)
        return FALSE;
    // Brushes, pens and fonts may be deleted while selected. Contexts that still hold one get the
    // stock default in its place, so no context keeps a handle that could later be given to
    // another object.
    for (auto& [h, dc] : DCs()) {
        if (dc.brush == object)
            dc.brush = Stock()[WHITE_BRUSH];
        if (dc.pen == object)
            dc.pen = Stock()[BLACK_PEN];
        if (dc.font == object)
            dc.font = Stock()[SYSTEM_FONT];
    }
    Objs().erase(object);
    FreeHandle(object);
    Observe("DeleteObject", object);
    return TRUE;
}

HGDIOBJ GetStockObject(int index)
{
    MakeStock();
    return index >= 0 && index < int(Stock().size()) ? Stock()[size_t(index)] : 0;
}

int GetObject(HGDIOBJ object, int size, void* buffer)
{
    GdiObj* o = Obj(object);
    if (!o || !buffer)
        return 0;
    if (o->kind == Kind::Bitmap && size >= int(sizeof(BITMAP))) {
        BITMAP bm{};
        bm.bmWidth = int16_t(o->image.width());
        bm.bmHeight = int16_t(o->image.height());
        bm.bmPlanes = 1;
        bm.bmBitsPixel = BYTE(o->bitsPixel);
        // Rows of a device bitmap are padded to 16 bits. A width of 17 at 1 bit gives (17 + 15) /
        // 16 * 2 = 4 bytes. The figure describes the reported depth, not the 32-bit image behind
        // it.
        bm.bmWidthBytes = int16_t(((o->image.width() * o->bitsPixel + 15) / 16) * 2);
        memcpy(buffer, &bm, sizeof bm);
        return sizeof bm;
    }
    if (o->kind == Kind::Font && size >= int(sizeof(LOGFONT))) {
        memcpy(buffer, &o->lf, sizeof o->lf);
        return sizeof o->lf;
    }
    return 0;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DC* dc = Dc(hdc);
    const auto& d = S().display;
    // An unknown or zero handle is answered as if it were the screen. A memory context differs
    // when its bitmap has 1 bit a pixel: it then reports two colours, as a fresh one does with its
    // 1 x 1 bitmap.
    bool screen = !dc || dc->type != DC::MemoryDC;
    int colors = d.colors;
    if (!screen)
        if (GdiObj* b = Obj(dc->bitmap); b && b->bitsPixel == 1)
            colors = 2;
    switch (index) {
    case HORZRES: return d.width;
    case VERTRES: return d.lines;
    // Depth is given as bits in a single plane: 2 colours are 1 bit, 16 are 4 bits, and more than
    // 16 are 8 bits.
    case BITSPIXEL: return colors <= 2 ? 1 : (colors <= 16 ? 4 : 8);
    case PLANES: return 1;
    case NUMCOLORS: return colors >= 256 ? 20 : colors;  // a palette device reports its static colours
    case RASTERCAPS: return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | (d.palette ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return d.palette ? d.paletteSize : 0;
    default: return 0;
    }
}

DWORD GetVersion() { return S().display.version; }

// ---------------------------------------------------------------------------------------------
// Bitmaps and raster operations.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return 0;
    GdiObj o;
    o.image = QImage(width, height, QImage::Format_RGB32);
    o.image.fill(Qt::black);
    DC* dc = Dc(hdc);
    // The depth follows the bitmap selected in a memory context, and is 8 otherwise. A bitmap made
    // for a fresh memory context is therefore monochrome, because the default bitmap there is.
    o.bitsPixel = 8;
    if (dc && dc->type == DC::MemoryDC)
        if (GdiObj* b = Obj(dc->bitmap))
            o.bitsPixel = b->bitsPixel;
    return NewObj(Kind::Bitmap, o);
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits)
{
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return 0;
    GdiObj o;
    o.image = QImage(width, height, QImage::Format_RGB32);
    o.image.fill(Qt::black);
    o.bitsPixel = int(bpp * planes);
    if (bits && bpp == 1 && planes == 1) {
        auto* p = static_cast<const uint8_t*>(bits);
        // Monochrome rows come top row first, padded to 16 bits, with the leftmost pixel in the
        // highest bit. At width 10 a row takes 2 bytes, and pixel 9 is in byte 1 under mask 0x40.
        // A set bit is white.
        int stride = ((width + 15) / 16) * 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                o.image.setPixel(x, y, (p[y * stride + x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFF : 0xFF000000);
    }
    return NewObj(Kind::Bitmap, o);
}

// Must name each operation whose case in CombineRow reads the source. BitBlt passes no rows for
// the others, so an operation missing here would see a source of zeros.
static bool NeedsSource(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == NOTSRCCOPY;
}

// Raster operations on whole rows: four pixels to a word, then the rest one by one. A null
// source is all zeros (what the operations without a source see). Every result pixel is opaque.
using Pixels4 = uint32_t __attribute__((vector_size(16)));

// f is called with vectors of four pixels and with single words, so it must be generic and use
// operators that work on both. With n = 7 one vector is done, then three words.
template <class F>
static void CombineWords(uint32_t* d, const uint32_t* s, int n, F f)
{
    if (!s) {
        static const uint32_t zeros[4] = {};
        // Without a source, the row is cut into pieces of at most four pixels that all read the
        // same small block of zeros, so no zero row of the full width is needed. The inner calls
        // have a source and do not come back here.
        for (; n >= 4; d += 4, n -= 4) CombineWords(d, zeros, 4, f);
        if (n)
            CombineWords(d, zeros, n, f);
        return;
    }
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        // Rows may start at any pixel, so the vectors are filled and stored with memcpy, which
        // asks for no 16-byte alignment.
        Pixels4 sw, dw;
        memcpy(&sw, s + i, sizeof sw);
        memcpy(&dw, d + i, sizeof dw);
        dw = f(sw, dw) | 0xFF000000u;
        memcpy(d + i, &dw, sizeof dw);
    }
    for (; i < n; ++i) d[i] = f(s[i], d[i]) | 0xFF000000u;
}

static void CombineRow(DWORD rop, uint32_t* d, const uint32_t* s, int n, uint32_t pattern)
{
    const uint32_t p = pattern;
    switch (rop) {
    case SRCCOPY:
        // Every surface is Format_RGB32, whose pixels are all opaque: a copy is a plain one.
        if (s)
            memcpy(d, s, size_t(n) * sizeof *d);
        else
            CombineWords(d, s, n, [](auto sw, auto) { return sw; });
        break;
    case SRCPAINT: CombineWords(d, s, n, [](auto sw, auto dw) { return sw | dw; }); break;
    case SRCAND: CombineWords(d, s, n, [](auto sw, auto dw) { return sw & dw; }); break;
    case SRCINVERT: CombineWords(d, s, n, [](auto sw, auto dw) { return sw ^ dw; }); break;
    case NOTSRCCOPY: CombineWords(d, s, n, [](auto sw, auto) { return ~sw; }); break;
    case DSTINVERT: CombineWords(d, s, n, [](auto, auto dw) { return ~dw; }); break;
    // dw & 0u is a zero of the operand's own type, which makes the result a vector for four pixels
    // and a word for one. Returning p alone would give a plain word, which cannot be assigned to a
    // vector.
    case PATCOPY: CombineWords(d, s, n, [p](auto, auto dw) { return (dw & 0u) | p; }); break;
    case PATINVERT: CombineWords(d, s, n, [p](auto, auto dw) { return dw ^ p; }); break;
    case BLACKNESS: CombineWords(d, s, n, [](auto, auto dw) { return dw & 0u; }); break;
    case WHITENESS: CombineWords(d, s, n, [](auto, auto dw) { return dw | 0xFFFFFFFFu; }); break;
    default: CombineWords(d, s, n, [](auto sw, auto) { return sw; }); break;
    }
}

// The brush colour for the operations that use it (others ignore it).
static uint32_t PatternOf(DC* dc, DWORD rop)
{
    if (rop != PATCOPY && rop != PATINVERT)
        return 0;
    if (GdiObj* b = Obj(dc->brush); b && !b->null)
        return ToRgb(b->color) & 0xFFFFFF;
    return 0xFFFFFF;
}

// Calls fn(rect) for each part of area that a drawing operation on dc may touch: area within the
// surface and, when the context clips, within its clip region.
template <class Fn>
static void ForEachAllowed(DC* dc, const QImage& img, QRect area, Fn fn)
{
    area &= img.rect();
    if (area.isEmpty())
        return;
    if (!dc->clipped) {
        fn(area);
        return;
    }
    // The rectangles of a QRegion do not overlap, so each pixel is handed out once. Operations
    // such as DSTINVERT depend on this: a pixel done twice would be back at its old value.
    for (const QRect& r : dc->clip)
        if (QRect part = r & area; !part.isEmpty())
            fn(part);
}

// A transfer whose source is a block of rows: pixel (x, y) of area takes the source pixel at
// rows[(y - area.top()) * stride + (x - area.left())] (source null: zeros), combined by rop.
static void TransferRows(DC* dc, QImage* dst, const QRect& target, const QRect& area, DWORD rop,
                         const uint32_t* rows, qsizetype stride)
{
    const uint32_t pattern = PatternOf(dc, rop);
    // bits() detaches the image if its pixels are shared, so the writing below cannot reach
    // another QImage that holds the same data. Pixels are 4 bytes, hence the row length in words.
    uint32_t* bits = reinterpret_cast<uint32_t*>(dst->bits());
    const qsizetype dstride = dst->bytesPerLine() / 4;
    ForEachAllowed(dc, *dst, area, [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // A clip rectangle may begin inside area, so the source is moved on by the same
            // distance. With area at (10, 5), r.left() = 14, y = 7 and a stride of 100, the row
            // starts at rows + 2 * 100 + 4.
            const uint32_t* s = rows ? rows + (y - area.top()) * stride + (r.left() - area.left()) : nullptr;
            CombineRow(rop, bits + y * dstride + r.left(), s, r.width(), pattern);
        }
    });
    Touched(dc, target);
}

// The general transfer: pixel (x, y) of the target takes source(x, y) combined by rop, where the
// source gives one; pixels it has none for are left alone.
template <class SourceFn>
static void Transfer(DC* dc, QImage* dst, const QRect& target, DWORD rop, SourceFn source)
{
    const uint32_t pattern = PatternOf(dc, rop);
    ForEachAllowed(dc, *dst, target, [&](const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            auto* line = reinterpret_cast<uint32_t*>(dst->scanLine(y));
            for (int x = r.left(); x <= r.right(); ++x) {
                uint32_t s = 0;
                if (source(x, y, &s))
                    CombineRow(rop, line + x, &s, 1, pattern);
            }
        }
    });
    Touched(dc, target);
}

// A context without a surface, such as the screen, counts as done and gives TRUE; an unknown
// destination handle gives FALSE. Operations without a source do not look at hsrc, so it may be 0
// for them.
BOOL BitBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, DWORD rop)
{
    DC* dc = Dc(hdst);
    QImage* dst = Surface(dc);
    if (!dst || width <= 0 || height <= 0)
        return dc ? TRUE : FALSE;
    const QRect target(x, y, width, height);
    if (!NeedsSource(rop)) {
        TransferRows(dc, dst, target, target, rop, nullptr, 0);
        return TRUE;
    }
    QImage* src = Surface(Dc(hsrc));
    if (!src)
        return FALSE;
    // The step from a destination pixel to its source pixel. With x = 10 and sx = 3, dx is -7 and
    // pixel 12 reads source pixel 5; moving the source rectangle by -dx puts it in destination
    // coordinates, where the rectangles can be intersected.
    const int dx = sx - x, dy = sy - y;
    // Pixels whose source lies off the source surface are left alone.
    const QRect area = target & src->rect().translated(-dx, -dy) & dst->rect();
    if (area.isEmpty()) {
        Touched(dc, target);
        return TRUE;
    }
    dst->bits();  // the destination's own pixels from here on, so that a shared source stays as it is
    const uint32_t* from = reinterpret_cast<const uint32_t*>(src->constBits());
    qsizetype stride = src->bytesPerLine() / 4;
    const uint32_t* rows = from + (area.top() + dy) * stride + (area.left() + dx);
    // Overlapping parts of one surface: every pixel reads the source as it was before the transfer.
    std::vector<uint32_t> before;
    // area moved by (dx, dy) is the part that is read. Shifting a row 10 pixels to the right shows
    // the need for the copy: pixel 20 reads pixel 10, which would already hold the value of pixel
    // 0.
    if (src == dst && area.intersects(area.translated(dx, dy))) {
        before.resize(size_t(area.width()) * size_t(area.height()));
        for (int row = 0; row < area.height(); ++row)
            memcpy(&before[size_t(row) * area.width()], rows + row * stride, size_t(area.width()) * 4);
        // The copy begins at area's corner and has no gaps between its rows, so both the start and
        // the stride change together. TransferRows expects rows to point at the source of area's
        // top left pixel.
        rows = before.data();
        stride = area.width();
    }
    TransferRows(dc, dst, target, area, rop, rows, stride);
    return TRUE;
}

BOOL StretchBlt(HDC hdst, int x, int y, int width, int height, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop)
{
    if (width == sw && height == sh)
        return BitBlt(hdst, x, y, width, height, hsrc, sx, sy, rop);
    DC* dc = Dc(hdst);
    QImage* dst = Surface(dc);
    QImage* src = Surface(Dc(hsrc));
    if (!dst || !src || width == 0 || height == 0 || sw == 0 || sh == 0)
        return FALSE;
    // One source pixel may serve several target pixels, written in an order unrelated to where
    // they are read. Within one surface the source is therefore copied first, whether or not the
    // parts overlap.
    QImage snapshot = src == dst ? src->copy() : QImage();
    const QImage* from = src == dst ? &snapshot : src;
    QRect target = QRect(QPoint(x, y), QSize(std::abs(width), std::abs(height)));
    // A negative width mirrors the picture and extends to the left of x: x = 10 and width = -4
    // cover pixels 6 to 9, and pixel 6 takes the last source column. Heights work alike.
    if (width < 0)
        target.moveLeft(x + width);
    if (height < 0)
        target.moveTop(y + height);
    Transfer(dc, dst, target, rop, [&](int px, int py, uint32_t* s) {
        // Picks one source pixel without blending. Stretching 50 to 100, offsets 2 and 3 both read
        // pixel 1; shrinking 4 to 2, offsets 0 and 1 read pixels 0 and 2 and the others are
        // dropped.
        int fx = (px - target.left()) * sw / target.width(), fy = (py - target.top()) * sh / target.height();
        if (width < 0)
            fx = sw - 1 - fx;
        if (height < 0)
            fy = sh - 1 - fy;
        int qx = sx + fx, qy = sy + fy;
        if (qx < 0 || qy < 0 || qx >= from->width() || qy >= from->height())
            return false;
        *s = reinterpret_cast<const uint32_t*>(from->constScanLine(qy))[qx];
        return true;
    });
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop)
{
    DC* dc = Dc(hdc);
    QImage* dst = Surface(dc);
    if (!dst)
        return dc ? TRUE : FALSE;
    // Turns a negative extent into the same area with a positive one: x = 10 and width = -4 become
    // x = 6 and width = 4. The empty-area test in ForEachAllowed would otherwise drop it.
    if (width < 0)
        x += width, width = -width;
    if (height < 0)
        y += height, height = -height;
    // A null brush paints nothing. It has to be caught before PatternOf, which answers with white
    // when it has no brush colour to give.
    if (GdiObj* b = Obj(dc->brush); b && b->null && (rop == PATCOPY || rop == PATINVERT))
        return TRUE;
    const QRect target(x, y, width, height);
    TransferRows(dc, dst, target, target, rop, nullptr, 0);
    return TRUE;
}

namespace w16 {
// Decodes an uncompressed bitmap of 1, 4, 8, 24 or 32 bits to Format_RGB32, and gives a null image
// for anything else. It is told no size for bits, so the caller must provide |biHeight| rows of
// the padded length.
QImage DibToImage(const BITMAPINFO* info, const void* bits, int* bitsPixel)
{
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < 40 || h.biWidth <= 0 || h.biWidth > 8192 || h.biHeight == 0 || std::abs(h.biHeight) > 8192 ||
        h.biCompression != BI_RGB)
        return {};
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return {};
    if (bitsPixel)
        *bitsPixel = bpp;
    int w = h.biWidth, ht = std::abs(h.biHeight);
    QImage img(w, ht, QImage::Format_RGB32);
    const auto* colors = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + h.biSize);
    int ncolors = bpp <= 8 ? int(h.biClrUsed ? h.biClrUsed : (1u << bpp)) : 0;
    // The colour table as pixels; indexes past its end are black.
    uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD q = i < ncolors ? colors[i] : RGBQUAD{0, 0, 0, 0};
        palette[i] = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    // Rows of a device-independent bitmap are padded to 32 bits, not to 16 as in CreateBitmap. Ten
    // pixels at 4 bits give (40 + 31) / 32 * 4 = 8 bytes.
    int stride = ((w * bpp + 31) / 32) * 4;
    const auto* p = static_cast<const uint8_t*>(bits);
    for (int row = 0; row < ht; ++row) {
        const uint8_t* s = p + size_t(row) * size_t(stride);
        int y = h.biHeight > 0 ? ht - 1 - row : row;
        auto* out = reinterpret_cast<uint32_t*>(img.scanLine(y));
        switch (bpp) {
        case 8:
            for (int x = 0; x < w; ++x) out[x] = palette[s[x]];
            break;
        case 4:
            // Two pixels share a byte, the left one in the high half: byte 0x3A gives index 3,
            // then index 10.
            for (int x = 0; x < w; ++x) out[x] = palette[(s[x / 2] >> (x % 2 ? 0 : 4)) & 15];
            break;
        case 1:
            for (int x = 0; x < w; ++x) out[x] = palette[(s[x / 8] >> (7 - x % 8)) & 1];
            break;
        default:
            for (int x = 0; x < w; ++x) {
                // Colours are stored blue, green, red; the fourth byte of a 32-bit pixel is
                // skipped.
                const uint8_t* px = s + x * (bpp / 8);
                out[x] = qRgb(px[2], px[1], px[0]);
            }
        }
    }
    return img;
}
}  // namespace w16

int SetDIBitsToDevice(HDC hdc, int x, int y, int width, int height, int sx, int sy, UINT startScan, UINT scanLines,
                      const void* bits, const BITMAPINFO* info, UINT)
{
    DC* dc = Dc(hdc);
    QImage* dst = Surface(dc);
    if (!dst || !bits || !info || width <= 0 || height <= 0)
        return 0;
    // Decode just the scan lines handed over, as a bottom-up band starting at startScan.
    BITMAPINFOHEADER band = info->bmiHeader;
    if (band.biHeight < 0)
        return 0;
    // DibToImage takes the height from the header, and only scanLines rows were passed in. The
    // height is changed in a copy, because the caller's header is const and its full height is
    // still needed below.
    band.biHeight = int32_t(scanLines);
    std::vector<uint8_t> hdr(info->bmiHeader.biSize + 256 * 4);
    memcpy(hdr.data(), info,
           std::min<size_t>(hdr.size(),
                            info->bmiHeader.biSize +
                                (info->bmiHeader.biBitCount <= 8
                                     ? (info->bmiHeader.biClrUsed ? info->bmiHeader.biClrUsed
                                                                  : (1u << info->bmiHeader.biBitCount)) *
                                           4
                                     : 0)));
    memcpy(hdr.data(), &band, sizeof band);
    QImage img = DibToImage(reinterpret_cast<const BITMAPINFO*>(hdr.data()), bits, nullptr);
    if (img.isNull())
        return 0;
    int fullHeight = info->bmiHeader.biHeight;
    // Source row sy counts from the bottom of the whole picture; the band holds rows
    // startScan .. startScan + scanLines - 1 from the bottom.
    Transfer(dc, dst, QRect(x, y, width, height), SRCCOPY, [&](int px, int py, uint32_t* s) {
        int fromBottom = sy + (height - 1 - (py - y));
        int bandRow = fromBottom - int(startScan);
        int qx = sx + (px - x);
        if (bandRow < 0 || bandRow >= int(scanLines) || fromBottom >= fullHeight || qx < 0 || qx >= img.width())
            return false;
        *s = reinterpret_cast<const uint32_t*>(img.constScanLine(int(scanLines) - 1 - bandRow))[qx];
        return true;
    });
    return int(scanLines);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    DC* dc = Dc(hdc);
    QImage* dst = Surface(dc);
    // A pixel off the surface or outside the clip region is refused with 0xFFFFFFFF, which no
    // plain colour equals. GetPixel tests the surface bounds but not the clip region, since
    // reading changes nothing.
    if (!dst || !Allowed(dc, *dst).contains(QPoint(x, y)))
        return 0xFFFFFFFF;
    dst->setPixel(x, y, ToRgb(color));
    Touched(dc, QRect(x, y, 1, 1));
    return color;
}
COLORREF GetPixel(HDC hdc, int x, int y)
{
    QImage* src = Surface(Dc(hdc));
    if (!src || x < 0 || y < 0 || x >= src->width() || y >= src->height())
        return 0xFFFFFFFF;
    return FromRgb(src->pixel(x, y));
}

// ---------------------------------------------------------------------------------------------
// Brushes, pens and shapes.
HBRUSH CreateSolidBrush(COLORREF color)
{
    GdiObj o;
    // The high byte of a COLORREF can hold palette flags; the colour is kept without them.
    o.color = color & 0xFFFFFF;
    return NewObj(Kind::Brush, o);
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush)
{
    DC* dc = Dc(hdc);
    QImage* dst = Surface(dc);
    GdiObj* b = Obj(brush);
    if (!dst || !rect || !b || b->kind != Kind::Brush)
        return 0;
    if (b->null)
        return 1;
    uint32_t c = ToRgb(b->color);
    // RECT leaves out its right and bottom edges while a QRect made of two points includes them,
    // hence the - 1. A RECT from 0 to 10 fills pixels 0 to 9, and one with equal edges becomes an
    // empty QRect and fills none.
    Transfer(dc, dst, QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)), SRCCOPY,
             [c](int, int, uint32_t* s) {
                 *s = c;
                 return true;
             });
    return 1;
}

// Runs fn with a painter confined to what the context may touch. The painter is ended before the
// change is reported, so the image is complete by then. Without a surface, fn is not called.
static void PaintWith(DC* dc, const std::function<void(QPainter&)>& fn, const QRect& touched)
{
    QImage* dst = Surface(dc);
    if (!dst)
        return;
    QPainter p(dst);
    p.setClipRegion(Allowed(dc, *dst));
    p.setRenderHint(QPainter::Antialiasing, false);
    fn(p);
    p.end();
    Touched(dc, touched);
}

COLORREF SetTextColor(HDC hdc, COLORREF c)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    COLORREF old = dc->text;
    dc->text = c & 0xFFFFFF;
    return old;
}
COLORREF w16::DcTextColor(HDC hdc)
{
    DC* dc = Dc(hdc);
    return dc ? dc->text : 0;
}
COLORREF SetBkColor(HDC hdc, COLORREF c)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    COLORREF old = dc->bk;
    dc->bk = c & 0xFFFFFF;
    return old;
}
COLORREF w16::DcBkColor(HDC hdc)
{
    DC* dc = Dc(hdc);
    return dc ? dc->bk : 0;
}
int SetBkMode(HDC hdc, int mode)
{
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    int old = dc->bkMode;
    dc->bkMode = mode;
    return old;
}
int w16::DcBkMode(HDC hdc)
{
    DC* dc = Dc(hdc);
    return dc ? dc->bkMode : 0;
}

// ---------------------------------------------------------------------------------------------
// Fonts and text.
HFONT CreateFontIndirect(const LOGFONT* lf)
{
    if (!lf)
        return 0;
    GdiObj o;
    o.lf = *lf;
    // The name is cut to fit its field, so that code reading it as a string, such as MakeFont,
    // finds an end.
    o.lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return NewObj(Kind::Font, o);
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm)
{
    DC* dc = Dc(hdc);
    if (!dc || !tm)
        return FALSE;
    QFont f = FontFor(dc->font);
    QFontMetrics fm(f);
    *tm = TEXTMETRIC{};
    tm->tmAscent = int16_t(fm.ascent());
    tm->tmDescent = int16_t(fm.descent());
    tm->tmHeight = int16_t(fm.ascent() + fm.descent());
    // The part of the cell above the character height itself: a cell of 16 at a pixel size of 14
    // has an internal leading of 2.
    tm->tmInternalLeading = int16_t(std::max(0, tm->tmHeight - f.pixelSize()));
    tm->tmExternalLeading = int16_t(std::max(0, fm.leading()));
    tm->tmAveCharWidth = int16_t(fm.averageCharWidth());
    tm->tmMaxCharWidth = int16_t(fm.maxWidth());
    tm->tmWeight = int16_t(f.weight());
    tm->tmItalic = f.italic();
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    return TRUE;
}

static QString StripPrefix(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        // Takes out the marks of access keys. In a doubled & the first is skipped and the second
        // is kept, so "A && B" gives "A & B" and "&File" gives "File"; a single & at the end is
        // dropped.
        if (s[i] == '&' && i + 1 < s.size())
            ++i;
        else if (s[i] == '&')
            continue;
        out += s[i];
    }
    return out;
}

static QString ExpandTabs(const QString& s, const QFontMetrics& fm)
{
    if (!s.contains('\t'))
        return s;
    int stop = 8 * fm.averageCharWidth();
    QString out;
    for (QChar c : s) {
        if (c != '\t') {
            out += c;
            continue;
        }
        int w = fm.horizontalAdvance(out);
        // The next stop strictly beyond the text so far, so a tab on a stop still moves on. With
        // an average width of 7 the stops are 56 apart, and text 60 wide goes on to 112. Blanks
        // fill the gap, so the column may lie slightly past the stop.
        int next = (w / std::max(1, stop) + 1) * stop;
        while (fm.horizontalAdvance(out) < next) out += ' ';
    }
    return out;
}

// Works in three stages: the text is split into lines, the lines are measured, and then either the
// rectangle is resized (DT_CALCRECT) or the lines are drawn. The result is the height of all lines
// in both cases.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format)
{
    DC* dc = Dc(hdc);
    if (!dc || !text || !rect)
        return 0;
    QString s = FromCp(text, count);
    if (!(format & DT_NOPREFIX))
        s = StripPrefix(s);
    QFont f = FontFor(dc->font);
    QFontMetrics fm(f);
    if (format & DT_EXPANDTABS)
        s = ExpandTabs(s, fm);
    int lineH = fm.ascent() + fm.descent() + ((format & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
    int width = rect->right - rect->left;

    std::vector<QString> lines;
    if (format & DT_SINGLELINE) {
        QString one = s;
        one.replace('\r', ' ').replace('\n', ' ');
        lines.push_back(one);
    } else {
        QString norm = s;
        // The pair is replaced first; otherwise its two characters would count as two line breaks.
        norm.replace("\r\n", "\n").replace('\r', '\n');
        for (const QString& para : norm.split('\n')) {
            if (!(format & DT_WORDBREAK)) {
                lines.push_back(para);
                continue;
            }
            // Break at blanks; a word wider than the rectangle stands on a line of its own.
            QStringList words = para.split(' ');
            QString line;
            for (int i = 0; i < words.size(); ++i) {
                QString trial = line.isEmpty() ? words[i] : line + ' ' + words[i];
                // The test for an empty line lets a word that is too wide stay where it is,
                // without an empty line before it. An empty paragraph still yields one empty line,
                // so blank lines keep their height.
                if (!line.isEmpty() && fm.horizontalAdvance(trial) > width) {
                    lines.push_back(line);
                    line = words[i];
                } else {
                    line = trial;
                }
            }
            lines.push_back(line);
        }
    }
    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, fm.horizontalAdvance(l));
    int total = lineH * int(lines.size());
    if (format & DT_CALCRECT) {
        // Measuring leaves the top left corner in place and draws nothing. RECT has 16-bit fields,
        // hence the casts.
        rect->right = int16_t(
            rect->left + ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE) ? std::max(widest, 0) : widest));
        if ((format & DT_WORDBREAK) && widest < width && !(format & DT_SINGLELINE))
            rect->right = int16_t(rect->left + widest);
        rect->bottom = int16_t(rect->top + total);
        return total;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        // Vertical placement is for single lines; several lines start at the top. A line of 16 in
        // a rectangle of 40 starts (40 - 16) / 2 = 12 below the top.
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineH) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineH;
    }
    QRect clipR(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    QRect touched;
    PaintWith(
        dc,
        [&](QPainter& p) {
            // The rectangle is intersected with the clip that PaintWith has set. Replacing that
            // clip would let text in during BeginPaint outside the update region.
            if (!(format & DT_NOCLIP))
                p.setClipRect(clipR, Qt::IntersectClip);
            p.setFont(f);
            p.setPen(QColor(ToRgb(dc->text)));
            for (auto& l : lines) {
                int w = fm.horizontalAdvance(l);
                int x = rect->left;
                if (format & DT_CENTER)
                    x = rect->left + (width - w) / 2;
                else if (format & DT_RIGHT)
                    x = rect->right - w;
                QRect lr(x, y, w, lineH);
                // In opaque mode the background is filled behind each line's own extent, not
                // across the whole rectangle.
                if (dc->bkMode == OPAQUE)
                    p.fillRect(lr, QColor(ToRgb(dc->bk)));
                p.drawText(QPoint(x, y + fm.ascent()), l);
                touched |= lr;
                y += lineH;
            }
        },
        QRect());
    // PaintWith was given an empty rectangle because the covered area is not known until the lines
    // have been placed; it is reported here instead, cut to the part that clipping let through.
    Touched(dc, (format & DT_NOCLIP) ? touched : touched & clipR);
    return total;
}

// ---------------------------------------------------------------------------------------------
// Painting.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps)
{
    Window* w = Win(hwnd);
    if (!w || !ps)
        return 0;
    *ps = PAINTSTRUCT{};
    HDC hdc = GetDC(hwnd);
    DC* dc = Dc(hdc);
    if (!dc)
        return 0;
    QRegion region = w->update;
    bool erase = w->erase;
    // The region and the erase flag are taken over and cleared before any message is sent. An
    // InvalidateRect made while the window erases or paints is then kept for the next paint
    // instead of being lost.
    w->update = QRegion();
    w->erase = false;
    dc->clipped = true;
    dc->clip = region;
    QRect b = region.boundingRect();
    SetRect(&ps->rcPaint, b.left(), b.top(), b.isEmpty() ? b.left() : b.right() + 1,
            b.isEmpty() ? b.top() : b.bottom() + 1);
    ps->hdc = hdc;
    ps->fErase = TRUE;
    // WM_ERASEBKGND runs the window's own code with the clipped context, and a nonzero answer
    // means that the background is done. That code may destroy the window or the context, so w and
    // dc must not be used after the call.
    if (erase && !region.isEmpty())
        ps->fErase = SendMessage(hwnd, WM_ERASEBKGND, hdc, 0) ? FALSE : TRUE;
    else
        ps->fErase = FALSE;
    return hdc;
}

void EndPaint(HWND hwnd, const PAINTSTRUCT* ps)
{
    // Releasing the context is all that is left to do, because BeginPaint has already emptied the
    // update region.
    if (ps)
        ReleaseDC(hwnd, ps->hdc);
}

void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    Window* w = Win(hwnd);
    if (!w)
        return;
    QRect r = rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
                   : QRect(0, 0, w->w, w->hgt);
    InvalidateRegion(w, r, erase != 0);
}

void ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* w = Win(hwnd);
    if (!w)
        return;
    if (!rect) {
        w->update = QRegion();
        w->erase = false;
        return;
    }
    // Takes the rectangle out of what waits to be painted. The erase request stands for the whole
    // region, so it is dropped when nothing is left.
    w->update -= QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
    if (w->update.isEmpty())
        w->erase = false;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL)
{
    Window* w = Win(hwnd);
    if (!w)
        return FALSE;
    QRect b = w->update.boundingRect();
    if (rect) {
        if (b.isEmpty())
            *rect = RECT{};
        else
            SetRect(rect, b.left(), b.top(), b.right() + 1, b.bottom() + 1);
    }
    return b.isEmpty() ? FALSE : TRUE;
}

void ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip)
{
    Window* w = Win(hwnd);
    if (!w || (dx == 0 && dy == 0))
        return;
    QRect area = scroll ? QRect(QPoint(scroll->left, scroll->top), QPoint(scroll->right - 1, scroll->bottom - 1))
                        : QRect(0, 0, w->w, w->hgt);
    QRect limit = clip ? QRect(QPoint(clip->left, clip->top), QPoint(clip->right - 1, clip->bottom - 1)) : area;
    area &= QRect(0, 0, w->w, w->hgt);
    limit &= QRect(0, 0, w->w, w->hgt);
    QImage old = w->image.copy();
    // The pixels that stay inside the scrolled area and take a scrolled value. In an area of 100
    // rows with dy = -10 these are rows 0 to 89; row 0 reads old row 10, and rows 90 to 99 are
    // uncovered and invalidated below.
    QRect moved = area.translated(dx, dy) & limit & area;
    for (int y = moved.top(); y <= moved.bottom(); ++y) {
        auto* out = reinterpret_cast<uint32_t*>(w->image.scanLine(y));
        const auto* in = reinterpret_cast<const uint32_t*>(old.constScanLine(y - dy));
        for (int x = moved.left(); x <= moved.right(); ++x) out[x] = in[x - dx];
    }
    // What was waiting to be painted moves with the pixels; what was uncovered joins it.
    QRegion pending = w->update;
    QRegion outside = pending & QRegion(QRect(0, 0, w->w, w->hgt)).subtracted(area);
    // A strip waiting at rows 50 to 60 waits at rows 40 to 50 after dy = -10. Left where it was,
    // the unpainted pixels that moved would not be repainted.
    QRegion inside = (pending & area).translated(dx, dy) & area;
    w->update = outside | inside;
    InvalidateRegion(w, QRegion(area & limit).subtracted(moved), true);
    // Children inside the scrolled area move too.
    if (!scroll)
        for (HWND c : w->children)
            if (Window* cw = Win(c)) {
                // Positions are changed in the window record and in the control together, so that
                // both agree. This is done when no scroll rectangle was given, that is, when the
                // whole window scrolls.
                cw->x += dx;
                cw->y += dy;
                if (cw->control)
                    cw->control->move(cw->x, cw->y);
            }
    MarkDirty(w, area);
}

// ---------------------------------------------------------------------------------------------
// Bitmaps and icons from the program's resources.
static QImage BmpFileToImage(const void* data, size_t size, int* bpp)
{
    if (!data || size < 14 + 40)
        return {};
    auto* p = static_cast<const uint8_t*>(data);
    if (p[0] != 'B' || p[1] != 'M')
        return {};
    // The offset of the pixels, low byte first, built from single bytes because the field is not
    // aligned. The last byte is made unsigned before the shift so that its top bit does not land
    // in the sign of an int.
    uint32_t off = uint32_t(p[10] | (p[11] << 8) | (p[12] << 16) | (uint32_t(p[13]) << 24));
    if (off >= size)
        return {};
    auto* info = reinterpret_cast<const BITMAPINFO*>(p + 14);
    const auto& h = info->bmiHeader;
    int stride = ((int(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // DibToImage reads whole rows without knowing the size of the resource, so the check that all
    // of them are present has to be made here.
    if (h.biWidth <= 0 || size - off < size_t(stride) * size_t(std::abs(h.biHeight)))
        return {};
    return DibToImage(info, p + off, bpp);
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name)
{
    const Res* r = FindRes(name, 2);
    if (!r)
        return 0;
    GdiObj o;
    o.image = BmpFileToImage(r->data, r->size, &o.bitsPixel);
    if (o.image.isNull())
        return 0;
    return NewObj(Kind::Bitmap, o);
}

// An icon file's first picture: a device-independent bitmap whose header counts the colour rows
// and the mask rows together, then the colour rows, then the mask (1 = transparent).
static QImage IconFileToImage(const void* data, size_t size)
{
    auto* p = static_cast<const uint8_t*>(data);
    auto le = [p](size_t at, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = v << 8 | p[at + size_t(i)];
        return v;
    };
    // The length is tested first because le reads the bytes directly. The 6-byte file header is
    // followed by 16-byte entries; those at 14 and 18 are the first entry's length and offset.
    if (!data || size < 6 + 16 || le(0, 2) != 0 || le(2, 2) != 1 || le(4, 2) < 1)
        return {};
    uint32_t at = le(18, 4), length = le(14, 4);
    if (at >= size || length > size - at || length < 40)
        return {};
    // A copy, because the height in the header is changed below and the resource must stay as it
    // is for the next load.
    std::vector<uint8_t> dib(p + at, p + at + length);
    auto* info = reinterpret_cast<BITMAPINFO*>(dib.data());
    BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize != 40 || h.biWidth <= 0 || h.biWidth > 256 || h.biHeight <= 0 || h.biHeight > 512 ||
        h.biHeight % 2 != 0 || h.biBitCount > 8)
        return {};
    int w = int(h.biWidth), ht = int(h.biHeight) / 2;
    size_t colours = h.biClrUsed ? h.biClrUsed : size_t(1) << h.biBitCount;
    size_t colourRow = size_t((w * h.biBitCount + 31) / 32) * 4, maskRow = size_t((w + 31) / 32) * 4;
    // For a 32 x 32 icon of 16 colours the header says height 64, so ht is 32. The colour rows are
    // 16 bytes and start at 40 + 64 = 104; the mask rows are 4 bytes and start at 104 + 512 = 616,
    // which needs 744 bytes in all.
    size_t bitsAt = 40 + 4 * colours, maskAt = bitsAt + colourRow * size_t(ht);
    if (colours > 256 || maskAt + maskRow * size_t(ht) > dib.size())
        return {};
    // Must be done before decoding: with the doubled height, the mask rows would be read as
    // colours. The conversion afterwards is needed because Format_RGB32 has no transparency.
    h.biHeight = ht;
    QImage image = DibToImage(info, dib.data() + bitsAt, nullptr).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        // The mask is stored bottom row first like the colours, while the decoded image runs from
        // the top. If DibToImage gave no image, the height is 0 and the loop is skipped.
        const uint8_t* mask = dib.data() + maskAt + maskRow * size_t(ht - 1 - y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            if (mask[x / 8] >> (7 - x % 8) & 1)
                line[x] = 0;
    }
    return image;
}

HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    // Without an instance, the result is a handle with no picture behind it, for which IconImage
    // returns a null image.
    if (!instance)
        return NewHandle(Kind::Icon);
    const Res* r = FindRes(name, 14);
    if (!r)
        r = FindRes(name, 2);
    if (!r)
        return 0;
    HICON h = NewHandle(Kind::Icon);
    if (!h)
        return 0;
    GdiObj o;
    // The resource may hold a bitmap file or an icon file. The bitmap reader checks for its BM
    // mark and gives a null image otherwise, and then the icon reader is tried. If both fail, the
    // handle is still returned, with a null image.
    o.image = BmpFileToImage(r->data, r->size, &o.bitsPixel);
    if (o.image.isNull())
        o.image = IconFileToImage(r->data, r->size);
    Objs()[h] = o;
    Objs()[h].kind = Kind::Icon;
    return h;
}

QImage w16::IconImage(HICON icon)
{
    GdiObj* o = Obj(icon);
    return o ? o->image : QImage();
}
