/*
 * Checks the binary settings block of a picture box from both ends. WritePictureSettings and
 * ReadPictureSettings must agree on a round trip, the reader must refuse damaged blocks, and
 * CompileSettings must turn text lines into a block the same reader accepts. An empty block and
 * settings left out of the text both lead to the defaults listed in ExpectNewPictureBox. The
 * damage tests patch bytes at fixed offsets, which hold only for a block written from Stored().
 */
#include "picture_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "../../tools/settings_compiler.h"

using namespace picture;

namespace {

std::string SourceDir() {
    const std::string file = __FILE__;  // absolute: CMake hands the compiler full paths
    // Cuts at the last match, so a parent directory with the same names does no harm. The pattern
    // needs forward slashes in the path.
    return file.substr(0, file.rfind("/tests/native/"));
}

// Everything but the picture keeps its default. The picture must stay six bytes long, since the
// offsets below count on that.
PictureSettings Stored() {
    PictureSettings s;
    s.picture = {0xFF, 0xD8, 0x12, 0x34, 0xFF, 0xD9};
    return s;
}

bool Read(const std::vector<std::uint8_t>& block, PictureSettings* out) {
    // An exactly sized copy, so that a read past the end is a read outside the allocation.
    const std::vector<std::uint8_t> copy(block);
    // data() of an empty vector may or may not be null, so the empty case is made the same every
    // time.
    return ReadPictureSettings(copy.empty() ? nullptr : copy.data(), copy.size(), out);
}

// The skin is the number 104 stored as four bytes, lowest first.
void ExpectNewPictureBox(const PictureSettings& s) {
    EXPECT_EQ(s.drawMode, 2);
    EXPECT_EQ(s.frameCount, 0);
    EXPECT_EQ(s.currentFrame, 1);
    EXPECT_FALSE(s.animate);
    EXPECT_EQ(s.skin, (std::vector<std::uint8_t>{104, 0, 0, 0}));
    EXPECT_TRUE(s.visible);
    EXPECT_EQ(s.opacity, 255);
    EXPECT_TRUE(s.pointers.empty());
    EXPECT_FALSE(s.disabled);
    EXPECT_EQ(s.cornerSize, 0);
}

// Offsets of the fields in a block written from Stored().
constexpr size_t kDrawModeAt = 8, kFrameCountAt = 12, kCurrentFrameAt = 16, kAnimateAt = 20, kPictureAt = 21,
                 kSkinAt = kPictureAt + 4 + 6, kVisibleAt = kSkinAt + 8, kOpacityAt = kVisibleAt + 1,
                 kPointersAt = kOpacityAt + 4, kDisabledAt = kPointersAt + 4, kCornerAt = kDisabledAt + 1;

// Writes the lowest byte first, the order the block uses. Negative values are passed as their
// two's complement, so 0xFFFFFFFF reads back as -1.
void PutU32(std::vector<std::uint8_t>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

TEST(PictureSettings, RoundTrip) {
    const auto block = WritePictureSettings(Stored());
    // The last field, the corner size, starts at 49 and takes four bytes, so the block is 53 bytes
    // long. This guards the offsets: a changed layout fails here first.
    ASSERT_EQ(block.size(), kCornerAt + 4);
    PictureSettings s;
    // A leftover value, to show that reading replaces the picture instead of adding to it.
    s.picture = {9};
    ASSERT_TRUE(Read(block, &s));
    ExpectNewPictureBox(s);
    EXPECT_EQ(s.picture, Stored().picture);
}

TEST(PictureSettings, EmptyBlockIsANewPictureBox) {
    PictureSettings s;
    // Set away from the default, so the test fails if an empty block merely leaves the settings
    // alone.
    s.drawMode = 0;
    ASSERT_TRUE(ReadPictureSettings(nullptr, 0, &s));
    ExpectNewPictureBox(s);
    EXPECT_TRUE(s.picture.empty());
}

TEST(PictureSettings, EveryTruncationIsRefused) {
    const auto block = WritePictureSettings(Stored());
    // Starts at 1 because a length of 0 is valid and means a new picture box.
    for (size_t n = 1; n < block.size(); ++n) {
        PictureSettings s;
        // A marker value: a refused block must leave the caller's settings as they were, not half
        // filled.
        s.cornerSize = 77;
        EXPECT_FALSE(Read(std::vector<std::uint8_t>(block.begin(), block.begin() + n), &s)) << n;
        EXPECT_EQ(s.cornerSize, 77) << "touched at " << n;
    }
}

TEST(PictureSettings, DamagedFieldsAreRefused) {
    // A wrong length shifts all that follows. Picture length 7 swallows the first byte of the skin
    // length, which then reads as 0x68000000; length 5 leaves 0xD9 in front of it, which reads as
    // 0x4D9. Lengths of 0xFFFFFFFF would wrap if added to an offset in 32 bits.
    const struct {
        const char* what;
        size_t at;
        std::uint32_t value;
        bool byte;
    } cases[] = {
        {"magic", 0, 0x42504D52, false},
        {"version", 4, 2, false},
        {"draw mode 3", kDrawModeAt, 3, false},
        {"draw mode -1", kDrawModeAt, 0xFFFFFFFF, false},
        {"frame count -1", kFrameCountAt, 0xFFFFFFFF, false},
        {"current frame 0", kCurrentFrameAt, 0, false},
        {"animate 2", kAnimateAt, 2, true},
        {"picture longer than the block", kPictureAt, 7, false},
        {"picture length 0xFFFFFFFF", kPictureAt, 0xFFFFFFFF, false},
        {"picture shorter, rest left over", kPictureAt, 5, false},
        {"skin 105", kSkinAt + 4, 105, false},
        {"skin length 3", kSkinAt, 3, false},
        {"visible 255", kVisibleAt, 255, true},
        {"opacity 256", kOpacityAt, 256, false},
        {"opacity -1", kOpacityAt, 0xFFFFFFFF, false},
        {"pointers length 0xFFFFFFFF", kPointersAt, 0xFFFFFFFF, false},
        {"pointers longer than the block", kPointersAt, 2, false},
        {"disabled 2", kDisabledAt, 2, true},
        {"corner size -1", kCornerAt, 0xFFFFFFFF, false},
    };
    for (const auto& c : cases) {
        auto block = WritePictureSettings(Stored());
        // One-byte fields are patched alone; writing four bytes would also damage the fields after
        // them, and the refusal could then have another cause.
        if (c.byte) block[c.at] = static_cast<std::uint8_t>(c.value);
        else PutU32(block, c.at, c.value);
        PictureSettings s;
        EXPECT_FALSE(Read(block, &s)) << c.what;
    }
}

TEST(PictureSettings, TrailingBytesAndMissingDataAreRefused) {
    auto block = WritePictureSettings(Stored());
    block.push_back(0);
    PictureSettings s;
    EXPECT_FALSE(Read(block, &s));
    // A null pointer is accepted only together with a length of 0.
    EXPECT_FALSE(ReadPictureSettings(nullptr, 10, &s));
}

TEST(PictureSettings, LimitsAreAccepted) {
    // Uses the smallest or largest value a field may hold and flips the flags. The three pointer
    // bytes also move the fields behind them, so this block no longer matches the fixed offsets.
    PictureSettings in = Stored();
    in.drawMode = 0;
    in.opacity = 0;
    in.cornerSize = 0x7FFFFFFF;
    in.currentFrame = 0x7FFFFFFF;
    in.pointers = {1, 2, 3};
    in.animate = in.disabled = true;
    in.visible = false;
    PictureSettings out;
    ASSERT_TRUE(Read(WritePictureSettings(in), &out));
    EXPECT_EQ(out.drawMode, 0);
    EXPECT_EQ(out.opacity, 0);
    EXPECT_EQ(out.cornerSize, 0x7FFFFFFF);
    EXPECT_EQ(out.pointers, in.pointers);
    EXPECT_TRUE(out.animate);
    EXPECT_TRUE(out.disabled);
    EXPECT_FALSE(out.visible);
}

TEST(PictureBoxSettingsSource, CompilesTheElevenSettings) {
    // The lines also show what the text format allows: leading spaces, a remark after #, and an
    // empty line.
    const std::vector<std::string> lines = {
        "    draw-mode 2   # fitted", "frame-count 0", "current-frame 1", "animate off",
        "picture resources/background.jpg", "skin 104", "visible on", "opacity 255", "pointers none",
        "disabled off", "corner-size 0", "",
    };
    std::vector<std::uint8_t> block;
    std::string error;
    // The picture path in the lines is relative to the directory passed here.
    ASSERT_TRUE(CompileSettings("picture-box", lines, SourceDir(), &block, &error)) << error;
    PictureSettings s;
    ASSERT_TRUE(Read(block, &s));
    ExpectNewPictureBox(s);
    ASSERT_GT(s.picture.size(), 4u);
    // FF D8 is how a JPEG file starts, so the block holds the file's own bytes and not decoded
    // pixels.
    EXPECT_EQ(s.picture[0], 0xFF);
    EXPECT_EQ(s.picture[1], 0xD8);
}

TEST(PictureBoxSettingsSource, RefusesWhatTheKitWouldNotRead) {
    // Draw mode 3, opacity 256 and skin 105 are values the reader refuses too, so the compiler
    // must stop them before they get into a block.
    const struct {
        const char* what;
        std::vector<std::string> lines;
    } cases[] = {
        {"unknown setting", {"colour 3"}},
        {"given twice", {"opacity 1", "opacity 2"}},
        {"not a number", {"opacity lots"}},
        {"missing value", {"opacity"}},
        {"out of range", {"draw-mode 3"}},
        {"opacity above 255", {"opacity 256"}},
        {"an unknown skin", {"skin 105"}},
        {"flag not on or off", {"animate yes"}},
        {"pointers other than none", {"pointers file.cur"}},
        {"missing picture file", {"picture resources/no-such-picture.jpg"}},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> block;
        std::string error;
        EXPECT_FALSE(CompileSettings("picture-box", c.lines, SourceDir(), &block, &error)) << c.what;
        // A refusal has to come with a message.
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::vector<std::uint8_t> block;
    std::string error;
    // An unknown kind is refused even when there are no lines to find fault with.
    EXPECT_FALSE(CompileSettings("picture-frame", {}, SourceDir(), &block, &error));
}

TEST(PictureBoxSettingsSource, NoLinesGiveANewPictureBox) {
    std::vector<std::uint8_t> block;
    std::string error;
    // Only the picture is named; the other ten settings must come out as defaults.
    ASSERT_TRUE(CompileSettings("picture-box", {"picture none"}, SourceDir(), &block, &error)) << error;
    PictureSettings s;
    ASSERT_TRUE(Read(block, &s));
    ExpectNewPictureBox(s);
    EXPECT_TRUE(s.picture.empty());
}
