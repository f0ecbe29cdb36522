/*
 * Checks the forms-block reader against blocks made by the writer: an intact block must come back
 * with its values, and damaged ones must be refused. The tests start from one sample window with
 * two controls, then either change the structure before writing it or patch bytes of the finished
 * block. Patching relies on fixed offsets, so changing the sample's name lengths or bindings, or
 * the block layout, means recomputing them. When bytes are cut off or added, the stored size is
 * also patched, so that the later checks are reached and not just the size check.
 */
#include "forms_block.h"

#include <gtest/gtest.h>

using namespace forms;

namespace {

const Limits kLimits{{1, 4}, 1};  // the core library with one kind, the kit with four; one handler

WindowForm MainWindow() {
    WindowForm w;
    w.id = 0x52010001;
    w.kind = kWindowKind;
    w.place = {50, 50, 385, 479};
    w.flags = kVisible;
    w.pointer = 0;
    w.events = {{0, 0}};
    ControlForm picture;
    picture.id = 0x16010039;
    picture.kind = MakeKind(2, 4);
    picture.name = "picture";
    picture.place = {-8, 184, 400, 296};
    picture.flags = 0;
    picture.pointer = 0;
    picture.settings = {1, 2, 3, 4, 5};
    // Copying the picture control fills name, flags and pointer too. The settings are then
    // cleared, so the sample has one control with settings and one without.
    ControlForm frame = picture;
    frame.id = 0x16010002;
    frame.kind = MakeKind(2, 1);
    frame.place = {0, 0, 60, 60};
    frame.settings.clear();
    w.controls = {picture, frame};
    return w;
}

bool ReadBlock(const std::vector<std::uint8_t>& b, std::vector<WindowForm>* out, const Limits& limits = kLimits) {
    return Read(b.data(), b.size(), limits, out);
}

void PutU32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(FormsBlock, RoundTrip) {
    const auto block = Write({MainWindow()});
    std::vector<WindowForm> forms;
    ASSERT_TRUE(ReadBlock(block, &forms));
    ASSERT_EQ(forms.size(), 1u);
    const WindowForm& w = forms[0];
    EXPECT_EQ(w.id, 0x52010001u);
    EXPECT_EQ(w.place.width, 385);
    EXPECT_EQ(w.place.height, 479);
    EXPECT_EQ(FindHandler(w.events, 0), 0);
    // Event 4 has no binding in the sample, and the lookup reports that as kNoHandler.
    EXPECT_EQ(FindHandler(w.events, 4), kNoHandler);
    ASSERT_EQ(w.controls.size(), 2u);
    EXPECT_EQ(w.controls[0].id, 0x16010039u);
    EXPECT_EQ(w.controls[0].place.left, -8);
    EXPECT_EQ(w.controls[0].settings, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(w.controls[1].kind, MakeKind(2, 1));
    EXPECT_TRUE(w.controls[1].settings.empty());
}

TEST(FormsBlock, EveryTruncationIsRejected) {
    const auto block = Write({MainWindow()});
    std::vector<WindowForm> forms;
    // Runs from the empty block to one byte short of the full one, so a cut falls inside every
    // field.
    for (size_t n = 0; n < block.size(); ++n) {
        std::vector<std::uint8_t> cut(block.begin(), block.begin() + n);
        EXPECT_FALSE(ReadBlock(cut, &forms)) << "length " << n;
        // Same bytes, but the stored size patched to match: still damaged.
        if (n >= 12) {
            // The size occupies bytes 8 to 11, so it can be patched only when at least 12 bytes
            // remain.
            PutU32(cut, 8, static_cast<std::uint32_t>(n));
            EXPECT_FALSE(ReadBlock(cut, &forms)) << "patched length " << n;
        }
        EXPECT_TRUE(forms.empty());
    }
}

TEST(FormsBlock, DamagedFieldsAreRejected) {
    // The sample window has an empty name, so its fields follow at fixed places: kind at 20, name
    // length at 24, flags at 44, handler at 60, control count at 64. The first control starts at
    // 68. The last case adds 8 bytes for identifier and kind, 4 for the name length, 7 for
    // "picture" and 24 for six more numbers, which gives 111.
    const auto good = Write({MainWindow()});
    // Offsets in the block: header 16 bytes, then the window entry.
    struct Case { const char* what; size_t at; std::uint32_t value; } cases[] = {
        {"magic", 0, 0x12345678},
        {"version", 4, 2},
        {"block size", 8, 0},
        {"form count too large", 12, 2},
        {"form count huge", 12, 0xFFFFFFFF},
        {"window kind", 20, MakeKind(2, 1)},
        {"window name length huge", 24, 0x7FFFFFFF},
        {"window flags", 44, 0x80},
        {"binding count huge", 52, 0x20000000},
        {"handler out of range", 60, 1},
        {"handler negative", 60, 0xFFFFFFFE},
        {"control count too large", 64, 3},
        {"control kind of an unknown library", 72, MakeKind(3, 1)},
        {"control kind number zero", 72, MakeKind(2, 0)},
        {"control kind number too large", 72, MakeKind(2, 5)},
        {"control is a window", 72, kWindowKind},
        {"settings length huge", 68 + 4 * 2 + 4 + 7 + 4 * 6, 0xFFFFFFF0},
    };
    // Each case patches a fresh copy, so a rejection comes from that one field alone.
    for (const auto& c : cases) {
        auto block = good;
        PutU32(block, c.at, c.value);
        std::vector<WindowForm> forms;
        EXPECT_FALSE(ReadBlock(block, &forms)) << c.what;
    }
}

TEST(FormsBlock, TrailingBytesAreRejected) {
    auto block = Write({MainWindow()});
    block.push_back(0);
    // With the size corrected, only the leftover byte is wrong.
    PutU32(block, 8, static_cast<std::uint32_t>(block.size()));
    std::vector<WindowForm> forms;
    EXPECT_FALSE(ReadBlock(block, &forms));
}

TEST(FormsBlock, DuplicateIdentifiersAreRejected) {
    WindowForm w = MainWindow();
    w.controls[1].id = w.controls[0].id;
    std::vector<WindowForm> forms;
    EXPECT_FALSE(ReadBlock(Write({w}), &forms));
    // Here the windows repeat an identifier; above, two controls of one window did.
    EXPECT_FALSE(ReadBlock(Write({MainWindow(), MainWindow()}), &forms));
    w = MainWindow();
    // Binding event 0 twice is refused even though the second entry names no handler.
    w.events = {{0, 0}, {0, kNoHandler}};
    EXPECT_FALSE(ReadBlock(Write({w}), &forms));
}

TEST(FormsBlock, NoHandlerReferenceIsAccepted) {
    WindowForm w = MainWindow();
    w.events = {{0, kNoHandler}};
    std::vector<WindowForm> forms;
    // With a limit of zero handlers no index is valid, yet kNoHandler still passes because it
    // refers to none.
    ASSERT_TRUE(ReadBlock(Write({w}), &forms, Limits{{1, 4}, 0}));
    EXPECT_EQ(FindHandler(forms[0].events, 0), kNoHandler);
}
