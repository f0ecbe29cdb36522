/*
 * Checks the style, centring and Escape-key rules as plain function calls on values, with no
 * window created.
 */
#include "window_rules.h"

#include <gtest/gtest.h>

using namespace window_rules;

TEST(WindowRules, DefaultSettingsGiveTheMainWindowStyle) {
    EXPECT_EQ(StyleFor(WindowSettings{}), kClipChildren | kCaption | kSysMenu | kMinimiseBox);
}

TEST(WindowRules, NoControlBoxAndNoTitleGivesNoCaption) {
    WindowSettings s;
    s.controlBox = false;
    EXPECT_EQ(StyleFor(s), kClipChildren | kMinimiseBox);
    s.hasTitle = true;
    EXPECT_EQ(StyleFor(s), kClipChildren | kCaption | kMinimiseBox);
}

TEST(WindowRules, CentredPositionTruncatesTowardZero) {
    // The window is 385 by 479 throughout. For a height of 400, 400 - 479 is -79 and half of it
    // truncates to -39, where rounding down would give -40; in the last case -1 halves to 0.
    struct Case { int sw, sh, x, y; } cases[] = {
        {1366, 768, 490, 144}, {1920, 1080, 767, 300}, {640, 400, 127, -39}, {385, 479, 0, 0}, {384, 478, 0, 0},
    };
    for (const auto& c : cases) {
        const Point p = CentredOnScreen(c.sw, c.sh, 385, 479);
        EXPECT_EQ(p.x, c.x) << c.sw << "x" << c.sh;
        EXPECT_EQ(p.y, c.y) << c.sw << "x" << c.sh;
    }
}

TEST(WindowRules, EscapeClosesOnlyWithoutModifiers) {
    EXPECT_TRUE(IsPlainEscape(false, false, false));
    EXPECT_FALSE(IsPlainEscape(true, false, false));
    EXPECT_FALSE(IsPlainEscape(false, true, false));
    EXPECT_FALSE(IsPlainEscape(false, false, true));
}
