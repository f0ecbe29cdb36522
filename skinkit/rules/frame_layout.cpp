/*
 * Works out where the icon, title and buttons sit in the caption, and what a mouse position over
 * the frame means. LayOut builds a Caption, and ClassifyPress takes it back to test a press
 * against its buttons. The Caption must come from the same window width, because the buttons are
 * placed from the right edge. No state is kept between calls.
 */
#include "frame_layout.h"

#include <algorithm>

namespace frame {
namespace {

// Measured sizes beyond this are cut here, so that the truncations below stay within int.
constexpr double kLargest = 1 << 30;

}  // namespace

Rect Intersect(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that don't meet would leave negative sizes here, so they become the all-zero one.
    return r.Empty() ? Rect{} : r;
}

Rect Union(const Rect& a, const Rect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

ImageSize TitleImageSize(double width, double height) {
    // Written as a negated >= so that NaN is refused along with negative sizes.
    if (!(width >= 0) || !(height >= 0)) return {};
    return {static_cast<int>(std::min(width, kLargest) + 3), static_cast<int>(std::min(height, kLargest) + 3)};
}

VerticalPlacement PlaceVertically(double h) {
    // A title 24 high puts the icon at 5 + 4 = 9 and the title at 5; one 11 high puts the title at
    // 5 + trunc(2.5) = 7.
    if (h - kIconSize > 0.0000001) return {kItemMargin + static_cast<int>((h - kIconSize) / 2), kItemMargin};
    return {kItemMargin, kItemMargin + static_cast<int>((kIconSize - h) / 2)};
}

Caption LayOut(int windowWidth, const Options& options, bool hasTitle, ImageSize titleImage, double titleHeight) {
    Caption c;
    const VerticalPlacement v = PlaceVertically(hasTitle ? titleHeight : 0);
    // Without a title the icon keeps its own top.
    const int iconTop = hasTitle ? v.iconTop : kItemMargin;
    if (options.showIcon) c.icon = {kItemMargin, iconTop, kItemMargin + kIconSize, iconTop + kIconSize};
    if (options.showTitle && hasTitle) {
        // x is 26 beside an icon and 10 without one.
        const int x = kItemMargin + (options.showIcon ? kIconSize + kItemMargin : kItemMargin);
        c.title = {x, v.titleTop, x + titleImage.width, v.titleTop + titleImage.height};
    }
    if (options.showButtons) {
        // At width 300 the buttons start at 205, 233 and 261. Below 95 the first start is
        // negative.
        int x = windowWidth - kButtonStripWidth;
        c.strip = {x, 0, windowWidth, kButtonHeight};
        for (int i = 0; i < 3; ++i) {
            c.buttons[i] = {x, 0, x + kButtonWidths[i], kButtonHeight};
            x += kButtonWidths[i];
        }
    }
    return c;
}

Button ButtonAt(const Caption& caption, int x, int y) {
    // Hidden buttons are empty rectangles, which contain no point. The index + 1 relies on
    // Button's numbering.
    for (int i = 0; i < 3; ++i)
        if (caption.buttons[i].Contains(x, y)) return static_cast<Button>(i + 1);
    return Button::None;
}

Edge EdgeAt(int x, int y, int width, int height) {
    // There is no outer bound: x = -10 still counts as left. In a window narrower than both bands,
    // left wins over right.
    const bool left = x < kResizeBand, right = x >= width - kResizeBand;
    const bool top = y < kResizeBand, bottom = y >= height - kResizeBand;
    if (top) return left ? Edge::TopLeft : right ? Edge::TopRight : Edge::Top;
    if (bottom) return left ? Edge::BottomLeft : right ? Edge::BottomRight : Edge::Bottom;
    return left ? Edge::Left : right ? Edge::Right : Edge::None;
}

Press ClassifyPress(int x, int y, int width, int height, const Caption& caption, const Options& options,
                    bool maximised) {
    Press p;
    // Edges come first, so the top five rows of a button resize the window unless it is maximised
    // or not resizable.
    if (options.resizable && !maximised) {
        p.edge = EdgeAt(x, y, width, height);
        if (p.edge != Edge::None) {
            p.kind = PressKind::Resize;
            return p;
        }
    }
    p.button = ButtonAt(caption, x, y);
    if (p.button != Button::None) {
        p.kind = PressKind::Button;
        return p;
    }
    if (y >= 0 && y < kCaptionHeight && !maximised) p.kind = PressKind::Caption;
    return p;
}

int MinimumWidth(const Options& options, bool hasTitle, double titleWidth) {
    int width = 0;
    // A title 100 wide with icon and buttons needs 5 + 100 + 21 + 95 = 221.
    if (options.showTitle && hasTitle)
        width = static_cast<int>(kItemMargin + std::clamp(titleWidth, 0.0, kLargest) + (options.showIcon ? kIconSize + kItemMargin : kItemMargin));
    else if (options.showIcon)
        width = kItemMargin + kIconSize;
    if (options.showButtons) width += kButtonStripWidth;
    return width;
}

Rect ClientRegion(int width, int height) {
    // A window 33 high or less leaves no rows between caption and bottom inset, which gives the
    // zero rectangle.
    return Intersect({kClientInset, kCaptionHeight, width - kClientInset, height - kClientInset}, {0, 0, width, height});
}

}  // namespace frame
