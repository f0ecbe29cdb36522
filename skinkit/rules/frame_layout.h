// The frame's geometry without Windows: caption layout, hit testing, size limits.
#pragma once

#include <cstdint>

namespace frame {

// Right and bottom exclusive.
struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};
Rect Intersect(const Rect& a, const Rect& b);
// The smallest rectangle holding both; an empty one counts as nothing.
Rect Union(const Rect& a, const Rect& b);

constexpr int kCaptionHeight = 30;
constexpr int kItemMargin = 5;
constexpr int kIconSize = 16;
constexpr int kResizeBand = 5;
constexpr int kClientInset = 3;
constexpr int kButtonHeight = 20;
constexpr int kButtonWidths[3] = {28, 28, 39};
constexpr int kButtonStripWidth = 28 + 28 + 39;

enum class Button { None = 0, Minimise = 1, Maximise = 2, Close = 3 };  // 1-based, left to right

// The sizing edge codes (WM_SYSCOMMAND 0xF000 + code).
enum class Edge { None = 0, Left = 1, Right = 2, Top = 3, TopLeft = 4, TopRight = 5, Bottom = 6, BottomLeft = 7, BottomRight = 8 };

struct Options {
    bool showIcon = true;
    bool showTitle = true;
    bool showButtons = true;
    bool resizable = true;
};

// The title image's size for a measured title: trunc(w + 3) x trunc(h + 3).
struct ImageSize {
    int width = 0, height = 0;
};
ImageSize TitleImageSize(double width, double height);

struct VerticalPlacement {
    int iconTop, titleTop;
};
// The shorter of icon and title is centred against the taller.
VerticalPlacement PlaceVertically(double titleHeight);

struct Caption {
    Rect icon;      // empty when hidden
    Rect title;     // the title image's place; empty without a title
    Rect buttons[3];
    Rect strip;     // all three buttons
};
// hasTitle: a title image of the given size exists; titleHeight is its measured height.
Caption LayOut(int windowWidth, const Options& options, bool hasTitle, ImageSize titleImage, double titleHeight);

Button ButtonAt(const Caption& caption, int x, int y);
Edge EdgeAt(int x, int y, int width, int height);

// What a left-button press does, in the order the frame checks.
enum class PressKind { Resize, Button, Caption, Nothing };
struct Press {
    PressKind kind = PressKind::Nothing;
    Edge edge = Edge::None;
    Button button = Button::None;
};
Press ClassifyPress(int x, int y, int width, int height, const Caption& caption, const Options& options,
                    bool maximised);

// Minimum track width for the automatic limit.
int MinimumWidth(const Options& options, bool hasTitle, double titleWidth);
constexpr int kMinimumHeight = kCaptionHeight;

// Where the other controls may draw.
Rect ClientRegion(int width, int height);

}  // namespace frame
