// The built executable's own resources, read through the resource API: the program icon group and
// its images, the version record, and what else the file carries. Then the main window's icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "probe.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr WORD kNeutral = 0x0000;
constexpr WORD kChinesePrc = 0x0804;
const LPCWSTR kIconType = MAKEINTRESOURCEW(3);       // RT_ICON
const LPCWSTR kGroupIconType = MAKEINTRESOURCEW(14);  // RT_GROUP_ICON
const LPCWSTR kVersionType = MAKEINTRESOURCEW(16);    // RT_VERSION

// Bytes are little-endian, as in every structure the tests parse except PNG: 04 08 gives 0x0804.
// The index is not checked, so callers make sure that at + 1 lies inside the data first.
std::uint16_t U16(const Bytes& b, size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); }
std::uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16; }
// PNG stores its numbers with the high byte first: 00 00 01 00 gives 256. The first byte is
// widened before the shift because shifting an int by 24 could reach its sign bit.
std::uint32_t U32Be(const Bytes& b, size_t at) {
    return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

// The executable, loaded as data only.
class Program {
public:
    // A failed load leaves module_ null and is not reported here. Tests must check module() first,
    // because the resource functions take a null module to mean the running test executable
    // itself.
    Program() {
        module_ = LoadLibraryExW(probe::PathFromEnv("QM_APP").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    ~Program() {
        if (module_) FreeLibrary(module_);
    }
    // The object owns the module handle; a copy would free it a second time.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    HMODULE module() const { return module_; }

    // The resource's bytes; empty when there is none.
    Bytes Resource(LPCWSTR type, LPCWSTR name, WORD language) const {
        HRSRC r = FindResourceExW(module_, type, name, language);
        if (!r) return {};
        HGLOBAL g = LoadResource(module_, r);
        const auto* p = static_cast<const std::uint8_t*>(LockResource(g));
        // LockResource returns a pointer into the mapped module, which becomes invalid once the
        // module is freed. The bytes are copied out so that callers may keep them, and there is
        // nothing to unlock.
        return p ? Bytes(p, p + SizeofResource(module_, r)) : Bytes{};
    }

    // Standard types come back as their numbers, so they compare directly with the RT_ constants
    // cast to ULONG_PTR. For a type named by a string the value is just an address, of no use
    // after the enumeration.
    std::vector<ULONG_PTR> Types() const {
        std::vector<ULONG_PTR> out;
        EnumResourceTypesW(module_, AddType, reinterpret_cast<LONG_PTR>(&out));
        return out;
    }

    // Names in directory order, numbers written as "#n".
    std::vector<std::wstring> Names(LPCWSTR type) const {
        std::vector<std::wstring> out;
        EnumResourceNamesW(module_, type, AddName, reinterpret_cast<LONG_PTR>(&out));
        return out;
    }

    // The list stays empty when the type or name does not exist, so comparing it with a
    // one-element list checks both presence and language.
    std::vector<WORD> Languages(LPCWSTR type, LPCWSTR name) const {
        std::vector<WORD> out;
        EnumResourceLanguagesW(module_, type, name, AddLanguage, reinterpret_cast<LONG_PTR>(&out));
        return out;
    }

private:
    // The three callbacks receive the address of the caller's vector through the LONG_PTR
    // argument. The cast here must name exactly the element type of the vector that Types, Names
    // or Languages passes. Returning TRUE keeps the enumeration going.
    static BOOL CALLBACK AddType(HMODULE, LPWSTR type, LONG_PTR list) {
        reinterpret_cast<std::vector<ULONG_PTR>*>(list)->push_back(reinterpret_cast<ULONG_PTR>(type));
        return TRUE;
    }
    static BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR list) {
        auto* names = reinterpret_cast<std::vector<std::wstring>*>(list);
        // A numbered resource arrives as a small integer in place of a pointer, so it must be
        // tested before it is read as text. Number 1 becomes "#1"; building a string from it
        // directly would read memory at address 1.
        names->push_back(IS_INTRESOURCE(name) ? L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : name);
        return TRUE;
    }
    static BOOL CALLBACK AddLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR list) {
        reinterpret_cast<std::vector<WORD>*>(list)->push_back(language);
        return TRUE;
    }

    HMODULE module_ = nullptr;
};

// One 14-byte directory entry, widened to int for plain comparisons. ParseGroup fills it by
// position, so the order of the fields here must follow the order of its initialiser.
struct GroupEntry {
    int width, height, colours, reserved, planes, bitCount;
    std::uint32_t bytes;
    int id;
};

// The icon group's entries; empty when the header is not reserved 0, type 1 or the size is off.
std::vector<GroupEntry> ParseGroup(const Bytes& g) {
    // The size test comes first because the U16 calls read the six header bytes. The last test
    // demands an exact fit: seven entries need 6 + 14 * 7 = 104 bytes, so a truncated group or one
    // with trailing bytes is rejected.
    if (g.size() < 6 || U16(g, 0) != 0 || U16(g, 2) != 1 || g.size() != 6u + 14u * U16(g, 4)) return {};
    std::vector<GroupEntry> out;
    // The exact size checked above keeps all reads inside the data: entries start at 6, 20, 34 and
    // so on, and the last field of each ends at its 14th byte.
    for (size_t at = 6; at < g.size(); at += 14)
        out.push_back({g[at], g[at + 1], g[at + 2], g[at + 3], U16(g, at + 4), U16(g, at + 6), U32(g, at + 8),
                       U16(g, at + 12)});
    return out;
}

// What one image must look like. The tests match kSizes to the group entries by index, so both
// must keep the same order. For 16 pixels the byte count is 40 + 4 * 16 * 16 + 4 * 16 * 1 = 1128.
struct Size {
    int pixels;
    // The width and height as the group stores them, in one byte each; 256 does not fit and is
    // written as 0.
    int sizeByte;
    std::uint32_t bytes;  // 0: follows from the artwork (the PNG)
};
// Largest first; the DIBs take 40 + 4wh + 4h*ceil(w/32) bytes.
const Size kSizes[] = {{256, 0, 0},     {128, 128, 67624}, {96, 96, 38056}, {64, 64, 16936},
                       {48, 48, 9640},  {32, 32, 4264},    {16, 16, 1128}};

// The CRC-32 that PNG uses, computed bit by bit from the low end, with the register inverted at
// the start and at the end.
std::uint32_t Crc32(const std::uint8_t* p, size_t n) {
    std::uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in exactly when a one is shifted out, without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

class IconFile : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests may index
    // entries and kSizes from 0 to 6 without checking again.
    void SetUp() override {
        ASSERT_NE(program.module(), nullptr) << "cannot open QM_APP";
        entries = ParseGroup(program.Resource(kGroupIconType, L"DEFAULT_ICON", kNeutral));
        ASSERT_EQ(entries.size(), 7u) << "no icon group of seven entries";
    }
    // The group holds no pixels, just the id of a separate RT_ICON resource; this follows the id
    // of the entry at the given index, which must be in range.
    Bytes Image(int index) const { return program.Resource(kIconType, MAKEINTRESOURCEW(entries[index].id), kNeutral); }

    Program program;
    std::vector<GroupEntry> entries;
};

using IconGroup = IconFile;
using IconImages = IconFile;

TEST_F(IconGroup, EntriesStandLargestFirstWithTheirSizesAndDepth) {
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const GroupEntry& e = entries[i];
        EXPECT_EQ(e.width, kSizes[i].sizeByte);
        EXPECT_EQ(e.height, kSizes[i].sizeByte);
        EXPECT_EQ(e.colours, 0);
        EXPECT_EQ(e.reserved, 0);
        EXPECT_EQ(e.planes, 1);
        EXPECT_EQ(e.bitCount, 32);
        // The byte count stored in the group is a second copy of the image resource's length, so
        // the two can drift apart when one is replaced without the other.
        EXPECT_EQ(e.bytes, Image(static_cast<int>(i)).size()) << "group and image disagree";
        // The PNG's length depends on how well it compresses, so its table value of 0 skips the
        // comparison.
        if (kSizes[i].bytes) {
            EXPECT_EQ(e.bytes, kSizes[i].bytes);
        }
    }
}

TEST_F(IconGroup, ImagesAreNumberedInAscendingOrderInTheNeutralLanguage) {
    // The strict comparison also rules out two entries that share one image.
    for (size_t i = 1; i < entries.size(); ++i) EXPECT_LT(entries[i - 1].id, entries[i].id);
    EXPECT_EQ(program.Languages(kGroupIconType, L"DEFAULT_ICON"), std::vector<WORD>{kNeutral});
    for (const GroupEntry& e : entries)
        EXPECT_EQ(program.Languages(kIconType, MAKEINTRESOURCEW(e.id)), std::vector<WORD>{kNeutral}) << "icon " << e.id;
}

// Names come in directory order, and Windows Explorer shows the first icon group as the file's
// icon, so another group ahead of this one would change what users see.
TEST_F(IconGroup, IsTheFirstIconGroup) {
    const std::vector<std::wstring> groups = program.Names(kGroupIconType);
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.front(), L"DEFAULT_ICON");
}

TEST_F(IconImages, LargestIsAnRgbaPngWithOnlyTheThreeChunks) {
    const Bytes png = Image(0);
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(png.size(), 8u);
    ASSERT_EQ(std::memcmp(png.data(), signature, 8), 0);
    std::vector<std::string> chunks;
    size_t at = 8;
    // A chunk takes at least 12 bytes: length, type and CRC of four bytes each around its data.
    // From offset 8, an IHDR with 13 data bytes leads to 8 + 12 + 13 = 33.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = U32Be(png, at);
        ASSERT_LE(at + 12 + length, png.size()) << "chunk runs past the image";
        chunks.emplace_back(reinterpret_cast<const char*>(&png[at + 4]), 4);
        // The CRC covers the type and the data but not the length field, hence the start at at + 4
        // and the length + 4 bytes.
        EXPECT_EQ(U32Be(png, at + 8 + length), Crc32(&png[at + 4], length + 4)) << chunks.back() << " CRC";
        if (chunks.back() == "IHDR") {
            // The seven header fields below occupy exactly these 13 bytes, from at + 8 to at + 20.
            ASSERT_EQ(length, 13u);
            EXPECT_EQ(U32Be(png, at + 8), 256u);   // width
            EXPECT_EQ(U32Be(png, at + 12), 256u);  // height
            EXPECT_EQ(png[at + 16], 8);            // bits per channel
            EXPECT_EQ(png[at + 17], 6);            // RGBA
            EXPECT_EQ(png[at + 18], 0);            // deflate
            EXPECT_EQ(png[at + 19], 0);            // adaptive filtering
            EXPECT_EQ(png[at + 20], 0);            // not interlaced
        }
        at += 12 + length;
    }
    // The loop stops when fewer than 12 bytes remain, so a short tail would go unnoticed without
    // this check.
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    // Comparing the whole list fixes the order too, allows a single IDAT and excludes optional
    // chunks such as text or time stamps.
    EXPECT_EQ(chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

TEST_F(IconImages, SmallerOnesAre32BitDibsWithAMaskExactlyWhereAlphaIsZero) {
    // Entry 0 is the PNG, so the DIB checks start at entry 1.
    for (size_t i = 1; i < entries.size(); ++i) {
        const int s = kSizes[i].pixels;
        SCOPED_TRACE(std::to_string(s) + " px");
        const Bytes dib = Image(static_cast<int>(i));
        // Mask rows hold one bit per pixel and are padded to four bytes. For 48 pixels the stride
        // is (48 + 31) / 32 * 4 = 8, so the image has 40 + 9216 + 384 = 9640 bytes. The exact size
        // check that follows keeps the pixel and mask loops in range.
        const size_t maskStride = (s + 31) / 32 * 4, colourBytes = 4u * s * s, maskBytes = maskStride * s;
        ASSERT_EQ(dib.size(), 40 + colourBytes + maskBytes);
        EXPECT_EQ(U32(dib, 0), 40u);
        EXPECT_EQ(static_cast<int>(U32(dib, 4)), s);
        // An icon DIB states twice its real height, because the colour rows and the mask rows
        // count as one stacked bitmap.
        EXPECT_EQ(static_cast<int>(U32(dib, 8)), 2 * s);
        EXPECT_EQ(U16(dib, 12), 1);   // planes
        EXPECT_EQ(U16(dib, 14), 32);  // bits per pixel
        EXPECT_EQ(U32(dib, 16), static_cast<std::uint32_t>(BI_RGB));
        EXPECT_EQ(U32(dib, 20), colourBytes + maskBytes);
        // The resolution and palette fields that end the 40-byte header.
        for (size_t f = 24; f < 40; f += 4) EXPECT_EQ(U32(dib, f), 0u) << "field at " << f;

        int clear = 0, partial = 0, opaque = 0, wrong = 0;
        for (int row = 0; row < s; ++row)
            for (int x = 0; x < s; ++x) {
                // Pixels are stored as blue, green, red, alpha, so alpha is the fourth byte. Rows
                // of 32-bit pixels need no padding.
                const std::uint8_t alpha = dib[40 + (static_cast<size_t>(row) * s + x) * 4 + 3];
                // The leftmost pixel is the highest bit of its byte: x = 10 is in byte 1 under
                // 0x80 >> 2 = 0x20. Mask and colour rows run in the same direction, so one row
                // number serves both.
                const bool masked = dib[40 + colourBytes + row * maskStride + x / 8] & (0x80 >> (x % 8));
                // Disagreements are counted and checked once after the loop, so a bad mask yields
                // one message with a total instead of one for each pixel.
                wrong += masked != (alpha == 0);
                (alpha == 0 ? clear : alpha == 255 ? opaque : partial)++;
            }
        EXPECT_EQ(wrong, 0) << "mask bits that disagree with alpha";
        // Mask padding bits past the width stay clear.
        for (int row = 0; row < s; ++row)
            for (size_t bit = s; bit < maskStride * 8; ++bit)
                EXPECT_FALSE(dib[40 + colourBytes + row * maskStride + bit / 8] & (0x80 >> (bit % 8)));
        // Transparent corners, a solid emblem and a soft edge and shadow.
        const auto alphaAt = [&](int x, int y) { return dib[40 + (static_cast<size_t>(s - 1 - y) * s + x) * 4 + 3]; };
        // alphaAt takes y from the top, while the rows are stored bottom up. The combined value is
        // zero only if all four corners are fully transparent.
        EXPECT_EQ(alphaAt(0, 0) | alphaAt(s - 1, 0) | alphaAt(0, s - 1) | alphaAt(s - 1, s - 1), 0);
        EXPECT_EQ(alphaAt(s / 2, s / 2), 255);
        EXPECT_GT(clear, 0);
        // Loose lower bounds that grow with the size: at 48 pixels, more than 768 opaque and more
        // than 24 partly transparent pixels.
        EXPECT_GT(opaque, s * s / 3);
        EXPECT_GT(partial, s / 2);
    }
}

// ---- Version record ------------------------------------------------------------------------

struct VersionNode {
    // A block of the version record as ParseNode leaves it. A type of 1 means text and 0 means
    // binary; -1 marks a node that has not been read.
    std::wstring key;
    int type = -1;
    // Kept in the record's own unit, UTF-16 characters for text and bytes for binary, so it need
    // not equal value.size().
    int valueLength = 0;
    Bytes value;
    std::vector<VersionNode> children;
};

// Rounds up to a multiple of four: 38 becomes 40, and 40 stays. Offsets are counted from the start
// of the record, so padding is relative to the record and not to the block.
size_t Align4(size_t n) { return (n + 3) & ~size_t{3}; }

// One block of the record and its children; false when a length runs past its parent.
bool ParseNode(const Bytes& b, size_t at, size_t end, VersionNode& node) {
    if (at + 6 > end) return false;
    const size_t length = U16(b, at);
    // A block shorter than its own six-byte header is refused. This also guarantees that the loop
    // over the children moves forward, since it advances by each child's length.
    if (length < 6 || at + length > end) return false;
    node.valueLength = U16(b, at + 2);
    node.type = U16(b, at + 4);
    size_t p = at + 6;
    for (;; p += 2) {
        // The key has no stored length, so the search for its terminating zero must stop at the
        // end of the block.
        if (p + 2 > at + length) return false;
        const wchar_t c = static_cast<wchar_t>(U16(b, p));
        if (!c) break;
        node.key += c;
    }
    // Skips the terminator and the padding after it. For VS_VERSION_INFO, 15 characters put the
    // terminator at 6 + 30 = 36, and the value starts at Align4(38) = 40.
    p = Align4(p + 2);
    const size_t valueBytes = node.type == 1 ? 2u * node.valueLength : node.valueLength;
    if (p + valueBytes > at + length) return false;
    node.value.assign(b.begin() + p, b.begin() + p + valueBytes);
    // Whatever is left after the value is a run of children, each padded to four bytes. The step
    // reads the length of the child just parsed, which ParseNode has already checked.
    for (p = Align4(p + valueBytes); p < at + length; p = Align4(p + U16(b, p))) {
        // The child is added first and then filled in place. Its reference stays valid because the
        // recursion grows the child's own vector, not this one. On failure the node is left partly
        // filled.
        node.children.emplace_back();
        if (!ParseNode(b, p, at + length, node.children.back())) return false;
    }
    return true;
}

// Turns a text value into a string and keeps its terminating zero, so comparisons must include
// that zero as well.
std::wstring Text(const VersionNode& n) {
    std::wstring s;
    for (size_t i = 0; i + 1 < n.value.size(); i += 2) s += static_cast<wchar_t>(U16(n.value, i));
    return s;
}

class VersionRecord : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(program.module(), nullptr) << "cannot open QM_APP";
        const Bytes record = program.Resource(kVersionType, MAKEINTRESOURCEW(1), kChinesePrc);
        ASSERT_FALSE(record.empty()) << "no version record 1 in language 0x0804";
        ASSERT_TRUE(ParseNode(record, 0, record.size(), root));
        // The outermost block must fill the resource exactly; ParseNode alone would accept bytes
        // after it.
        ASSERT_EQ(U16(record, 0), record.size());
    }
    Program program;
    VersionNode root;
};

TEST_F(VersionRecord, IsNumberOneInChineseOnly) {
    EXPECT_EQ(program.Names(kVersionType), std::vector<std::wstring>{L"#1"});
    EXPECT_EQ(program.Languages(kVersionType, MAKEINTRESOURCEW(1)), std::vector<WORD>{kChinesePrc});
}

TEST_F(VersionRecord, FixedBlock) {
    EXPECT_EQ(root.key, L"VS_VERSION_INFO");
    EXPECT_EQ(root.type, 0);
    // This must be fatal: the last field below starts at 48 and needs all 52 bytes.
    ASSERT_EQ(root.valueLength, 52);
    const Bytes& f = root.value;
    struct Field {
        const char* name;
        size_t at;
        std::uint32_t want;
    };
    // The high word of a version holds the major and minor numbers, so 0x00010000 reads as 1.0 and
    // a low word of 0 completes 1.0.0.0.
    const Field fields[] = {
        {"signature", 0, 0xFEEF04BD}, {"file version high", 8, 0x00010000}, {"file version low", 12, 0},
        {"product version high", 16, 0x00010000}, {"product version low", 20, 0}, {"flags mask", 24, 0},
        {"flags", 28, 0}, {"operating system", 32, VOS__WINDOWS32}, {"file type", 36, VFT_APP},
        {"file subtype", 40, 0}, {"date high", 44, 0}, {"date low", 48, 0}};
    for (const Field& field : fields) EXPECT_EQ(U32(f, field.at), field.want) << field.name;
}

TEST_F(VersionRecord, OneStringTableWithTheSevenStringsInOrder) {
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& strings = root.children[0];
    EXPECT_EQ(strings.key, L"StringFileInfo");
    ASSERT_EQ(strings.children.size(), 1u);
    const VersionNode& table = strings.children[0];
    // The key is the language followed by the code page in hexadecimal: 0804 for Chinese (PRC) and
    // 04B0, which is 1200, for Unicode.
    EXPECT_EQ(table.key, L"080404B0");
    const std::pair<std::wstring, std::wstring> want[] = {
        {L"FileDescription", L"Quillmoor"},
        {L"FileVersion", L"1.0.0.0"},
        {L"ProductName", L"Quillmoor"},
        {L"ProductVersion", L"1.0.0.0"},
        {L"CompanyName", L"Quillmoor Project"},
        {L"LegalCopyright", L"Copyright (C) 2026 Quillmoor Project"},
        {L"Comments", L"A skinned window over a moorland picture."},
    };
    ASSERT_EQ(table.children.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        const VersionNode& s = table.children[i];
        EXPECT_EQ(s.key, want[i].first);
        EXPECT_EQ(s.type, 1) << want[i].first;
        // The value's length counts its terminating zero.
        EXPECT_EQ(Text(s), want[i].second + L'\0');
    }
}

TEST_F(VersionRecord, TranslationMatchesTheStringTable) {
    ASSERT_EQ(root.children.size(), 2u);
    const VersionNode& vars = root.children[1];
    EXPECT_EQ(vars.key, L"VarFileInfo");
    ASSERT_EQ(vars.children.size(), 1u);
    const VersionNode& t = vars.children[0];
    EXPECT_EQ(t.key, L"Translation");
    EXPECT_EQ(t.type, 0);
    // The same pair as the table's key, stored as two little-endian words: 0x0804, then 0x04B0.
    // Readers use it to build the path to the string table, so the two must agree.
    EXPECT_EQ(t.value, (Bytes{0x04, 0x08, 0xB0, 0x04}));
}

// Reads the file through the system's version functions instead of ParseNode, so a
// misunderstanding of the format shared by the parser and its tests would show up here.
TEST_F(VersionRecord, TheSystemReadsTheSameValues) {
    const std::wstring path = probe::PathFromEnv("QM_APP");
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    const auto query = [&](const wchar_t* key) {
        void* p = nullptr;
        UINT n = 0;
        // A missing string becomes a visible marker, so absence can be tested with the same
        // comparison as a value.
        if (!VerQueryValueW(data.data(), key, &p, &n) || !p) return std::wstring(L"<none>");
        return std::wstring(static_cast<const wchar_t*>(p));
    };
    EXPECT_EQ(query(L"\\StringFileInfo\\080404B0\\FileDescription"), L"Quillmoor");
    EXPECT_EQ(query(L"\\StringFileInfo\\080404B0\\ProductVersion"), L"1.0.0.0");
    for (const wchar_t* absent : {L"InternalName", L"OriginalFilename", L"PrivateBuild", L"SpecialBuild"})
        EXPECT_EQ(query((std::wstring(L"\\StringFileInfo\\080404B0\\") + absent).c_str()), L"<none>") << absent;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT n = 0;
    // The path "\" selects the fixed block. The returned pointer leads into data, which must
    // outlive it.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &n));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

// ---- The file as a whole ---------------------------------------------------------------------

TEST(ResourceTypes, NoManifestAndOnlyTheProgramsIconGroup) {
    Program program;
    ASSERT_NE(program.module(), nullptr);
    const std::vector<ULONG_PTR> types = program.Types();
    EXPECT_EQ(std::count(types.begin(), types.end(), reinterpret_cast<ULONG_PTR>(RT_MANIFEST)), 0);
    // A type is listed once however many resources it has, so this shows that icon groups exist,
    // not how many there are; the names below settle that.
    EXPECT_EQ(std::count(types.begin(), types.end(), reinterpret_cast<ULONG_PTR>(RT_GROUP_ICON)), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), reinterpret_cast<ULONG_PTR>(RT_VERSION)), 1);
    const std::vector<std::wstring> groups = program.Names(kGroupIconType);
    // Groups known only by number start with "#" and are left out, so such groups may be present
    // besides the single named one.
    EXPECT_EQ(std::count_if(groups.begin(), groups.end(), [](const std::wstring& n) { return n[0] != L'#'; }), 1)
        << "one named icon group";
}

// ---- The main window -----------------------------------------------------------------------

std::string Hex(const std::vector<std::uint32_t>& pixels) {
    std::string out;
    char buf[16];
    for (std::uint32_t p : pixels) {
        std::snprintf(buf, sizeof buf, "%08lx", static_cast<unsigned long>(p));
        out += buf;
    }
    return out;
}

// The colour pixels (BGRA) of the group's image of that size, top row first.
std::vector<std::uint32_t> ImagePixels(const Program& program, int size) {
    const std::vector<GroupEntry> entries = ParseGroup(program.Resource(kGroupIconType, L"DEFAULT_ICON", kNeutral));
    for (const GroupEntry& e : entries) {
        // The stored width is a single byte and 256 is written as 0, so this search finds the DIB
        // sizes up to 128 and returns an empty list for 256.
        if (e.width != size) continue;
        const Bytes dib = program.Resource(kIconType, MAKEINTRESOURCEW(e.id), kNeutral);
        if (dib.size() < 40 + 4u * size * size) return {};
        std::vector<std::uint32_t> px(static_cast<size_t>(size) * size);
        // The DIB is stored bottom up, so the row is mirrored: at size 16 the top left pixel comes
        // from 40 + 4 * 15 * 16 = 1000.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                px[static_cast<size_t>(y) * size + x] = U32(dib, 40 + 4 * ((size - 1 - y) * size + x));
        return px;
    }
    return {};
}

// An icon's colour pixels as the system holds them, top row first; empty when unreadable.
std::vector<std::uint32_t> IconPixels(HICON icon, int size) {
    std::vector<std::uint32_t> px;
    ICONINFO ii = {};
    // GetIconInfo creates new colour and mask bitmaps that belong to the caller. Both are deleted
    // below, or each call would leak GDI objects.
    if (!icon || !GetIconInfo(icon, &ii)) return px;
    if (ii.hbmColor) {
        BITMAPINFO bi = {};
        bi.bmiHeader.biSize = sizeof bi.bmiHeader;
        bi.bmiHeader.biWidth = size;
        // A negative height asks for the top row first, the order ImagePixels uses.
        bi.bmiHeader.biHeight = -size;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        px.resize(static_cast<size_t>(size) * size);
        HDC dc = GetDC(nullptr);
        // A partial read is discarded, so callers do not compare rows that were not filled.
        if (GetDIBits(dc, ii.hbmColor, 0, size, px.data(), &bi, DIB_RGB_COLORS) != size) px.clear();
        ReleaseDC(nullptr, dc);
        DeleteObject(ii.hbmColor);
    }
    if (ii.hbmMask) DeleteObject(ii.hbmMask);
    return px;
}

TEST_F(IconImages, LoadAtEverySizeTheShellAsksFor) {
    for (const Size& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.pixels) + " px");
        HICON icon = static_cast<HICON>(
            LoadImageW(program.module(), L"DEFAULT_ICON", IMAGE_ICON, size.pixels, size.pixels, LR_DEFAULTCOLOR));
        ASSERT_NE(icon, nullptr);
        const probe::IconSize got = probe::SizeOfIcon(icon);
        EXPECT_EQ(got.width, size.pixels);
        EXPECT_EQ(got.height, size.pixels);
        // The system picks the image of that size and keeps its pixels as they are.
        if (size.pixels < 256) {
            // Compared inside EXPECT_TRUE so that a mismatch does not print thousands of pixel
            // values. The 256 pixel image is left out because it is a PNG, which ImagePixels does
            // not decode.
            EXPECT_TRUE(IconPixels(icon, size.pixels) == ImagePixels(program, size.pixels));
        }
        // The icon was loaded without LR_SHARED, so it belongs to the test and must be destroyed.
        DestroyIcon(icon);
    }
}

// Runs the icon reader inside the process and returns what it wrote, or one line saying what failed.
std::vector<std::string> ReadIconsInside(const probe::Process& app, const std::wstring& log) {
    const std::wstring dll = probe::PathFromEnv("QM_BIN_DIR") + L"\\tests\\win\\resources\\icon_reader.dll";
    // The DLL is loaded here just to measure how far ReportIcons lies from the module's base. The
    // other process may map the DLL elsewhere, but the distance is the same: with a base of
    // 0x10000000 and an offset of 0x1500, the routine starts at 0x10001500.
    HMODULE local = LoadLibraryW(dll.c_str());
    if (!local) return {"no icon_reader.dll"};
    const FARPROC entry = GetProcAddress(local, "ReportIcons");
    const ULONG_PTR offset = reinterpret_cast<ULONG_PTR>(entry) - reinterpret_cast<ULONG_PTR>(local);
    FreeLibrary(local);
    if (!entry) return {"icon_reader.dll exports no ReportIcons"};

    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, app.pid());
    if (!process) return {"cannot open the process"};
    // Runs one routine in the other process and returns its exit code. 0xFFFFFFFF stands for a
    // thread that could not be created or did not finish within ten seconds.
    const auto runRemote = [&](LPTHREAD_START_ROUTINE start, void* arg) -> DWORD {
        HANDLE t = CreateRemoteThread(process, nullptr, 0, start, arg, 0, nullptr);
        if (!t) return 0xFFFFFFFF;
        DWORD code = 0xFFFFFFFF;
        if (WaitForSingleObject(t, 10000) == WAIT_OBJECT_0) GetExitCodeThread(t, &code);
        CloseHandle(t);
        return code;
    };
    // The path is copied with its terminating zero, since LoadLibraryW in the other process reads
    // it from there; a pointer into this process would mean nothing to it.
    const size_t bytes = (dll.size() + 1) * sizeof(wchar_t);
    void* remotePath = VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
    std::vector<std::string> out;
    if (remotePath && WriteProcessMemory(process, remotePath, dll.c_str(), bytes, nullptr)) {
        // LoadLibraryW can serve as a thread routine because it takes one pointer and returns one
        // value. Its address from this process is valid in the other because Windows maps kernel32
        // at the same place in processes of the same bitness.
        const auto loadLibrary = reinterpret_cast<LPTHREAD_START_ROUTINE>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        // The thread's exit code is LoadLibraryW's result, so 0 means that the load failed. An
        // exit code has 32 bits, so this way of getting the base depends on a 32-bit target.
        const DWORD base = runRemote(loadLibrary, remotePath);  // 32-bit: the module's address
        if (base == 0 || base == 0xFFFFFFFF) out.push_back("LoadLibrary failed in the process");
        else if (const DWORD code = runRemote(reinterpret_cast<LPTHREAD_START_ROUTINE>(base + offset), nullptr))
            out.push_back("ReportIcons failed: " + std::to_string(code));
        else out = probe::ReadLog(log);
    }
    if (remotePath) VirtualFreeEx(process, remotePath, 0, MEM_RELEASE);
    CloseHandle(process);
    return out;
}

// Splits at each single space and keeps empty fields: "a  b" gives three, and an empty line gives
// one empty field. The loop runs up to and including line.size() so that a trailing space yields a
// last empty field.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= line.size();) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

TEST(WindowIcons, MainWindowWearsThe32And16PixelImages) {
    const std::wstring log = probe::TempFile(L"ico");
    // The reader opens the log for appending, so an existing file would put other lines ahead of
    // its three.
    DeleteFileW(log.c_str());
    probe::Process app;
    // The log's name goes into the program's environment, where ReportIcons looks it up once it
    // runs inside that process.
    ASSERT_TRUE(app.Start(probe::PathFromEnv("QM_APP"), L"", {{L"QM_TEST_LOG", log}}));
    HWND w = app.WaitForWindow(L"QuillmoorRunTimeWindow");
    ASSERT_NE(w, nullptr);

    // Under Wine, WM_GETICON sent from another process fails (WM_NCHITTEST gets through), so the
    // window's icons are read from inside the program.
    const std::vector<std::string> lines = ReadIconsInside(app, log);
    DeleteFileW(log.c_str());
    // On failure ReadIconsInside returns a single line with the reason, which is printed here. The
    // check also protects the indexing of lines below.
    ASSERT_EQ(lines.size(), 3u) << (lines.empty() ? "" : lines[0]);
    char self[16];
    // The same eight-digit form the reader writes, so the handles can be compared as text.
    std::snprintf(self, sizeof self, "%08lx", static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(w)));
    EXPECT_EQ(Fields(lines[0]), (std::vector<std::string>{"hwnd", self})) << "not the main window";

    Program program;
    const struct {
        const char* which;
        int size;
    } icons[] = {{"big", 32}, {"small", 16}};
    std::vector<std::string> handles;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(icons[i].which);
        const std::vector<std::string> f = Fields(lines[i + 1]);
        ASSERT_EQ(f.size(), 4u);
        EXPECT_EQ(f[0], icons[i].which);
        // The reader prints a null icon handle as eight zeros.
        EXPECT_NE(f[1], "00000000") << "no icon";
        handles.push_back(f[1]);
        const std::string size = std::to_string(icons[i].size);
        EXPECT_EQ(f[2], size + "x" + size);
        // The program icon's very pixels, not some other icon of that size.
        EXPECT_TRUE(f[3] == Hex(ImagePixels(program, icons[i].size))) << "pixels differ";
    }
    // Equal handles would mean that one icon serves for both sizes.
    EXPECT_NE(handles[0], handles[1]);
    // Posted rather than sent, so the test does not wait inside the window's close handling; the
    // program then ends through its own message loop.
    PostMessageW(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(app.Wait(), 0u);
}

}  // namespace
