#include "picture_layout.h"

#include <algorithm>

#include "picture_settings.h"

namespace picture {
namespace {

// round(numerator / denominator), "round" being floor(x + 0.5); both positive. Exact, so ties
// go up whatever floating point would make of them.
std::int64_t RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    return (2 * numerator + denominator) / (2 * denominator);
}

// The thousandths by which a picture side exceeds the inner side; 0 when it fits.
std::int64_t Ratio(int pictureSide, int innerSide) {
    return pictureSide <= innerSide ? 0 : RoundedQuotient(std::int64_t(pictureSide) * 1000, innerSide);
}

int Reduced(int side, std::int64_t ratio) {
    return static_cast<int>(RoundedQuotient(std::int64_t(side) * 1000, ratio));
}

// trunc(origin + (inner - fit) / 2); integer division truncates toward zero as well.
int Centred(int origin, int inner, int fit) {
    return static_cast<int>((2 * std::int64_t(origin) + inner - fit) / 2);
}

}  // namespace

Rect InnerArea(Size control) {
    // A control narrower than its margins has no inner area (and no overflow near INT_MIN).
    const int w = control.width > 2 * kSkinMargin ? control.width - 2 * kSkinMargin : 0;
    const int h = control.height > 2 * kSkinMargin ? control.height - 2 * kSkinMargin : 0;
    return {kSkinMargin, kSkinMargin, w, h};
}

Size FitSize(Size picture, Size inner) {
    if (inner.width <= 0 || inner.height <= 0) return {0, 0};
    const std::int64_t rW = Ratio(picture.width, inner.width);
    const std::int64_t rH = Ratio(picture.height, inner.height);
    if (rW == 0 && rH == 0) return picture;
    const std::int64_t ratio = rW >= rH ? rW : rH;
    return {Reduced(picture.width, ratio), Reduced(picture.height, ratio)};
}

Placement PlacePicture(std::int32_t drawMode, Size picture, Size control) {
    const Rect inner = InnerArea(control);
    Placement p = {{0, 0, picture.width, picture.height}, {inner.x, inner.y, 0, 0}};
    if (inner.Empty() || picture.width <= 0 || picture.height <= 0) return p;
    switch (drawMode) {
    case kDrawUnscaled:
        p.source.width = p.dest.width = std::min(picture.width, inner.width);
        p.source.height = p.dest.height = std::min(picture.height, inner.height);
        break;
    case kDrawStretched:
        p.dest = inner;
        break;
    case kDrawFitted: {
        const Size fit = FitSize(picture, {inner.width, inner.height});
        p.dest = {Centred(inner.x, inner.width, fit.width), Centred(inner.y, inner.height, fit.height), fit.width,
                  fit.height};
        break;
    }
    default: break;
    }
    return p;
}

ClipShape ClipFor(std::int32_t cornerSize) {
    if (cornerSize <= 0) return ClipShape::None;
    return cornerSize > kEllipseCornerSize ? ClipShape::Ellipse : ClipShape::RoundedCorners;
}

}  // namespace picture
