// The main window's form as the program carries it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "forms_block.h"

using namespace forms;

namespace {

std::vector<WindowForm> MainForms() {
    std::ifstream in(MAIN_FORM_BLOCK, std::ios::binary);
    const std::vector<std::uint8_t> block((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<WindowForm> forms;
    // The program's libraries: the core one with its window kind, the kit with four kinds; one handler.
    EXPECT_TRUE(Read(block.data(), block.size(), Limits{{1, 4}, 1}, &forms));
    return forms;
}

}  // namespace

TEST(MainForm, WindowEntry) {
    const auto forms = MainForms();
    ASSERT_EQ(forms.size(), 1u);
    const WindowForm& w = forms[0];
    EXPECT_EQ(w.id, 0x52010001u);
    EXPECT_EQ(w.kind, 0x00010001u);
    EXPECT_EQ(w.name, "");
    EXPECT_EQ(w.place.left, 50);
    EXPECT_EQ(w.place.top, 50);
    EXPECT_EQ(w.place.width, 385);
    EXPECT_EQ(w.place.height, 479);
    EXPECT_EQ(w.flags, static_cast<std::uint32_t>(kVisible));
    EXPECT_EQ(w.pointer, 0u);
    // The created event is the one binding, to the first routine of the code base.
    ASSERT_EQ(w.events.size(), 1u);
    EXPECT_EQ(w.events[0].event, 0);
    EXPECT_EQ(w.events[0].handler, 0);
}

TEST(MainForm, ControlsInStackingOrderTopFirst) {
    const auto forms = MainForms();
    ASSERT_EQ(forms.size(), 1u);
    const auto& c = forms[0].controls;
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].id, 0x16010039u);
    EXPECT_EQ(c[0].kind, 0x00020004u);
    EXPECT_EQ(c[0].name, "\xC6\xA4\xB7\xF4\xCD\xBC\xC6\xAC\xBF\xF2" "1");  // 皮肤图片框1 in GBK
    EXPECT_EQ(c[0].place.left, -8);
    EXPECT_EQ(c[0].place.top, 184);
    EXPECT_EQ(c[0].place.width, 400);
    EXPECT_EQ(c[0].place.height, 296);
    EXPECT_EQ(c[1].id, 0x16010002u);
    EXPECT_EQ(c[1].kind, 0x00020001u);
    EXPECT_EQ(c[1].name, "\xC6\xA4\xB7\xF4\xB4\xB0\xBF\xDA" "1");  // 皮肤窗口1 in GBK
    EXPECT_EQ(c[1].place.left, 0);
    EXPECT_EQ(c[1].place.top, 0);
    EXPECT_EQ(c[1].place.width, 60);
    EXPECT_EQ(c[1].place.height, 60);
    EXPECT_TRUE(c[1].settings.empty());  // every frame setting is the kit's default
    for (const auto& control : c) {
        EXPECT_EQ(control.flags, 0u);  // neither visible, disabled nor a tab stop
        EXPECT_TRUE(control.events.empty());
    }
}
