// The committed background picture is the JPEG file the main window's form needs.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::uint8_t> Background() {
    const std::string file = __FILE__;  // absolute: CMake hands the compiler full paths
    std::ifstream in(file.substr(0, file.rfind("/tests/native/")) + "/resources/background.jpg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Segment {
    std::uint8_t marker;
    std::vector<std::uint8_t> body;  // after the length
};

// The file's markers up to and with EOI; the entropy-coded data after SOS is skipped and checked
// for restart markers. Fails the test on a file that does not parse.
std::vector<Segment> Segments(const std::vector<std::uint8_t>& d, bool* restartSeen, size_t* afterEoi) {
    std::vector<Segment> out;
    *restartSeen = false;
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return out;
    out.push_back({0xD8, {}});
    size_t i = 2;
    while (i + 1 < d.size()) {
        if (d[i] != 0xFF) {
            ADD_FAILURE() << "no marker at " << i;
            return out;
        }
        const std::uint8_t m = d[i + 1];
        if (m == 0xD9) {
            out.push_back({m, {}});
            *afterEoi = d.size() - (i + 2);
            return out;
        }
        if (i + 3 >= d.size()) break;
        const size_t length = size_t(d[i + 2]) << 8 | d[i + 3];
        if (length < 2 || i + 2 + length > d.size()) break;
        out.push_back({m, std::vector<std::uint8_t>(d.begin() + i + 4, d.begin() + i + 2 + length)});
        i += 2 + length;
        if (m == 0xDA) {
            while (i + 1 < d.size() && !(d[i] == 0xFF && d[i + 1] != 0 && (d[i + 1] < 0xD0 || d[i + 1] > 0xD7))) {
                if (d[i] == 0xFF && d[i + 1] >= 0xD0 && d[i + 1] <= 0xD7) *restartSeen = true;
                ++i;
            }
        }
    }
    ADD_FAILURE() << "no end-of-image marker";
    return out;
}

}  // namespace

TEST(BackgroundPicture, HasExactlyTheMarkersOfABaselineJfif101File) {
    const auto file = Background();
    ASSERT_GT(file.size(), 1000u);
    bool restart = true;
    size_t afterEoi = 1;
    const auto s = Segments(file, &restart, &afterEoi);
    std::vector<std::uint8_t> markers;
    for (const auto& seg : s) markers.push_back(seg.marker);
    EXPECT_EQ(markers, (std::vector<std::uint8_t>{0xD8, 0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA, 0xD9}));
    EXPECT_FALSE(restart);
    EXPECT_EQ(afterEoi, 0u);
    ASSERT_EQ(s.size(), 11u);

    // APP0: "JFIF\0", version 1.01, unit 1 (dots per inch), density 1 x 1, no thumbnail.
    EXPECT_EQ(s[1].body, (std::vector<std::uint8_t>{'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 1, 0, 1, 0, 0}));
    // Two quantisation tables, 8-bit, numbers 0 and 1, one per segment.
    for (int t = 0; t < 2; ++t) {
        ASSERT_EQ(s[2 + t].body.size(), 65u);
        EXPECT_EQ(s[2 + t].body[0], t);
    }
    // SOF0: 8-bit, 317 rows, 419 columns; Y 2x2 on table 0, Cb and Cr 1x1 on table 1.
    EXPECT_EQ(s[4].body, (std::vector<std::uint8_t>{8, 0x01, 0x3D, 0x01, 0xA3, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}));
    // Four Huffman tables, one per segment: DC and AC of tables 0 and 1.
    std::vector<std::uint8_t> tables;
    for (int t = 5; t < 9; ++t) {
        ASSERT_FALSE(s[t].body.empty());
        size_t counted = 17;
        for (int k = 1; k <= 16; ++k) counted += s[t].body[k];
        EXPECT_EQ(s[t].body.size(), counted) << "one table in DHT " << t - 4;
        tables.push_back(s[t].body[0]);
    }
    std::sort(tables.begin(), tables.end());
    EXPECT_EQ(tables, (std::vector<std::uint8_t>{0x00, 0x01, 0x10, 0x11}));
    // One interleaved sequential scan of all three components.
    EXPECT_EQ(s[9].body, (std::vector<std::uint8_t>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0}));
}
