/*
 * Checks the integer geometry of the window frame: where the caption's icon, title and buttons go,
 * and what a mouse press at a point means. The measured text size becomes a title image size,
 * LayOut turns that into a Caption, and ClassifyPress and ButtonAt look points up in that Caption.
 * Rectangles hold edges, with right and bottom just outside the area, so neighbouring buttons
 * share a coordinate without overlapping. Most expected numbers are for a window of 385 x 479.
 */
#include "frame_layout.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace frame;

namespace {

void ExpectRect(const Rect& r, int l, int t, int rt, int b, const char* what) {
    EXPECT_EQ(r.left, l) << what;
    EXPECT_EQ(r.top, t) << what;
    EXPECT_EQ(r.right, rt) << what;
    EXPECT_EQ(r.bottom, b) << what;
}

// LayOut gets both the title image size, 62 x 17 here, and the raw text height of 14.2, since
// vertical centring works on the unrounded measure.
Caption MainCaption(int width = 385) { return LayOut(width, Options{}, true, TitleImageSize(59.4, 14.2), 14.2); }

}  // namespace

TEST(FrameLayout, TitleImageIsTruncatedMeasurePlusThree) {
    // The fraction is cut off before 3 is added: 59.4 gives 59 + 3 = 62, and 10.999 gives 10 + 3 =
    // 13 and not 14.
    struct Case { double w, h; int iw, ih; } cases[] = {{59.4, 14.2, 62, 17}, {0.0, 0.0, 3, 3}, {10.999, 15.5, 13, 18}};
    for (const auto& c : cases) {
        const ImageSize s = TitleImageSize(c.w, c.h);
        EXPECT_EQ(s.width, c.iw) << c.w;
        EXPECT_EQ(s.height, c.ih) << c.h;
    }
    // Nonsense measures give no image or a bounded one, never an overflow.
    EXPECT_EQ(TitleImageSize(-1, 14).width, 0);
    // Every ordered comparison with NaN is false, so a plain test for a negative width would let
    // it through.
    EXPECT_EQ(TitleImageSize(std::nan(""), 14).width, 0);
    // Converting a double beyond the range of int is undefined in C++, so such a measure has to be
    // bounded before the conversion.
    EXPECT_GT(TitleImageSize(1e300, 1e300).width, 0);
    EXPECT_GT(MinimumWidth(Options{}, true, 1e300), 0);
}

TEST(FrameLayout, ShorterOfIconAndTitleIsCentredAgainstTheTaller) {
    // The icon is 16 high. The taller item stays at 5 and the other moves down by half the
    // difference, truncated: height 9 gives (16 - 9) / 2 = 3.5, so the title starts at 5 + 3 = 8;
    // height 40.5 gives 12.25, so the icon starts at 17.
    struct Case { double h; int icon, title; } cases[] = {
        {14.2, 5, 5},       // (16 - 14.2) / 2 = 0.9 truncates to 0
        {12.0, 5, 7},
        {9.0, 5, 8},
        {16.0, 5, 5},
        {16.00000005, 5, 5},  // within the tolerance: still the title moves
        {19.0, 6, 5},
        {24.0, 9, 5},
        {40.5, 17, 5},
    };
    for (const auto& c : cases) {
        const VerticalPlacement v = PlaceVertically(c.h);
        EXPECT_EQ(v.iconTop, c.icon) << c.h;
        EXPECT_EQ(v.titleTop, c.title) << c.h;
    }
}

TEST(FrameLayout, CaptionItemsAndButtonsOfTheMainWindow) {
    const Caption c = MainCaption();
    // From the left: a gap of 5, the 16 pixel icon up to 21, another gap of 5, then the title from
    // 26 to 26 + 62 = 88.
    ExpectRect(c.icon, 5, 5, 21, 21, "icon");
    ExpectRect(c.title, 26, 5, 88, 22, "title");
    // The buttons are placed from the right edge: 28 + 28 + 39 = 95, and 385 - 95 = 290.
    ExpectRect(c.buttons[0], 290, 0, 318, 20, "minimise");
    ExpectRect(c.buttons[1], 318, 0, 346, 20, "maximise");
    ExpectRect(c.buttons[2], 346, 0, 385, 20, "close");
    ExpectRect(c.strip, 290, 0, 385, 20, "strip");
}

TEST(FrameLayout, ButtonsFollowTheRightEdgeAndHiddenItemsTakeNoPlace) {
    const Caption wide = MainCaption(1000);
    ExpectRect(wide.strip, 905, 0, 1000, 20, "strip at 1000");
    Options o;
    o.showIcon = false;
    const Caption noIcon = LayOut(385, o, true, {62, 17}, 14.2);
    EXPECT_TRUE(noIcon.icon.Empty());
    // Both gaps of 5 remain when the icon goes, so the title moves from 26 to 10 and not to 5.
    EXPECT_EQ(noIcon.title.left, 10);
    const Caption untitled = LayOut(385, Options{}, false, {}, 0);
    EXPECT_TRUE(untitled.title.Empty());
    ExpectRect(untitled.icon, 5, 5, 21, 21, "icon without title");
    // Resets the options so that the icon is shown again and only the buttons are off.
    o = Options{};
    o.showButtons = false;
    const Caption noButtons = LayOut(385, o, true, {62, 17}, 14.2);
    EXPECT_TRUE(noButtons.strip.Empty());
    // This point would be on the minimise button if the buttons were shown.
    EXPECT_EQ(ButtonAt(noButtons, 300, 5), Button::None);
}

TEST(FrameLayout, EdgesOfTheFivePixelBand) {
    struct Case { int x, y; Edge e; } cases[] = {
        {0, 0, Edge::TopLeft},      {4, 4, Edge::TopLeft},      {5, 4, Edge::Top},         {200, 0, Edge::Top},
        {380, 4, Edge::TopRight},   {384, 0, Edge::TopRight},   {379, 4, Edge::Top},       {384, 200, Edge::Right},
        {380, 200, Edge::Right},    {379, 200, Edge::None},     {0, 200, Edge::Left},      {4, 200, Edge::Left},
        {5, 200, Edge::None},       {0, 478, Edge::BottomLeft}, {200, 474, Edge::Bottom},  {200, 473, Edge::None},
        {384, 478, Edge::BottomRight}, {200, 5, Edge::None},
    };
    // The right band starts at 385 - 5 = 380 and the bottom band at 479 - 5 = 474. A corner needs
    // both coordinates in a band, which is why (5, 4) is already plain Top.
    for (const auto& c : cases) EXPECT_EQ(EdgeAt(c.x, c.y, 385, 479), c.e) << c.x << "," << c.y;
}

TEST(FrameLayout, PressesAreTakenInOrderBandButtonCaptionNothing) {
    const Caption c = MainCaption();
    // The points sit at the limits: y = 19 is the last row of the buttons, y = 29 the last of the
    // caption band, and x = 346 belongs to close because the maximise button ends just before it.
    struct Case { int x, y; bool maximised; PressKind kind; Button button; } cases[] = {
        {300, 2, false, PressKind::Resize, Button::None},      // band over the minimise button
        {383, 10, false, PressKind::Resize, Button::None},     // band over the close button
        {300, 2, true, PressKind::Button, Button::Minimise},   // maximised: the band is off
        {383, 10, true, PressKind::Button, Button::Close},
        {300, 10, false, PressKind::Button, Button::Minimise},
        {320, 10, false, PressKind::Button, Button::Maximise},
        {346, 19, false, PressKind::Button, Button::Close},
        {320, 20, false, PressKind::Caption, Button::None},    // below the buttons, still caption band
        {100, 29, false, PressKind::Caption, Button::None},
        {100, 29, true, PressKind::Nothing, Button::None},     // maximised: no drag
        {100, 30, false, PressKind::Nothing, Button::None},
        {100, 300, false, PressKind::Nothing, Button::None},
    };
    for (const auto& t : cases) {
        const Press p = ClassifyPress(t.x, t.y, 385, 479, c, Options{}, t.maximised);
        EXPECT_EQ(p.kind, t.kind) << t.x << "," << t.y << " maximised " << t.maximised;
        EXPECT_EQ(p.button, t.button) << t.x << "," << t.y;
    }
    EXPECT_EQ(ClassifyPress(0, 0, 385, 479, c, Options{}, false).edge, Edge::TopLeft);
    // Without resizing the band is ignored, so the same point falls through to the button, and one
    // at the left edge below the caption means nothing.
    Options fixed;
    fixed.resizable = false;
    EXPECT_EQ(ClassifyPress(300, 2, 385, 479, c, fixed, false).kind, PressKind::Button);
    EXPECT_EQ(ClassifyPress(2, 200, 385, 479, c, fixed, false).kind, PressKind::Nothing);
}

TEST(FrameLayout, MinimumWidthFromTitleIconAndButtons) {
    Options noIcon, noButtons, bare;
    noIcon.showIcon = false;
    noButtons.showButtons = false;
    bare.showIcon = bare.showButtons = false;
    // The sum is truncated as a whole, before the button width is added: 5 + 59.9 + 21 = 85.9
    // becomes 85, and 85 + 95 = 180, the same as for 59.4.
    struct Case { Options o; bool title; double w; int min; } cases[] = {
        {Options{}, true, 59.4, 180},   // trunc(5 + 59.4 + 21) + 95
        {Options{}, true, 59.9, 180},
        {Options{}, false, 0, 116},     // 5 + 16 + 95
        {noIcon, true, 59.4, 164},      // trunc(5 + 59.4 + 5) + 95
        {noIcon, false, 0, 95},
        {noButtons, true, 59.4, 85},
        {bare, false, 0, 0},
        {Options{}, true, 600.5, 721},  // a long title: wider than the window
    };
    for (const auto& c : cases) EXPECT_EQ(MinimumWidth(c.o, c.title, c.w), c.min) << c.w;
    EXPECT_EQ(kMinimumHeight, 30);
}

TEST(FrameLayout, ClientRegionLeavesBorderAndCaptionBand) {
    // The border takes 3 pixels at the left, right and bottom, the caption band 30 at the top: 385
    // - 3 = 382 and 479 - 3 = 476.
    ExpectRect(ClientRegion(385, 479), 3, 30, 382, 476, "client");
    // A window smaller than its frame would give edges in the wrong order, which has to count as
    // empty.
    EXPECT_TRUE(ClientRegion(5, 20).Empty());
}

TEST(FrameLayout, RectangleOperations) {
    ExpectRect(Intersect({0, 0, 10, 10}, {5, 5, 20, 20}), 5, 5, 10, 10, "intersect");
    EXPECT_TRUE(Intersect({0, 0, 10, 10}, {10, 0, 20, 10}).Empty());
    ExpectRect(Union({0, 0, 10, 10}, {5, 5, 20, 20}), 0, 0, 20, 20, "union");
    // An empty rectangle must not count as a point at (0, 0), or the union would stretch to the
    // origin.
    ExpectRect(Union({}, {5, 5, 20, 20}), 5, 5, 20, 20, "union with nothing");
}
