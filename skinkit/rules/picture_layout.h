// Where a picture box puts its picture: the inner area, the fit size and the clip shape.
// Plain C++, no Windows.
#pragma once

#include <cstdint>

namespace picture {

constexpr int kSkinMargin = 3;           // skin 104's margin on every side
constexpr int kEllipseCornerSize = 2000; // above this the picture is clipped to an ellipse

struct Size {
    int width, height;
};

struct Rect {
    int x, y, width, height;
    bool Empty() const { return width <= 0 || height <= 0; }
};

// The control less the skin's margins.
Rect InnerArea(Size control);

// Draw mode 2's size: reduced by the larger of the two thousandths ratios, never enlarged.
Size FitSize(Size picture, Size inner);

// Which part of the picture goes where in the control.
struct Placement {
    Rect source;  // in the picture
    Rect dest;    // in the control; empty when nothing is drawn
};
Placement PlacePicture(std::int32_t drawMode, Size picture, Size control);

enum class ClipShape { None, RoundedCorners, Ellipse };
ClipShape ClipFor(std::int32_t cornerSize);

}  // namespace picture
