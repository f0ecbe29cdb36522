// The drawing surface of an attached window.
#include <algorithm>

#include "frame_attach.h"
#include "frame_pixels.h"

namespace skinkit {
namespace {

// Key of the window property that ties a window to its surface. AttachTo, Find and the
// WM_NCDESTROY cleanup must share it, or a lookup could miss the surface or return a deleted one.
constexpr wchar_t kSurfaceProp[] = L"SkinKit.Surface";

RECT ToRECT(const frame::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

}  // namespace

Surface* Surface::Of(HWND window) { return AttachedWindow::Find(window); }
Surface* Surface::Attach(HWND window) { return AttachedWindow::AttachTo(window); }

AttachedWindow* AttachedWindow::Find(HWND window) {
    return window ? static_cast<AttachedWindow*>(GetPropW(window, kSurfaceProp)) : nullptr;
}

AttachedWindow* AttachedWindow::AttachTo(HWND window) {
    if (!IsWindow(window)) return nullptr;
    // A second attach returns the first surface. Subclassing twice would store Proc itself in
    // previous_, and CallPrevious would then recurse without end.
    if (AttachedWindow* existing = Find(window)) return existing;
    auto* self = new AttachedWindow(window);
    // The property is set before the window procedure is replaced, because Proc reaches its object
    // only through Find.
    if (!SetPropW(window, kSurfaceProp, self)) {
        delete self;
        return nullptr;
    }
    self->previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AttachedWindow::Proc)));
    if (!self->previous_) {
        RemovePropW(window, kSurfaceProp);
        delete self;
        return nullptr;
    }
    // The kit draws the caption itself; the window is not visible yet, so the system's never shows.
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    SetWindowLongW(window, GWL_STYLE, style & ~WS_CAPTION);
    // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE, which Handle answers with 0, so the
    // client size read below is that of the whole window.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT rc;
    GetClientRect(window, &rc);
    self->Resize(rc.right, rc.bottom);
    return self;
}

AttachedWindow::AttachedWindow(HWND window) : window_(window) {}

AttachedWindow::~AttachedWindow() {
    if (dc_) {
        // A bitmap still selected into a device context cannot be deleted, so the original one
        // goes back in before dib_ is released.
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (dib_) DeleteObject(dib_);
}

LRESULT AttachedWindow::CallPrevious(UINT msg, WPARAM wp, LPARAM lp) const {
    return CallWindowProcW(previous_, window_, msg, wp, lp);
}

LRESULT CALLBACK AttachedWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    AttachedWindow* self = Find(hwnd);
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    // Handling a message can send further ones to the same window. If a click destroys the window,
    // the click runs at depth 1 and WM_NCDESTROY at depth 2. The inner call only sets destroyed_,
    // and the outer one deletes the object once the depth is back to 0.
    ++self->depth_;
    const LRESULT result = self->Handle(msg, wp, lp);
    // The window may have been destroyed inside: the outermost call releases the surface.
    if (--self->depth_ == 0 && self->destroyed_) delete self;
    return result;
}

LRESULT AttachedWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
    // Comes before the bottom layer is asked, so that layer cannot swallow the message and keep
    // the surface from being released.
    if (msg == WM_NCDESTROY) {
        const LRESULT r = CallPrevious(msg, wp, lp);
        SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous_));
        RemovePropW(window_, kSurfaceProp);
        destroyed_ = true;
        return r;
    }
    // The bottom layer is asked first and can override any answer below, such as the hit test.
    // What it declines goes on to the switch.
    if (bottom_) {
        LRESULT result = 0;
        if (bottom_->OnWindowMessage(window_, msg, wp, lp, &result)) return result;
    }
    switch (msg) {
    case WM_NCCALCSIZE: return 0;  // the client area is the whole window
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCPAINT: return 0;
    case WM_NCACTIVATE: return CallPrevious(msg, wp, -1);  // keeps the active state, paints nothing
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region, so it runs even without a bitmap; otherwise
        // WM_PAINT would keep coming.
        HDC dc = BeginPaint(window_, &ps);
        if (dc && dc_) {
            const RECT& r = ps.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, dc_, r.left, r.top, SRCCOPY);
        }
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_SIZE:
        if (wp != SIZE_MINIMIZED) Resize(LOWORD(lp), HIWORD(lp));
        break;
    default: break;
    }
    return CallPrevious(msg, wp, lp);
}

void AttachedWindow::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (dib_ && width == width_ && height == height_) return;
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;  // top row first
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The new bitmap is made before the old one is touched, so a failure leaves the surface
    // usable. The pixel memory belongs to the bitmap, so bits_ is valid only as long as dib_ is.
    HBITMAP dib = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!dib) return;  // keep the old content
    if (!dc_) {
        dc_ = CreateCompatibleDC(nullptr);
        if (!dc_) {
            DeleteObject(dib);
            return;
        }
        oldBitmap_ = SelectObject(dc_, dib);
    } else {
        // Selecting the new bitmap frees the old one from the device context, which has to happen
        // before its deletion.
        SelectObject(dc_, dib);
        DeleteObject(dib_);
    }
    dib_ = dib;
    bits_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
    // The bottom layer learns the new size before Compose asks for its pixels, which are read with
    // that width and height.
    if (bottom_) bottom_->OnWindowSize(width_, height_);
    Compose({0, 0, width_, height_});
}

void AttachedWindow::SetBottom(BottomLayer* bottom) {
    // The surface keeps a plain pointer and never deletes it; null takes the bottom layer away.
    // Without a bitmap the size is not announced here, as Resize does that once it has made one.
    bottom_ = bottom;
    if (bottom_ && bits_) bottom_->OnWindowSize(width_, height_);
    Compose({0, 0, width_, height_});
}

frame::Rect AttachedWindow::PlaceOf(const LayerState& state) const {
    return {state.place.left, state.place.top, state.place.right, state.place.bottom};
}

void AttachedWindow::Compose(const frame::Rect& area) {
    // Cuts the area to the bitmap: in a 400 by 300 window, {350, 250, 450, 350} becomes {350, 250,
    // 400, 300}. The bottom is rewritten over this whole part first, so translucent layers never
    // blend onto their own earlier output.
    const frame::Rect r = frame::Intersect(area, {0, 0, width_, height_});
    if (r.Empty() || !bits_) return;
    if (const std::uint32_t* bottom = bottom_ ? bottom_->BottomPixels() : nullptr) {
        frame::CopyArea(bottom, bits_, width_, height_, r);
    } else {
        for (int y = r.top; y < r.bottom; ++y) std::fill_n(bits_ + static_cast<size_t>(y) * width_ + r.left, r.Width(), 0u);
    }
    const frame::Rect clip =
        frame::Intersect(r, bottom_ ? bottom_->LayerClip(width_, height_) : frame::Rect{0, 0, width_, height_});
    // Joining order is drawing order, so a later layer covers an earlier one.
    for (const Joined& j : layers_) {
        if (!j.state.visible) continue;
        const LayerPixels px = j.layer->Pixels();
        if (!px.bits) continue;
        const frame::Rect place = PlaceOf(j.state);
        frame::DrawOver(bits_, width_, height_, px.bits, px.width, px.height, place.left, place.top,
                        frame::Intersect(clip, place), j.state.opacity);
    }
    const RECT invalid = ToRECT(r);
    InvalidateRect(window_, &invalid, FALSE);
}

void AttachedWindow::Redraw(const frame::Rect& area) { Compose(area); }

void AttachedWindow::Join(Layer* layer, const LayerState& state) {
    if (!layer) return;
    // A layer is listed only once; joining it again changes its state but keeps its position in
    // the stack.
    for (const Joined& j : layers_)
        if (j.layer == layer) return Update(layer, state);
    layers_.push_back({layer, state});
    Compose(PlaceOf(state));
}

void AttachedWindow::Update(Layer* layer, const LayerState& state) {
    for (Joined& j : layers_) {
        if (j.layer != layer) continue;
        // The old place is saved before the state is overwritten, since both areas need composing:
        // a moved layer must vanish from where it was.
        const frame::Rect before = PlaceOf(j.state);
        j.state = state;
        Compose(frame::Union(before, PlaceOf(state)));
        return;
    }
    Join(layer, state);
}

void AttachedWindow::Leave(Layer* layer) {
    for (auto it = layers_.begin(); it != layers_.end(); ++it) {
        if (it->layer != layer) continue;
        // Read before erase, which invalidates the iterator. A layer has to leave before it is
        // destroyed, because Compose calls Pixels on every visible entry.
        const frame::Rect before = PlaceOf(it->state);
        layers_.erase(it);
        Compose(before);
        return;
    }
}

}  // namespace skinkit
