/*
 * Turns a picture's bytes into a premultiplied pixel layer in two stages. DecodedPicture keeps the
 * stream and the GDI+ bitmap read from it; RenderPictureLayer draws the skin and then that bitmap
 * onto a fresh off-screen bitmap and copies the rows out. The active frame is state inside the
 * shared bitmap, so it has to be selected before drawing. GDI+ must already be started for both
 * stages. A failed decode shows as an empty picture and a failed drawing as an empty pixel vector.
 */
#include "picture_render.h"

#include <shlwapi.h>

#include <algorithm>
using std::max;
using std::min;
#include <gdiplus.h>

#include <climits>
#include <cstring>


namespace skinkit {
namespace {

using Gdiplus::Color;

// A rounded rectangle whose corners are quarter arcs of the given diameter.
void AddRounded(Gdiplus::GraphicsPath& path, int x, int y, int w, int h, int diameter) {
    // Limits the arcs to the shorter side so that opposite corners cannot overlap: 10 by 4 with
    // diameter 6 gives 4.
    const int d = std::min(diameter, std::min(w, h));
    if (d <= 0) {
        path.AddRectangle(Gdiplus::Rect(x, y, w, h));
        return;
    }
    // The arcs run clockwise from the top left. GDI+ joins each to the one before with a straight
    // line, and closing the figure adds the left side.
    path.AddArc(x, y, d, d, 180, 90);
    path.AddArc(x + w - d, y, d, d, 270, 90);
    path.AddArc(x + w - d, y + h - d, d, d, 0, 90);
    path.AddArc(x, y + h - d, d, d, 90, 90);
    path.CloseFigure();
}

// Skin 104: a translucent white rounded fill with a grey outline and a white highlight inside it.
void DrawSkin(Gdiplus::Graphics& g, int w, int h) {
    // The sizes keep one-pixel lines inside the layer: at width 100 the outline runs from 0 to 99
    // and the highlight from 1 to 98.
    Gdiplus::GraphicsPath outer;
    AddRounded(outer, 0, 0, w - 1, h - 1, 2 * 3);
    Gdiplus::SolidBrush fill(Color(0xB4, 0xFF, 0xFF, 0xFF));
    g.FillPath(&fill, &outer);
    Gdiplus::Pen outline(Color(0xC8, 0x80, 0x80, 0x80), 1);
    g.DrawPath(&outline, &outer);
    Gdiplus::GraphicsPath inner;
    AddRounded(inner, 1, 1, w - 3, h - 3, 2 * 2);
    Gdiplus::Pen highlight(Color(0xC8, 0xFF, 0xFF, 0xFF), 1);
    g.DrawPath(&highlight, &inner);
}

void ClipPicture(Gdiplus::Graphics& g, std::int32_t cornerSize, const picture::Rect& inner) {
    Gdiplus::GraphicsPath path;
    switch (picture::ClipFor(cornerSize)) {
    case picture::ClipShape::None: return;
    case picture::ClipShape::RoundedCorners:
        AddRounded(path, inner.x, inner.y, inner.width, inner.height, cornerSize);
        break;
    case picture::ClipShape::Ellipse:
        path.AddEllipse(inner.x, inner.y, inner.width, inner.height);
        break;
    }
    g.SetClip(&path);
}

// The clip covers the inner area rather than the destination, so corners are cut from the box, not
// from a smaller picture within it.
void DrawPicture(Gdiplus::Graphics& g, const DecodedPicture& picture, const PictureLook& look, int w, int h) {
    const picture::Placement p = picture::PlacePicture(look.drawMode, picture.size(), {w, h});
    if (p.dest.Empty()) return;
    ClipPicture(g, look.cornerSize, picture::InnerArea({w, h}));
    // Unscaled in draw mode 0, scaled otherwise; the interpolation is GDI+'s default.
    g.DrawImage(picture.bitmap(), Gdiplus::Rect(p.dest.x, p.dest.y, p.dest.width, p.dest.height), p.source.x,
                p.source.y, p.source.width, p.source.height, Gdiplus::UnitPixel);
    g.ResetClip();
}

}  // namespace

// bitmap_ is assigned last, so every early return leaves the object empty; a stream already made
// is still released by the destructor.
DecodedPicture::DecodedPicture(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > UINT_MAX) return;
    stream_ = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
    if (!stream_) return;
    std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream_));
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return;
    const UINT w = bitmap->GetWidth(), h = bitmap->GetHeight();
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) return;
    UINT frames = bitmap->GetFrameCount(&Gdiplus::FrameDimensionTime);
    // A picture whose frames cannot be counted along the time dimension is treated as a still one.
    if (bitmap->GetLastStatus() != Gdiplus::Ok || frames == 0 || frames > INT_MAX) frames = 1;
    size_ = {static_cast<int>(w), static_cast<int>(h)};
    frameCount_ = static_cast<int>(frames);
    bitmap_ = std::move(bitmap);
}

DecodedPicture::~DecodedPicture() {
    // Reset by hand because members are destroyed after this body, which would be after the
    // stream's release.
    bitmap_.reset();
    if (stream_) stream_->Release();
}

bool DecodedPicture::SelectFrame(int frame) {
    if (!bitmap_ || frame < 1 || frame > frameCount_) return false;
    if (frameCount_ == 1) return true;  // a still picture has only the frame it shows
    // GDI+ counts frames from 0, so frame 3 selects index 2.
    return bitmap_->SelectActiveFrame(&Gdiplus::FrameDimensionTime, static_cast<UINT>(frame - 1)) == Gdiplus::Ok;
}

void RenderPictureLayer(DecodedPicture* picture, const PictureLook& look, int width, int height,
                        std::vector<std::uint32_t>* pixels) {
    pixels->clear();
    // The product is taken in 64 bits, so large sides cannot overflow before the comparison.
    if (width <= 0 || height <= 0 || std::int64_t(width) * height > kMaxLayerPixels) return;
    Gdiplus::Bitmap layer(width, height, PixelFormat32bppPARGB);
    if (layer.GetLastStatus() != Gdiplus::Ok) return;
    {
        Gdiplus::Graphics g(&layer);
        if (g.GetLastStatus() != Gdiplus::Ok) return;
        g.Clear(Color(0, 0, 0, 0));
        DrawSkin(g, width, height);
        if (picture && !picture->Empty()) {
            // The result is ignored: if the frame cannot be selected, the one already active is
            // drawn.
            picture->SelectFrame(look.currentFrame);
            DrawPicture(g, *picture, look, width, height);
        }
    }
    Gdiplus::BitmapData data;
    const Gdiplus::Rect all(0, 0, width, height);
    if (layer.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, &data) != Gdiplus::Ok) return;
    pixels->resize(static_cast<std::size_t>(width) * height);
    // Copied row by row because the locked bitmap's stride need not equal width times 4.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels->data() + static_cast<std::size_t>(y) * width,
                    static_cast<const std::uint8_t*>(data.Scan0) + static_cast<std::ptrdiff_t>(y) * data.Stride,
                    static_cast<std::size_t>(width) * 4);
    layer.UnlockBits(&data);
}

}  // namespace skinkit
