/*
 * Draws the pictures of a skinned window in memory as premultiplied ARGB pixels: background, icon,
 * title-bar buttons, outlines and the glow behind text. Curved shapes are given as inside tests;
 * Coverage samples a test for each pixel, and Paint fades the colour by the result and lays it
 * over the image. Straight edges skip the sampling and are filled directly. Layers go down from
 * back to front, so the order of the drawing calls decides what shows. Nothing is kept between
 * calls.
 */
#include "frame_art.h"

#include <algorithm>
#include <cmath>

namespace frame {
namespace {

constexpr int kSamples = 4;  // per axis, for anti-aliased edges

// Alpha takes the top byte, then red, green and blue. Channels are clamped first, since a value
// above 255 would spill into its neighbour.
std::uint32_t Rgb(int r, int g, int b, int a = 255) {
    auto c = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return Premultiply(c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b));
}

// Blends each byte on its own; t must lie in 0 to 1. From 0x8C to 0xC9 with t = 0.5 gives 140 +
// 30.5, rounded to 171.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        const double va = (a >> (8 * c)) & 0xFF, vb = (b >> (8 * c)) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(va + (vb - va) * t)) << (8 * c);
    }
    return out;
}

// Fraction of the pixel (x, y) that the shape covers.
template <typename Inside>
double Coverage(int x, int y, Inside inside) {
    // Wholly in or out at the corners and the centre: the shapes here are wider than a pixel.
    const bool c = inside(x + 0.5, y + 0.5);
    if (inside(x, y) == c && inside(x + 1.0, y) == c && inside(x, y + 1.0) == c && inside(x + 1.0, y + 1.0) == c)
        return c ? 1.0 : 0.0;
    // Sixteen samples at offsets 0.125, 0.375, 0.625 and 0.875 on each axis; eight of them inside
    // give 0.5.
    int n = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            if (inside(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples)) ++n;
    return static_cast<double>(n) / (kSamples * kSamples);
}

// Paints colour (premultiplied) over the image wherever the shape lies, inside box.
template <typename Inside>
void Paint(Image& img, const Rect& box, std::uint32_t colour, Inside inside) {
    // Clipping to the image keeps At in range, so a box may stick out.
    const Rect r = Intersect(box, {0, 0, img.width, img.height});
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const double c = Coverage(x, y, inside);
            // Coverage becomes a second alpha: 0.5 * 255 rounds to 128, and the colour is faded by
            // that before it is laid over.
            if (c > 0) img.At(x, y) = Over(Fade(colour, static_cast<std::uint8_t>(std::lround(c * 255))), img.At(x, y));
        }
}

// hypot(dx, dy) <= r. hypot is slow and this runs for every sample; the squared sum settles every
// point but those right at the edge, which hypot still decides.
bool Within(double dx, double dy, double r) {
    const double q = dx * dx + dy * dy, rr = r * r;
    if (q < rr * (1 - 1e-9)) return true;
    if (q > rr * (1 + 1e-9)) return false;
    return std::hypot(dx, dy) <= r;
}

// Whether (px, py) lies within r of the segment from a to b.
bool NearSegment(double px, double py, double ax, double ay, double bx, double by, double r) {
    // Farther than r from the segment's box is farther than r from the segment.
    if (px < std::min(ax, bx) - r || px > std::max(ax, bx) + r || py < std::min(ay, by) - r ||
        py > std::max(ay, by) + r)
        return false;
    const double dx = bx - ax, dy = by - ay;
    // t is the place of the nearest point along the segment. Clamping gives round ends: for (0, 0)
    // to (10, 0) the point (12, 0) has t = 1.2, becomes 1, and lies 2 away. The ends must differ,
    // or this divides by zero.
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return Within(px - (ax + t * dx), py - (ay + t * dy), r);
}

bool InRoundedRect(double x, double y, double l, double t, double r, double b, double radius) {
    if (x < l || x > r || y < t || y > b) return false;
    // Finds the nearest point of the rectangle shrunk by radius; radius must not exceed half of
    // either side. In a 100 by 100 rectangle with radius 20, (5, 5) maps to (20, 20), about 21.2
    // away, and so lies outside.
    const double cx = std::clamp(x, l + radius, r - radius), cy = std::clamp(y, t + radius, b - radius);
    if (cx == x && cy == y) return true;  // away from the corners
    return Within(x - cx, y - cy, radius);
}

// Points outside the image are ignored, so callers need not clip.
void PutOver(Image& img, int x, int y, std::uint32_t premultiplied) {
    if (x >= 0 && y >= 0 && x < img.width && y < img.height) img.At(x, y) = Over(premultiplied, img.At(x, y));
}

}  // namespace

// Lays an opaque vertical gradient first, then translucent white beams and bubbles on it.
Image BackgroundPicture() {
    Image img(kBackgroundWidth, kBackgroundHeight);
    const std::uint32_t top = Rgb(0x8C, 0xCF, 0xF2), bottom = Rgb(0xC9, 0xEA, 0xFA);
    for (int y = 0; y < img.height; ++y) {
        // Dividing by height - 1 makes the last row exactly the bottom colour.
        const std::uint32_t row = Mix(top, bottom, static_cast<double>(y) / (img.height - 1));
        for (int x = 0; x < img.width; ++x) img.At(x, y) = row;
    }
    // Soft diagonal light beams.
    struct Beam { double x, width; int alpha; } beams[] = {{90, 38, 34}, {150, 14, 26}, {300, 60, 22}, {395, 20, 30}};
    for (const Beam& b : beams) {
        for (int y = 0; y < img.height; ++y) {
            // Only where the beam can reach: |x + 0.6 y - b.x| < b.width, with a pixel to spare.
            const double centre = b.x - y * 0.6;
            const int from = std::max(0, static_cast<int>(std::floor(centre - b.width)) - 1);
            const int to = std::min(img.width, static_cast<int>(std::ceil(centre + b.width)) + 2);
            for (int x = from; x < to; ++x) {
                // Sideways distance from the beam's middle, as a share of its width. Alpha falls
                // off with the square: at d = 0.5 a beam of alpha 34 gives 25. The 0.6 slants the
                // beam, 60 pixels to the left over 100 rows.
                const double d = std::fabs((x + y * 0.6) - b.x) / b.width;
                if (d < 1) PutOver(img, x, y, Rgb(255, 255, 255, static_cast<int>(b.alpha * (1 - d * d))));
            }
        }
    }
    // A few soft bubbles.
    struct Bubble { double x, y, r; int alpha; } bubbles[] = {
        {420, 40, 26, 40}, {465, 92, 14, 36}, {350, 100, 10, 30}, {40, 112, 18, 24}, {230, 28, 8, 34}};
    for (const Bubble& b : bubbles) {
        // One pixel is added on each side, so partly covered rim pixels are not cut off.
        const Rect box{static_cast<int>(b.x - b.r - 1), static_cast<int>(b.y - b.r - 1),
                       static_cast<int>(b.x + b.r + 2), static_cast<int>(b.y + b.r + 2)};
        const Rect r = Intersect(box, {0, 0, img.width, img.height});
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const double c = Coverage(x, y, [&](double px, double py) { return Within(px - b.x, py - b.y, b.r); });
                if (c <= 0) continue;
                // Brighter towards the rim, as a soap bubble.
                const double d = std::min(1.0, std::hypot(x + 0.5 - b.x, y + 0.5 - b.y) / b.r);
                // The middle gets half the bubble's alpha and the rim all of it: 20 rising to 40
                // for the first one. Coverage then softens the edge pixels.
                PutOver(img, x, y, Rgb(255, 255, 255, static_cast<int>(c * b.alpha * (0.5 + 0.5 * d * d))));
            }
    }
    return img;
}

Image IconPicture() {
    const int n = kIconPictureSize;
    Image img(n, n);
    // A blue tile, lighter at the top.
    for (int y = 0; y < n; ++y) {
        // Each row is painted through a box one pixel high with its own colour, while the same
        // rounded tile serves as the shape for all rows.
        const std::uint32_t colour = Mix(Rgb(0x3F, 0xB0, 0xF0), Rgb(0x16, 0x62, 0xB5), y / (n - 1.0));
        Paint(img, {0, y, n, y + 1}, colour,
              [&](double px, double py) { return InRoundedRect(px, py, 2, 2, n - 2, n - 2, 22); });
    }
    // A quill from the lower left to the upper right: the vane and its shaft.
    const double ax = 24, ay = 80, bx = 80, by = 18;
    // (ux, uy) is the unit vector along the shaft, which lets the vane be tested in distances
    // along and across it.
    const double len = std::hypot(bx - ax, by - ay), ux = (bx - ax) / len, uy = (by - ay) / len;
    // The vane's half width along the shaft, tabulated in quarter pixels.
    std::vector<double> halfWidth(static_cast<size_t>(len * 4) + 2);
    for (size_t i = 0; i < halfWidth.size(); ++i) {
        // The vane starts 12 pixels along the shaft. Outside it the half width is -1, which no
        // distance can satisfy. The power 0.8 moves the widest point, 15 pixels, to about 42% of
        // the way instead of the middle.
        const double along = i / 4.0, t = (along - 12) / (len - 12);
        halfWidth[i] = t < 0 || t > 1 ? -1 : 15 * std::sin(3.14159265 * std::pow(t, 0.8));
    }
    auto vane = [&](double px, double py) {
        const double along = (px - ax) * ux + (py - ay) * uy, across = -(px - ax) * uy + (py - ay) * ux;
        // Must come before the table lookup: with along at most len, the index stays within the
        // len * 4 + 2 entries.
        if (along < 0 || along > len) return false;
        // The vane is lopsided: where the table says 10, one side reaches 10 pixels and the other
        // 7.
        return std::fabs(across) <= halfWidth[static_cast<size_t>(along * 4)] * (across < 0 ? 1.0 : 0.7);
    };
    const Rect quill{10, 8, 92, 94};
    Paint(img, quill, Rgb(255, 255, 255, 245), vane);
    // The shaft line starts 14 pixels along and stops 6 short of the tip, so it lies within the
    // vane's length.
    Paint(img, quill, Rgb(0x1C, 0x6F, 0xBF, 200),
          [&](double px, double py) { return NearSegment(px, py, ax + 14 * ux, ay + 14 * uy, bx - 6 * ux, by - 6 * uy, 1.4); });
    // The bare stem ends where the shaft line begins, near (33.4, 69.6). With its radius of 3 it
    // spans about x 13 to 36 and y 67 to 91, which the box must hold.
    Paint(img, {10, 60, 40, 94}, Rgb(255, 255, 255),
          [&](double px, double py) { return NearSegment(px, py, 16, 88, ax + 14 * ux, ay + 14 * uy, 3.0); });
    return img;
}

// Minimise, maximise and restore share one width; close has its own. Hover and pressed put white
// ink on an opaque face, while the normal look is translucent and lets what lies behind show
// through.
Image ButtonImage(Glyph glyph, Look look) {
    const bool close = glyph == Glyph::Close;
    Image img(close ? kButtonWidths[2] : kButtonWidths[0], kButtonHeight);
    std::uint32_t face = Rgb(255, 255, 255, 70), ink = Rgb(0x2E, 0x3D, 0x4A, 235);
    if (look == Look::Hover) face = close ? Rgb(0xFF, 0x72, 0x51) : Rgb(0x6F, 0xD7, 0xFF);
    if (look == Look::Pressed) face = close ? Rgb(0xD8, 0x4A, 0x2B) : Rgb(0x1D, 0xB2, 0xEB);
    if (look != Look::Normal) ink = Rgb(255, 255, 255);
    FillOver(img, {0, 0, img.width, img.height}, face);
    if (look == Look::Normal) FillOver(img, {0, img.height - 1, img.width, img.height}, Rgb(255, 255, 255, 50));
    const int cx = img.width / 2;  // glyphs are 10 pixels wide, pixel-aligned for crisp lines
    // Draws a hollow frame with exclusive right and bottom edges; heavyTop makes the top line two
    // pixels thick.
    auto box = [&](int l, int t, int r, int b, bool heavyTop) {
        FillOver(img, {l, t, r, t + (heavyTop ? 2 : 1)}, ink);
        FillOver(img, {l, b - 1, r, b}, ink);
        FillOver(img, {l, t, l + 1, b}, ink);
        FillOver(img, {r - 1, t, r, b}, ink);
    };
    switch (glyph) {
    case Glyph::Minimise: FillOver(img, {cx - 5, 10, cx + 5, 12}, ink); break;
    case Glyph::Maximise: box(cx - 5, 5, cx + 5, 15, true); break;
    case Glyph::Restore:
        // The back box shows only above and right of the front one.
        FillOver(img, {cx - 2, 4, cx + 6, 5}, ink);
        // Right edge of the back box. The two fills below add the short piece of its left edge
        // above the front box, which starts at row 7, and the piece of its bottom edge to the
        // right of it.
        FillOver(img, {cx + 5, 4, cx + 6, 12}, ink);
        FillOver(img, {cx - 2, 5, cx - 1, 7}, ink);
        FillOver(img, {cx + 3, 11, cx + 5, 12}, ink);
        box(cx - 5, 7, cx + 3, 15, true);
        break;
    case Glyph::Close: {
        const double x0 = cx - 4.5, y0 = 5.5, x1 = cx + 5.5, y1 = 15.5;
        // Both strokes are one shape, so translucent ink is not laid twice where they cross, at
        // (cx, 10).
        Paint(img, {0, 0, img.width, img.height}, ink, [&](double px, double py) {
            return NearSegment(px, py, x0, y0, x1 - 1, y1 - 1, 0.85) || NearSegment(px, py, x1 - 1, y0, x0, y1 - 1, 0.85);
        });
        break;
    }
    }
    return img;
}

// Ignores the pixels' alpha and returns an opaque colour, black for an empty picture. Adding n / 2
// rounds to nearest: a sum of 5 over 2 pixels gives 3.
std::uint32_t AverageColour(const Image& picture) {
    if (picture.Empty()) return 0xFF000000;
    std::uint64_t sum[3] = {};
    for (std::uint32_t p : picture.pixels)
        for (int c = 0; c < 3; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
    const std::uint64_t n = picture.pixels.size();
    std::uint32_t out = 0xFF000000;
    for (int c = 0; c < 3; ++c) out |= static_cast<std::uint32_t>((sum[c] + n / 2) / n) << (8 * c);
    return out;
}

// A fifth of the width but at least 50: 480 gives 96, 200 gives 50. The same band serves the right
// and bottom edges.
int FadeBand(const Image& picture) { return std::max(picture.width / 5, 50); }

Image ComposedBackground(const Image& picture, int width, int height) {
    Image out(width, height);
    DrawBackground(out, 0, 0, width, height, picture, AverageColour(picture));
    return out;
}

// Draws the picture with its top left corner at (x0, y0), fades its right and bottom edges into
// average, and fills the rest of the area with average. The corner may lie outside dst; only the
// part within dst is written.
void DrawBackground(Image& dst, int x0, int y0, int width, int height, const Image& picture, std::uint32_t average) {
    const Rect area = Intersect({x0, y0, x0 + width, y0 + height}, {0, 0, dst.width, dst.height});
    if (area.Empty()) return;
    const int band = FadeBand(picture);
    std::vector<std::uint8_t> fade(static_cast<size_t>(band));  // alpha 20 at the band's start, 250 at its end
    // Integer steps, rounded: with a band of 96, i = 48 gives 20 + 116 = 136.
    for (int i = 0; i < band; ++i) fade[i] = static_cast<std::uint8_t>(20 + (230 * i + (band - 1) / 2) / std::max(1, band - 1));
    // Either start is negative when the picture is smaller than the band. A picture 30 wide with a
    // band of 50 starts at -20, so its first column already uses fade[20]; the index still ends at
    // band - 1.
    const int rightStart = picture.width - band, bottomStart = picture.height - band;
    for (int y = area.top; y < area.bottom; ++y) {
        std::uint32_t* row = &dst.At(0, y);
        const int py = y - y0;
        int x = area.left;
        if (py < picture.height) {
            const int end = std::min(area.right, x0 + picture.width);
            const std::uint32_t* src = picture.pixels.data() + static_cast<size_t>(py) * picture.width;
            // Worked out once per row. Zero can stand for no fade, because the lowest alpha is 20.
            const std::uint32_t bottomFade = py >= bottomStart ? Fade(average, fade[py - bottomStart]) : 0;
            for (; x < end; ++x) {
                const int px = x - x0;
                // Translucent picture pixels are laid on average first. In the bottom right corner
                // both fades apply, one after the other.
                std::uint32_t p = Over(src[px], average);
                if (px >= rightStart) p = Over(Fade(average, fade[px - rightStart]), p);
                if (bottomFade) p = Over(bottomFade, p);
                row[x] = p;
            }
        }
        // x is where the picture stopped in this row, or area.left if the row lies below or wholly
        // right of it.
        std::fill(row + x, row + area.right, average);
    }
}

void DrawOutlines(Image& layer, std::uint32_t outerArgb, std::uint32_t innerArgb) {
    const int w = layer.width, h = layer.height;
    // The edges run from 2 to w - 2 and h - 2, so anything smaller has no room for them.
    if (w < 4 || h < 4) return;
    const std::uint32_t outer = Premultiply(outerArgb), inner = Premultiply(innerArgb);
    // Outer: edges on the window's border, a corner pixel set in by one.
    FillOver(layer, {2, 0, w - 2, 1}, outer);
    FillOver(layer, {2, h - 1, w - 2, h}, outer);
    FillOver(layer, {0, 2, 1, h - 2}, outer);
    FillOver(layer, {w - 1, 2, w, h - 2}, outer);
    // Each corner pixel touches the ends of two edges diagonally, which makes the outline look
    // rounded. The inner line starts at 2 and so does not cover these pixels.
    for (const auto& c : {std::pair{1, 1}, {w - 2, 1}, {1, h - 2}, {w - 2, h - 2}}) PutOver(layer, c.first, c.second, outer);
    // Inner: one pixel in, its corners left open.
    FillOver(layer, {2, 1, w - 2, 2}, inner);
    FillOver(layer, {2, h - 2, w - 2, h - 1}, inner);
    FillOver(layer, {1, 2, 2, h - 2}, inner);
    FillOver(layer, {w - 2, 2, w - 1, h - 2}, inner);
}

// Takes only the text's alpha, widens it by one pixel, blurs it by one more and turns it white.
// The glow reaches two pixels beyond the text, and the image does not grow, so text needs that
// margin to avoid a cut edge.
Image Glow(const Image& text, std::uint8_t maxAlpha) {
    const int w = text.width, h = text.height;
    Image out(w, h);
    if (text.Empty()) return out;
    auto alphaAt = [&](const std::vector<int>& a, int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[static_cast<size_t>(y) * w + x];
    };
    std::vector<int> a(static_cast<size_t>(w) * h), d(a.size()), b(a.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<int>(text.pixels[i] >> 24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int m = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) m = std::max(m, alphaAt(a, x + dx, y + dy));
            // The largest alpha among the pixel and its eight neighbours, which thickens thin
            // strokes before blurring.
            d[static_cast<size_t>(y) * w + x] = m;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int s = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) s += alphaAt(d, x + dx, y + dy) * (dx == 0 && dy == 0 ? 4 : dx == 0 || dy == 0 ? 2 : 1);
            // The weights 4, 2 and 1 add up to 16, so an evenly opaque area keeps its alpha.
            b[static_cast<size_t>(y) * w + x] = s / 16;
        }
    for (size_t i = 0; i < b.size(); ++i) {
        // Strengthened by half, then capped. A single opaque pixel gives 255 at its centre, 214
        // one step away diagonally and 22 two steps away diagonally, before maxAlpha limits them.
        const int alpha = std::min<int>(maxAlpha, b[i] * 3 / 2);
        out.pixels[i] = Rgb(255, 255, 255, alpha);
    }
    return out;
}

}  // namespace frame
