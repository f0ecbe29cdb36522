/*
 * Converts, copies, blends and resamples 32-bit pixels held in rows with no padding. The copying
 * and blending functions first cut their area to the target with Intersect, so their loops index
 * without further checks. Over and Fade from the header do the blending and expect premultiplied
 * input.
 */
#include "frame_pixels.h"

#include <algorithm>
#include <cstring>

namespace frame {
namespace {

inline std::uint32_t Mul255(std::uint32_t a, std::uint32_t b) {
    // Rounded a * b / 255 without a division, for inputs up to 255: 128 * 255 gives t = 32768,
    // then (32768 + 128) >> 8 = 128.
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

}  // namespace

std::uint32_t Premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    // No colour ends up above alpha, which Over needs to add channels without a carry.
    const std::uint32_t r = Mul255((argb >> 16) & 0xFF, a), g = Mul255((argb >> 8) & 0xFF, a),
                        b = Mul255(argb & 0xFF, a);
    return a << 24 | r << 16 | g << 8 | b;
}

void CopyArea(const std::uint32_t* src, std::uint32_t* dst, int width, int height, const Rect& area) {
    const Rect r = Intersect(area, {0, 0, width, height});
    if (r.Empty()) return;
    // memcpy forbids overlap, so src and dst must be separate buffers.
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(dst + static_cast<size_t>(y) * width + r.left, src + static_cast<size_t>(y) * width + r.left,
                    static_cast<size_t>(r.Width()) * 4);
}

void DrawOver(std::uint32_t* dst, int dstWidth, int dstHeight, const std::uint32_t* src, int srcWidth,
              int srcHeight, int x, int y, const Rect& clip, std::uint8_t opacity) {
    if (!dst || !src || opacity == 0) return;
    // r is in dst coordinates. With x = -10 it starts at column 0 and reading starts at source
    // column 10.
    const Rect r = Intersect(Intersect(clip, {0, 0, dstWidth, dstHeight}), {x, y, x + srcWidth, y + srcHeight});
    if (r.Empty()) return;
    for (int row = r.top; row < r.bottom; ++row) {
        std::uint32_t* d = dst + static_cast<size_t>(row) * dstWidth + r.left;
        const std::uint32_t* s = src + static_cast<size_t>(row - y) * srcWidth + (r.left - x);
        for (int i = 0, n = r.Width(); i < n; ++i) {
            const std::uint32_t p = opacity == 255 ? s[i] : Fade(s[i], opacity);
            // A zero pixel would leave d[i] as it is, so skipping it just saves work.
            if (p) d[i] = Over(p, d[i]);
        }
    }
}

void FillOver(Image& dst, const Rect& area, std::uint32_t premultiplied) {
    const Rect r = Intersect(area, {0, 0, dst.width, dst.height});
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) dst.At(x, y) = Over(premultiplied, dst.At(x, y));
}

Image Scaled(const Image& src, int width, int height) {
    Image out(width, height);
    if (src.Empty() || out.Empty()) return out;
    for (int y = 0; y < out.height; ++y) {
        // Shrinking 10 rows to 4 averages rows 0-1, 2-4, 5-6 and 7-9, so no row is lost or used
        // twice. When enlarging, the max keeps at least one row in each span.
        const int y0 = y * src.height / out.height;
        const int y1 = std::max(y0 + 1, (y + 1) * src.height / out.height);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = x * src.width / out.width;
            const int x1 = std::max(x0 + 1, (x + 1) * src.width / out.width);
            std::uint32_t sum[4] = {};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t p = src.At(sx, sy);
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
                }
            const std::uint32_t n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            std::uint32_t p = 0;
            // Adding n / 2 rounds to nearest. An average stays within 255, so channels can't spill
            // into each other.
            for (int c = 0; c < 4; ++c) p |= ((sum[c] + n / 2) / n) << (8 * c);
            out.At(x, y) = p;
        }
    }
    return out;
}

}  // namespace frame
