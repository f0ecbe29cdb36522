// SkinWindow (皮肤窗口): the window-frame control. It attaches the kit to its window and is the
// surface's bottom layer: background, outlines, caption and buttons, and the window's mouse handling.
#include "kit_internal.h"

#include <windowsx.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <cstring>
#include <string>

#include "frame_art.h"
#include "frame_attach.h"
#include "frame_layout.h"
#include "skinkit/skinkit.h"

namespace skinkit {

// The index is the property number that Changed and Read receive. They check it against kOwnCount
// alone, so this table must keep exactly that many entries, 29, in this order.
const PropertyInfo kSkinWindowProperties[] = {
    {"border style", PropertyType::Integer},          // 0
    {"outer border colour", PropertyType::Colour},    // 1
    {"inner border colour", PropertyType::Colour},    // 2
    {"reserved 3", PropertyType::Integer},            // 3
    {"background picture", PropertyType::Bytes},      // 4
    {"background picture mode", PropertyType::Integer},
    {"control-button images", PropertyType::Bytes},   // 6
    {"show icon", PropertyType::Flag},                // 7
    {"show title", PropertyType::Flag},               // 8
    {"show control buttons", PropertyType::Flag},     // 9
    {"resize by the edges", PropertyType::Flag},      // 10
    {"drag mode", PropertyType::Integer},             // 11
    {"caption band open to controls", PropertyType::Flag},
    {"reserved 13", PropertyType::Integer},           // 13
    {"per-pixel transparent window", PropertyType::Flag},
    {"window opacity", PropertyType::Integer},        // 15
    {"title font", PropertyType::Font},               // 16
    {"title colour", PropertyType::Colour},           // 17
    {"reserved 18", PropertyType::Integer},           // 18
    {"frame layer opacity", PropertyType::Integer},   // 19
    {"minimum width", PropertyType::Integer},         // 20
    {"minimum height", PropertyType::Integer},        // 21
    {"maximum width", PropertyType::Integer},         // 22
    {"maximum height", PropertyType::Integer},        // 23
    {"icon picture", PropertyType::Bytes},            // 24
    {"title", PropertyType::Text},                    // 25
    {"reserved 26", PropertyType::Integer},           // 26
    {"reserved 27", PropertyType::Integer},           // 27
    {"reserved 28", PropertyType::Integer},           // 28
};
const std::uint32_t kSkinWindowPropertyCount = sizeof kSkinWindowProperties / sizeof kSkinWindowProperties[0];

namespace {

// Names just the numbers the code below refers to. kShowIcon, kShowTitle and kShowButtons must
// stay consecutive, because Changed tests them as one range.
enum Own : int {
    kBorderStyle = 0,
    kOuterColour = 1,
    kInnerColour = 2,
    kBackgroundPicture = 4,
    kShowIcon = 7,
    kShowTitle = 8,
    kShowButtons = 9,
    kResizable = 10,
    kDragMode = 11,
    kWindowOpacity = 15,
    kTitleColour = 17,
    kLayerOpacity = 19,
    kMinWidth = 20,
    kMinHeight = 21,
    kMaxWidth = 22,
    kMaxHeight = 23,
    kTitle = 25,
    kOwnCount = 29,
};

// The defaults of the numeric properties; byte and font values are the frame's built-in ones.
constexpr std::uint32_t kDefaults[kOwnCount] = {
    0, 0x96808080, 0x8CFFFFFF, 0, 100, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 255, 0, 0, 0, 255,
    static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
    static_cast<std::uint32_t>(-1), 0, 0, 0, 0, 0,
};

// The frame's events, as the run time receives them.
enum FrameEvent : std::int32_t {
    kEventButtonDown = 0,   // arg: 1-based button
    kEventButtonUp = 1,
    kEventButtonClick = 2,
    kEventMouseDown = 3,    // args: x, y
    kEventMouseUp = 4,
    kEventDoubleClick = 5,
    kEventMouseMove = 6,
};

const char kDefaultTitle[] = "SkinWindow";
constexpr float kTitleEmSize = 12.0f;
constexpr BYTE kTitleAlpha = 254;
constexpr int kMaxTitleImageSide = 16384;

// The title font family, chosen once for the process and never released before the end.
Gdiplus::FontFamily* g_titleFamily = nullptr;

// GDI+ must be started first. The flag is set before the search, so a search that finds nothing is
// not repeated; g_titleFamily then stays null and RenderTitle returns an empty title. The order is
// the three Chinese families, the generic sans family, four named Latin ones and finally the first
// family installed.
void ChooseTitleFamily() {
    static bool chosen = false;
    if (chosen) return;
    chosen = true;
    for (const wchar_t* name : {L"微软雅黑", L"宋体", L"黑体"}) {
        auto* family = new Gdiplus::FontFamily(name);
        if (family->GetLastStatus() == Gdiplus::Ok && family->IsAvailable()) {
            g_titleFamily = family;
            return;
        }
        delete family;
    }
    // None of them: a sans family the system has.
    if (const Gdiplus::FontFamily* generic = Gdiplus::FontFamily::GenericSansSerif();
        generic && generic->GetLastStatus() == Gdiplus::Ok && generic->IsAvailable()) {
        // The generic family is a shared object that belongs to GDI+, so a clone is kept instead
        // of the pointer.
        g_titleFamily = generic->Clone();
        if (g_titleFamily && g_titleFamily->GetLastStatus() == Gdiplus::Ok) return;
        delete g_titleFamily;
        g_titleFamily = nullptr;
    }
    for (const wchar_t* name : {L"Tahoma", L"Arial", L"DejaVu Sans", L"Liberation Sans"}) {
        auto* family = new Gdiplus::FontFamily(name);
        if (family->GetLastStatus() == Gdiplus::Ok && family->IsAvailable()) {
            g_titleFamily = family;
            return;
        }
        delete family;
    }
    Gdiplus::InstalledFontCollection installed;
    if (installed.GetFamilyCount() > 0) {
        auto* family = new Gdiplus::FontFamily;
        INT found = 0;
        if (installed.GetFamilies(1, family, &found) == Gdiplus::Ok && found == 1) {
            g_titleFamily = family;
            return;
        }
        delete family;
    }
}

// Reads a GDI+ PARGB bitmap into an image.
frame::Image ReadBitmap(Gdiplus::Bitmap& bitmap) {
    frame::Image out(static_cast<int>(bitmap.GetWidth()), static_cast<int>(bitmap.GetHeight()));
    Gdiplus::Rect all(0, 0, out.width, out.height);
    Gdiplus::BitmapData data = {};
    // If the bitmap cannot be locked, the image comes back at full size with nothing copied into
    // it, so Empty does not reveal the failure.
    if (out.Empty() || bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok)
        return out;
    for (int y = 0; y < out.height; ++y)
        std::memcpy(&out.At(0, y), static_cast<const BYTE*>(data.Scan0) + y * data.Stride, static_cast<size_t>(out.width) * 4);
    bitmap.UnlockBits(&data);
    return out;
}

// The width and height are those of the measured text, not of the image, which has its own size.
// They can be set while the image is still empty, which is why HasTitle looks at the image.
struct MeasuredTitle {
    double width = 0, height = 0;
    frame::Image image;
};

// Measured without wrapping; rendered black at alpha 254 over a soft white glow.
MeasuredTitle RenderTitle(const std::wstring& text, COLORREF colour) {
    // Works in four steps: measure the text, draw it in white, make the glow from that shape, then
    // draw the text again over the glow. A return before the last step leaves the image empty, and
    // the frame is then laid out without a title.
    MeasuredTitle t;
    if (text.empty() || !g_titleFamily) return t;
    Gdiplus::Font font(g_titleFamily, kTitleEmSize, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
    if (font.GetLastStatus() != Gdiplus::Ok) return t;
    Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoWrap);
    format.SetAlignment(Gdiplus::StringAlignmentNear);
    format.SetLineAlignment(Gdiplus::StringAlignmentNear);
    Gdiplus::RectF bounds;
    {
        // A one-pixel bitmap is enough to get a Graphics for measuring. It uses the same rendering
        // hint as the drawing below, so the measured size fits the drawn text.
        Gdiplus::Bitmap scratch(1, 1, PixelFormat32bppPARGB);
        Gdiplus::Graphics g(&scratch);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        if (g.MeasureString(text.c_str(), static_cast<INT>(text.size()), &font, Gdiplus::PointF(0, 0), &format,
                            &bounds) != Gdiplus::Ok)
            return t;
    }
    // Stored before the image is attempted, so the measurements survive when the image cannot be
    // made.
    t.width = bounds.Width;
    t.height = bounds.Height;
    frame::ImageSize size = frame::TitleImageSize(t.width, t.height);
    // Beyond any window's width nothing of the image could show; a huge text must not exhaust memory.
    size.width = std::min(size.width, kMaxTitleImageSide);
    size.height = std::min(size.height, kMaxTitleImageSide);
    if (size.width <= 0 || size.height <= 0) return t;
    const Gdiplus::PointF origin(1.0f, 1.0f);  // leaves room for the glow on every side
    Gdiplus::Bitmap shape(size.width, size.height, PixelFormat32bppPARGB);
    if (shape.GetLastStatus() != Gdiplus::Ok) return t;
    {
        Gdiplus::Graphics g(&shape);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        g.Clear(Gdiplus::Color(0, 0, 0, 0));
        // This white text does not appear itself; it is the shape from which Glow makes its image.
        Gdiplus::SolidBrush white(Gdiplus::Color(255, 255, 255, 255));
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, origin, &format, &white);
    }
    frame::Image glow = frame::Glow(ReadBitmap(shape), kTitleAlpha);
    // This bitmap draws straight into glow.pixels and does not copy them. The glow must therefore
    // outlive it, keep its vector unchanged and have the same size as the shape, since the stride
    // is given as width times 4.
    Gdiplus::Bitmap out(size.width, size.height, size.width * 4, PixelFormat32bppPARGB,
                        reinterpret_cast<BYTE*>(glow.pixels.data()));
    {
        Gdiplus::Graphics g(&out);
        g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);
        // The ink takes red, green and blue from the colour; its top byte is ignored and
        // kTitleAlpha is used instead.
        Gdiplus::SolidBrush ink(Gdiplus::Color(kTitleAlpha, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        g.DrawString(text.c_str(), static_cast<INT>(text.size()), &font, origin, &format, &ink);
    }
    t.image = ReadBitmap(out);
    return t;
}

// The built-in artwork, drawn once for the process.
struct Art {
    // Members are initialised in the order they are declared, so the background must stay above
    // the average computed from it.
    frame::Image background = frame::BackgroundPicture();
    std::uint32_t average = frame::AverageColour(background);
    frame::Image icon = frame::Scaled(frame::IconPicture(), frame::kIconSize, frame::kIconSize);
    frame::Image buttons[4][3];  // glyph, look
    Art() {
        for (int g = 0; g < 4; ++g)
            for (int l = 0; l < 3; ++l)
                buttons[g][l] = frame::ButtonImage(static_cast<frame::Glyph>(g), static_cast<frame::Look>(l));
    }
};
// Built at the first call and shared by every frame after that, so callers get it read-only.
const Art& TheArt() {
    static const Art art;
    return art;
}

// Converts from the system's ANSI code page in two calls, the first to learn the length. The byte
// count is passed explicitly, so no terminator is counted. Text that cannot be converted gives an
// empty string, which RenderTitle turns into no title.
std::wstring FromAnsi(const std::string& text) {
    if (text.empty()) return {};
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Composes the frame in two stages. OnWindowSize draws background and outlines into base_, and
// DrawItems copies an area of it into layer_ and adds the caption items there. A hover or press
// change thus recomposes one button's rectangle without drawing the background again. The surface
// reads layer_ through BottomPixels and forwards the window's messages to OnWindowMessage. The
// unit window owns this object, so destroying the window from an event handler also destroys the
// frame in the middle of a method.
class SkinWindow final : public Control, public BottomLayer {
public:
    explicit SkinWindow(HWND window) : window_(window) { std::copy(std::begin(kDefaults), std::end(kDefaults), values_); }
    // The stored pointer is compared with what Find returns before it is used, because the surface
    // may have gone first.
    ~SkinWindow() override {
        // The window outlives its controls; its surface must not draw a frame that is gone.
        if (surface_ && AttachedWindow::Find(window_) == surface_) surface_->SetBottom(nullptr);
    }
    SkinWindow(const SkinWindow&) = delete;
    SkinWindow& operator=(const SkinWindow&) = delete;

    // Set by Create once the window exists; Report names it as the source of the events.
    HWND unit = nullptr;

    void AttachTo(AttachedWindow* surface) {
        surface_ = surface;
        if (surface_) surface_->SetBottom(this);
    }

    // Null counts as an empty title. The order matters: the layout needs the new image's size, the
    // minimum width needs the new text width, and the layer is composed from both the layout and
    // the image.
    void SetTitle(const char* text) {
        title_ = text ? text : "";
        titleShape_ = MeasuredTitle{};
        if (!title_.empty()) titleShape_ = RenderTitle(FromAnsi(title_), static_cast<COLORREF>(values_[kTitleColour]));
        LayOut();
        minWidth_ = frame::MinimumWidth(Options(), HasTitle(), titleShape_.width);
        RebuildLayer();
    }

    // Keeps the raw 32-bit value and redraws what depends on it. Drag mode, edge resizing and the
    // size limits need no redraw, as they are read again when the next message asks for them.
    int Changed(int own, const PropertyValue* value) {
        if (own < 0 || own >= kOwnCount || !value) return 0;
        if (own == kTitle) {
            // The low word carries the address of a zero-terminated ANSI string.
            SetTitle(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value->low)));
            return 0;
        }
        const PropertyType type = kSkinWindowProperties[own].type;
        if (type == PropertyType::Bytes || type == PropertyType::Font) return 0;  // the built-in ones stay
        values_[own] = value->low;
        // The outlines are part of base_, so OnWindowSize is run again at the current size to
        // rebuild it. It does not notify the surface; RebuildLayer does that afterwards.
        if (own == kOuterColour || own == kInnerColour) {
            OnWindowSize(width_, height_);
            RebuildLayer();
        }
        // Showing or hiding an item moves the others, so the layout and the automatic minimum
        // width are worked out again before drawing.
        if (own >= kShowIcon && own <= kShowButtons) {
            LayOut();
            minWidth_ = frame::MinimumWidth(Options(), HasTitle(), titleShape_.width);
            RebuildLayer();
        }
        // The opacity is applied while layer_ is composed, so base_ can stay as it is.
        if (own == kLayerOpacity) RebuildLayer();
        return 0;
    }

    int Read(int own, PropertyValue* value) const {
        if (own < 0 || own >= kOwnCount || !value) return 0;
        *value = {0, 0};
        // The title is handed out as a copy in the run time's memory, which the frame does not
        // keep or free. The default title of 10 characters takes 11 bytes with its terminator. If
        // the allocation fails, the value stays 0.
        if (own == kTitle) {
            auto* copy = static_cast<char*>(AllocateRunTimeMemory(static_cast<std::uint32_t>(title_.size() + 1)));
            if (copy) std::memcpy(copy, title_.c_str(), title_.size() + 1);
            value->low = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(copy));
            return 0;
        }
        const PropertyType type = kSkinWindowProperties[own].type;
        // Byte and font properties read as 0, since Changed does not store them.
        if (type != PropertyType::Bytes && type != PropertyType::Font) value->low = values_[own];
        return 0;
    }

    // BottomLayer
    const std::uint32_t* BottomPixels() const override { return layer_.Empty() ? nullptr : layer_.pixels.data(); }
    frame::Rect LayerClip(int width, int height) const override { return frame::ClientRegion(width, height); }
    void OnWindowSize(int width, int height) override;
    bool OnWindowMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    frame::Options Options() const {
        frame::Options o;
        o.showIcon = values_[kShowIcon] != 0;
        o.showTitle = values_[kShowTitle] != 0;
        o.showButtons = values_[kShowButtons] != 0;
        o.resizable = values_[kResizable] != 0;
        return o;
    }
    bool HasTitle() const { return !titleShape_.image.Empty(); }
    // Must run again whenever the width, the show flags or the title image changes; DrawItems and
    // the hit tests rely on the rectangles it leaves in caption_.
    void LayOut() {
        caption_ = frame::LayOut(width_, Options(), HasTitle(),
                                 {titleShape_.image.width, titleShape_.image.height}, titleShape_.height);
    }
    // While one button is held down no other shows the hover look, even if hover_ names it.
    frame::Look LookOf(frame::Button b) const {
        if (b == pressed_) return frame::Look::Pressed;
        if (b == hover_ && pressed_ == frame::Button::None) return frame::Look::Hover;
        return frame::Look::Normal;
    }
    void DrawItems(const frame::Rect& area);
    // Does nothing until the first valid size has arrived, so a title can be set before that.
    void RebuildLayer() {
        if (layer_.Empty()) return;
        Redraw({0, 0, width_, height_});
    }
    void Redraw(const frame::Rect& area);
    // Button numbers start at 1 and the rectangles at 0, so button 3 has rectangle 2. None has no
    // rectangle and is skipped.
    void RedrawButton(frame::Button b) {
        if (b != frame::Button::None) Redraw(caption_.buttons[static_cast<int>(b) - 1]);
    }
    // hover_ changes before the two redraws because LookOf reads it: the old button then comes out
    // normal and the new one highlighted. An unchanged button costs no drawing.
    void SetHover(frame::Button b) {
        if (b == hover_) return;
        const frame::Button before = hover_;
        hover_ = b;
        RedrawButton(before);
        RedrawButton(hover_);
    }
    void HoverFromCursor();
    void SetSizeLimits(MINMAXINFO* mmi) const;
    // The count tells the run time how many arguments to read; button events pass one, and the
    // second slot is then just 0.
    void Report(FrameEvent event, std::int32_t a, std::int32_t b = 0, std::uint32_t count = 1) {
        const std::int32_t args[2] = {a, b};
        RaiseEvent(unit, event, count, args);
    }
    bool OnPress(int x, int y);
    bool OnRelease(int x, int y);
    void Act(frame::Button b);

    HWND window_;
    AttachedWindow* surface_ = nullptr;
    // Raw values by property number; signed ones such as the size limits are cast back where they
    // are used.
    std::uint32_t values_[kOwnCount];
    std::string title_;
    MeasuredTitle titleShape_;
    frame::Caption caption_;
    // Used while the minimum width property is negative, which is its default.
    int minWidth_ = 0;
    int width_ = 0, height_ = 0;
    frame::Image base_;   // background and outlines, rebuilt at every size change
    frame::Image layer_;  // base_ with the caption items: the surface's bottom
    frame::Button hover_ = frame::Button::None;
    frame::Button pressed_ = frame::Button::None;
    bool maximiseSelected_ = false;
    // True while a leave message is outstanding. Windows sends one per request, so WM_MOUSELEAVE
    // clears this and the next move asks again.
    bool trackingLeave_ = false;
};

// A size without area is ignored and the last valid one stays in force. base_ and the layout must
// both be ready before DrawItems combines them.
void SkinWindow::OnWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    const Art& art = TheArt();
    base_.Reset(width, height);
    // The background starts one pixel in on every side, leaving the outermost ring to the
    // outlines: a 300 by 200 window gets 298 by 198.
    frame::DrawBackground(base_, 1, 1, width - 2, height - 2, art.background, art.average);
    frame::DrawOutlines(base_, values_[kOuterColour], values_[kInnerColour]);
    layer_.Reset(width, height);
    LayOut();
    DrawItems({0, 0, width, height});
    // Rounded corners; the system owns the region once it is set.
    if (HRGN region = CreateRoundRectRgn(0, 0, width + 1, height + 1, 3, 3)) {
        // Ownership passes to the system only on success, so a refused region is deleted here. A
        // redraw is requested just for a window that is already visible.
        if (!SetWindowRgn(window_, region, IsWindowVisible(window_))) DeleteObject(region);
    }
}

// Rebuilds the area from base_ and draws everything clipped to it. Starting from the clean base
// keeps translucent items from building up over their own earlier drawing.
void SkinWindow::DrawItems(const frame::Rect& area) {
    const frame::Rect r = frame::Intersect(area, {0, 0, width_, height_});
    if (r.Empty() || base_.Empty()) return;
    // The clamp works on the unsigned value: 300 becomes 255, and so does a stored -1, which reads
    // as the largest number.
    const std::uint8_t opacity = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(values_[kLayerOpacity], 0, 255));
    if (opacity == 255) {
        frame::CopyArea(base_.pixels.data(), layer_.pixels.data(), width_, height_, r);
    } else {
        // DrawOver blends with what is already there, so the old pixels are cleared to transparent
        // first.
        for (int y = r.top; y < r.bottom; ++y) std::fill_n(&layer_.At(r.left, y), r.Width(), 0u);
        frame::DrawOver(layer_, base_, 0, 0, r, opacity);
    }
    const Art& art = TheArt();
    for (int i = 0; i < 3; ++i) {
        const frame::Rect& place = caption_.buttons[i];
        if (place.Empty()) continue;
        const auto b = static_cast<frame::Button>(i + 1);
        // The first two buttons use their index as the glyph. Maximise switches to the restore
        // glyph while maximiseSelected_ is set, and the third button names the close glyph
        // explicitly.
        const int glyph = b == frame::Button::Maximise && maximiseSelected_ ? static_cast<int>(frame::Glyph::Restore) : i == 2 ? static_cast<int>(frame::Glyph::Close) : i;
        frame::DrawOver(layer_, art.buttons[glyph][static_cast<int>(LookOf(b))], place.left, place.top, r, opacity);
    }
    if (!caption_.icon.Empty()) frame::DrawOver(layer_, art.icon, caption_.icon.left, caption_.icon.top, r, opacity);
    if (!caption_.title.Empty())
        frame::DrawOver(layer_, titleShape_.image, caption_.title.left, caption_.title.top, r, opacity);
}

// Composing comes first because the surface shows the pixels of layer_.
void SkinWindow::Redraw(const frame::Rect& area) {
    DrawItems(area);
    if (surface_) surface_->Redraw(area);
}

// Finds the hovered button from the real cursor position, for moments when no mouse message tells
// it. WindowFromPoint makes sure the pointer is over this very window and not over another one
// covering it.
void SkinWindow::HoverFromCursor() {
    POINT p;
    if (IsIconic(window_) || !GetCursorPos(&p) || WindowFromPoint(p) != window_) {
        SetHover(frame::Button::None);
        return;
    }
    ScreenToClient(window_, &p);
    SetHover(frame::ButtonAt(caption_, p.x, p.y));
    // Nothing was necessarily moved to get here, so the leave message is requested now; otherwise
    // the highlight could stay after the pointer has gone.
    if (hover_ != frame::Button::None && !trackingLeave_) {
        TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, window_, 0};
        trackingLeave_ = TrackMouseEvent(&t) != FALSE;
    }
}

// A negative property means automatic, while 0 is taken as a real limit. The automatic minimum
// comes from the caption layout and the automatic maximum from the work area.
void SkinWindow::SetSizeLimits(MINMAXINFO* mmi) const {
    const auto limit = [this](int own, LONG automatic) {
        const auto v = static_cast<std::int32_t>(values_[own]);
        return v < 0 ? automatic : static_cast<LONG>(v);
    };
    mmi->ptMinTrackSize.x = limit(kMinWidth, minWidth_);
    mmi->ptMinTrackSize.y = limit(kMinHeight, frame::kMinimumHeight);
    // The work area of the monitor the window is on; positions are relative to that monitor.
    MONITORINFO mi = {sizeof mi};
    // On failure the maximum fields stay as the previous window procedure left them.
    if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &mi)) return;
    const RECT& work = mi.rcWork;
    // With a monitor from 0,0 to 1920,1080 and a work area starting at y 40, the position becomes
    // 0,40 and the size 1920 by 1040, so a maximised window leaves the taskbar visible.
    mmi->ptMaxPosition = {work.left - mi.rcMonitor.left, work.top - mi.rcMonitor.top};
    mmi->ptMaxSize = {work.right - work.left, work.bottom - work.top};
    mmi->ptMaxTrackSize = {limit(kMaxWidth, mmi->ptMaxSize.x), limit(kMaxHeight, mmi->ptMaxSize.y)};
}

// Every path returns true, so the press goes no further. The calls that can run other code,
// SendMessageW and Report, come last on their paths: the frame may be gone when they return, so no
// member is used after them.
bool SkinWindow::OnPress(int x, int y) {
    const HWND window = window_;
    const frame::Press press = frame::ClassifyPress(x, y, width_, height_, caption_, Options(), IsZoomed(window) != FALSE);
    POINT screen = {x, y};
    ClientToScreen(window, &screen);
    switch (press.kind) {
    case frame::PressKind::Resize:
        // The mouse is released so that the system's own sizing loop can capture it. The edge is
        // added to SC_SIZE to say which side is dragged, and the call returns when the loop ends.
        ReleaseCapture();
        SendMessageW(window, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(press.edge), MAKELPARAM(screen.x, screen.y));
        return true;
    case frame::PressKind::Button:
        // Set before the redraw so that the button is drawn pressed. The capture brings the
        // release to this window even when the pointer has left it.
        pressed_ = press.button;
        SetCapture(window);
        RedrawButton(pressed_);
        Report(kEventButtonDown, static_cast<std::int32_t>(press.button));
        return true;
    case frame::PressKind::Caption:
        // With drag mode 0 the caption does not move the window, and the press is reported as an
        // ordinary mouse down.
        if (values_[kDragMode] == 0) break;
        ReleaseCapture();
        // Telling the window that its title bar was pressed starts the system's move loop,
        // although the point lies in the client area.
        SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(screen.x, screen.y));
        return true;
    case frame::PressKind::Nothing: break;
    }
    Report(kEventMouseDown, x, y, 2);
    return true;
}

// Without a held button this is a plain mouse up. Otherwise the order is up event, click event,
// action, with a check after each event that the window still exists.
bool SkinWindow::OnRelease(int x, int y) {
    if (pressed_ == frame::Button::None) {
        Report(kEventMouseUp, x, y, 2);
        return true;
    }
    // Kept in locals because an event handler may destroy the frame, and these are still needed to
    // find that out.
    const HWND window = window_;
    const frame::Button b = pressed_;
    // Cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at once, and
    // that branch must not take this for an interrupted press.
    pressed_ = frame::Button::None;
    ReleaseCapture();
    hover_ = frame::ButtonAt(caption_, x, y);
    RedrawButton(b);
    RedrawButton(hover_);
    Report(kEventButtonUp, static_cast<std::int32_t>(b));
    if (!IsWindow(window)) return true;  // a handler closed it: this frame is gone
    // Releasing outside the pressed button cancels it: the up event has been raised, but no click
    // follows and nothing is done.
    if (hover_ != b) return true;
    Report(kEventButtonClick, static_cast<std::int32_t>(b));
    if (!IsWindow(window)) return true;
    Act(b);
    return true;
}

// Showing is requested asynchronously, so the window changes state after the current message
// rather than inside this call.
void SkinWindow::Act(frame::Button b) {
    const HWND window = window_;
    switch (b) {
    case frame::Button::Minimise: ShowWindowAsync(window, SW_SHOWMINIMIZED); break;
    case frame::Button::Maximise:
        if (IsIconic(window)) {
            ShowWindowAsync(window, SW_SHOWNORMAL);
        } else if (IsZoomed(window)) {
            // The glyph is switched and drawn before the request, so the button already shows its
            // next action.
            maximiseSelected_ = false;
            RedrawButton(b);
            ShowWindowAsync(window, SW_SHOWNORMAL);
        } else {
            maximiseSelected_ = true;
            RedrawButton(b);
            ShowWindowAsync(window, SW_SHOWMAXIMIZED);
        }
        break;
    case frame::Button::Close:
        // Destroys the window, and this frame with it: nothing of it may be touched afterwards.
        SendMessageA(window, WM_CLOSE, 0, 0);
        return;
    case frame::Button::None: break;
    }
}

// True means handled with *result as the answer; false lets the message continue on its way.
bool SkinWindow::OnWindowMessage(HWND window, UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    *result = 0;
    switch (msg) {
    case WM_LBUTTONDOWN: return OnPress(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_LBUTTONUP: return OnRelease(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    case WM_LBUTTONDBLCLK:
        Report(kEventDoubleClick, GET_X_LPARAM(lp), GET_Y_LPARAM(lp), 2);
        return true;
    case WM_MOUSEMOVE: {
        const int x = GET_X_LPARAM(lp), y = GET_Y_LPARAM(lp);
        // While a button is held, moves change no highlight and raise no event; the release
        // decides what was hit.
        if (pressed_ != frame::Button::None) return true;
        SetHover(frame::ButtonAt(caption_, x, y));
        if (!trackingLeave_) {
            TRACKMOUSEEVENT t = {sizeof t, TME_LEAVE, window, 0};
            trackingLeave_ = TrackMouseEvent(&t) != FALSE;
        }
        const frame::Press where = frame::ClassifyPress(x, y, width_, height_, caption_, Options(), IsZoomed(window) != FALSE);
        // Moves over a resizing edge, a button or the caption are not reported, the caption not
        // even when drag mode is 0.
        if (where.kind == frame::PressKind::Nothing) Report(kEventMouseMove, x, y, 2);
        return true;
    }
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        if (pressed_ == frame::Button::None) SetHover(frame::Button::None);
        return true;
    case WM_CAPTURECHANGED:
        // The message names the window that gains the capture. If another one takes it, the press
        // is dropped without an up or click event, and the button is drawn released.
        if (pressed_ != frame::Button::None && reinterpret_cast<HWND>(lp) != window) {
            const frame::Button b = pressed_;
            pressed_ = frame::Button::None;
            RedrawButton(b);
        }
        return false;
    case WM_SETCURSOR: {
        // Child windows pass this message up to their parent, so wp is checked to leave their
        // cursors alone.
        if (reinterpret_cast<HWND>(wp) != window || LOWORD(lp) != HTCLIENT) return false;
        POINT p;
        // A maximised window cannot be resized by its edges, so it keeps the normal cursor.
        if (!Options().resizable || IsZoomed(window) || !GetCursorPos(&p)) return false;
        ScreenToClient(window, &p);
        LPCSTR cursor = nullptr;
        switch (frame::EdgeAt(p.x, p.y, width_, height_)) {
        case frame::Edge::Left:
        case frame::Edge::Right: cursor = IDC_SIZEWE; break;
        case frame::Edge::Top:
        case frame::Edge::Bottom: cursor = IDC_SIZENS; break;
        case frame::Edge::TopLeft:
        case frame::Edge::BottomRight: cursor = IDC_SIZENWSE; break;
        case frame::Edge::TopRight:
        case frame::Edge::BottomLeft: cursor = IDC_SIZENESW; break;
        case frame::Edge::None: return false;
        }
        // Returning true with TRUE stops the default handling, which would set the class cursor
        // again.
        SetCursor(LoadCursorA(nullptr, cursor));
        *result = TRUE;
        return true;
    }
    case WM_SIZE:
        if (wp == SIZE_MINIMIZED) {
            pressed_ = frame::Button::None;
            SetHover(frame::Button::None);
        }
        return false;  // the surface resizes and calls OnWindowSize
    case WM_WINDOWPOSCHANGED: {
        // Shown again after minimising or maximising: the pointer may no longer be where it was.
        const LRESULT r = surface_ ? surface_->CallPrevious(msg, wp, lp) : 0;
        if (!IsWindow(window)) return true;
        // Just shown: paint the composed frame at once rather than whatever the screen held.
        if (reinterpret_cast<const WINDOWPOS*>(lp)->flags & SWP_SHOWWINDOW) UpdateWindow(window);
        HoverFromCursor();
        *result = r;
        return true;
    }
    case WM_GETMINMAXINFO:
        *result = surface_ ? surface_->CallPrevious(msg, wp, lp) : 0;
        // Applied after the previous procedure so that the frame's limits replace the ones it
        // filled in.
        SetSizeLimits(reinterpret_cast<MINMAXINFO*>(lp));
        return true;
    case WM_DESTROY:
        // A window gets WM_DESTROY before its children do, so hiding it here keeps the controls
        // from disappearing one by one on screen.
        ShowWindow(window, SW_HIDE);
        return false;
    default: return false;
    }
}

// The order is needed: GDI+ before the font search, the font before the title, and the unit window
// before attaching, since a failed creation deletes the frame. The title comes last so that its
// redraw can reach the surface.
HWND Create(const CreateUnitArgs* args) {
    if (!args) return nullptr;
    StartGdiplus();
    ChooseTitleFamily();
    auto* frame = new SkinWindow(args->parent);
    frame->unit = CreateUnitWindow(*args, frame);
    if (!frame->unit) return nullptr;  // the control went with it
    frame->AttachTo(AttachedWindow::AttachTo(args->parent));
    frame->SetTitle(kDefaultTitle);
    return frame->unit;
}

// Gives null for a unit without a control or with one of another kind, so the property functions
// ignore such units.
SkinWindow* FrameOf(HWND unit) { return dynamic_cast<SkinWindow*>(UnitControl(unit)); }

int PropertyChanged(HWND unit, int own, const PropertyValue* value) {
    if (SkinWindow* frame = FrameOf(unit)) frame->Changed(own, value);
    return 0;
}

int ReadProperty(HWND unit, int own, PropertyValue* value) {
    if (SkinWindow* frame = FrameOf(unit)) return frame->Read(own, value);
    return 0;
}

}  // namespace
}  // namespace skinkit

// Returns each operation under the one generic function type, so the caller must cast it back to
// the signature that belongs to the operation. Null tells it that the kind does not offer the
// operation.
extern "C" UnitOperation skinkit_GetInterface_SkinWindow(int operation) {
    using namespace skinkit;
    switch (operation) {
    case kUnitCreate: return reinterpret_cast<UnitOperation>(&Create);
    case kUnitReadProperty: return reinterpret_cast<UnitOperation>(&ReadProperty);
    case kUnitPropertyChanged: return reinterpret_cast<UnitOperation>(&PropertyChanged);
    default: return nullptr;
    }
}
