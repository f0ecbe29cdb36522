// Draws the main window's background picture and writes it as a baseline JFIF 1.01 file:
// a desktop window with a grid of numbered push buttons, overlaid with red lettering.
//
//   make_background OUTPUT.jpg
//   make_background --check FILE.jpg     (exit 1 unless FILE is exactly what this draws)
//
// The drawing is fixed, so the file is the same on every run; resources/background.jpg is its output.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// These fix both the canvas array and the JPEG header, while DrawWindow uses its own literal
// geometry (12 + 395 = 407 across, 10 + 297 = 307 down), so a change of size here needs a matching
// change there.
constexpr int kWidth = 419, kHeight = 317;
constexpr int kQuality = 90;

// The three bytes must stay in this order with nothing added: Row hands a run of these to libjpeg
// as packed samples, 3 bytes a pixel, 419 * 3 = 1257 bytes a row.
struct Rgb {
    unsigned char r, g, b;
};

// Row-major pixel store without blending: later drawing overwrites earlier drawing, so callers
// paint from back to front. Pixels start as black, because the vector value-initialises them.
class Canvas {
public:
    Canvas() : pixels_(std::size_t(kWidth) * kHeight) {}

    void Fill(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
    // Clipping happens here, pixel by pixel, so shapes may hang over an edge or lie wholly outside
    // without writing past the vector.
    void Put(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) pixels_[std::size_t(y) * kWidth + x] = c;
    }
    // A raised 3-D edge: light top-left, dark bottom-right, two pixels deep.
    void Bevel(int x, int y, int w, int h, Rgb light, Rgb shade, Rgb dark) {
        // The dark lines come after the light ones and take the two corners they share, top right
        // and bottom left. The shade lines lie one pixel further in, and the interior is left
        // alone, so a face colour has to be filled separately.
        Fill(x, y, w, 1, light);
        Fill(x, y, 1, h, light);
        Fill(x, y + h - 1, w, 1, dark);
        Fill(x + w - 1, y, 1, h, dark);
        Fill(x + 1, y + h - 2, w - 2, 1, shade);
        Fill(x + w - 2, y + 1, 1, h - 2, shade);
    }
    // The pointer covers one row and stays valid as long as the canvas does, since the vector is
    // never resized. y is not checked here, unlike in Put.
    const unsigned char* Row(int y) const { return &pixels_[std::size_t(y) * kWidth].r; }

private:
    std::vector<Rgb> pixels_;
};

// A 5 x 7 pixel font: one string of seven rows per glyph, '#' set.
struct Glyph {
    char c;
    const char* rows[7];
};
const Glyph kFont[] = {
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'_', {".....", ".....", ".....", ".....", ".....", ".....", "#####"}},
};

// A linear search, with null for a character that has no glyph. Only the digits, some capitals and
// the underscore are in the table, so new wording may need new glyphs.
const Glyph* Find(char c) {
    for (const Glyph& g : kFont)
        if (g.c == c) return &g;
    return nullptr;
}

// Each glyph cell is 6 x 8 font pixels (one column and one row of spacing), scale x scale screen pixels each.
int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

void Text(Canvas& c, int x, int y, const std::string& text, int scale, Rgb colour) {
    for (char ch : text) {
        // A character without a glyph, such as the space in PUSH BUTTONS, draws nothing but still
        // advances x by a full cell, which is how words are kept apart.
        if (const Glyph* g = Find(ch))
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (g->rows[row][col] == '#') c.Fill(x + col * scale, y + row * scale, scale, scale, colour);
        x += 6 * scale;
    }
}

void CentredText(Canvas& c, int centreX, int y, const std::string& text, int scale, Rgb colour) {
    // For QUILLMOOR at scale 6 the width is 9 * 36 - 6 = 318, so around centre 209 the text starts
    // at 209 - 159 = 50.
    Text(c, centreX - TextWidth(text, scale) / 2, y, text, scale, colour);
}

constexpr Rgb kDesktop{0, 128, 128}, kFace{212, 208, 200}, kLight{255, 255, 255}, kShade{128, 128, 128},
    kDark{64, 64, 64}, kBlack{0, 0, 0}, kWhite{255, 255, 255}, kRed{224, 24, 24}, kDarkRed{120, 0, 0};

// Paints from the back forward: desktop, window face, edges, caption, then buttons. Each step
// covers part of the one before, so the order matters.
void DrawWindow(Canvas& c) {
    c.Fill(0, 0, kWidth, kHeight, kDesktop);
    const int x = 12, y = 10, w = 395, h = 297;
    c.Fill(x, y, w, h, kFace);
    c.Bevel(x, y, w, h, kFace, kShade, kDark);
    // The second bevel sits one pixel inside the first. Its dark line falls on the first one's
    // shade line, and both are kShade, so the frame shows dark, shade and face from the outside
    // in.
    c.Bevel(x + 1, y + 1, w - 2, h - 2, kLight, kFace, kShade);
    // Caption: a blue gradient from left to right with the title and the three caption buttons.
    const int capX = x + 4, capY = y + 4, capW = w - 8, capH = 20;
    for (int i = 0; i < capW; ++i) {
        // t runs from 0 at the left column to exactly 255 at the right one, where i is capW - 1 =
        // 386. The colour therefore goes from (10, 36, 106) to (166, 202, 240), and both weights
        // sum to 255, so no channel overflows a byte.
        const int t = i * 255 / (capW - 1);
        c.Fill(capX + i, capY, 1, capH, Rgb{static_cast<unsigned char>(10 * (255 - t) / 255 + 166 * t / 255),
                                            static_cast<unsigned char>(36 * (255 - t) / 255 + 202 * t / 255),
                                            static_cast<unsigned char>(106 * (255 - t) / 255 + 240 * t / 255)});
    }
    Text(c, capX + 6, capY + 3, "PUSH BUTTONS", 2, kWhite);
    const char* glyphs[] = {"_", "O", "X"};
    for (int i = 0; i < 3; ++i) {
        // Buttons are 16 wide on an 18 pixel pitch, set back from the right end of the caption: 16
        // + 387 - 54 - 2 gives 347, then 365 and 383.
        const int bx = capX + capW - 3 * 18 - 2 + i * 18, by = capY + 2;
        c.Fill(bx, by, 16, 16, kFace);
        c.Bevel(bx, by, 16, 16, kLight, kShade, kDark);
        Text(c, bx + 6, by + 4, glyphs[i], 1, kBlack);
    }
    // A grid of numbered push buttons in the client area.
    const int cols = 6, rows = 5, bw = 56, bh = 44, gap = 7;
    // The columns take 6 * 56 + 5 * 7 = 371 of the 395 pixels, leaving 12 on each side, so gridX
    // is 24. The rows start at 46 and end at 294, inside the window's bottom edge at 307.
    const int gridX = x + (w - (cols * bw + (cols - 1) * gap)) / 2, gridY = capY + capH + 12;
    for (int r = 0; r < rows; ++r)
        for (int k = 0; k < cols; ++k) {
            const int bx = gridX + k * (bw + gap), by = gridY + r * (bh + gap);
            c.Bevel(bx, by, bw, bh, kLight, kShade, kDark);
            // Digits at scale 2 are 14 pixels high, so taking 7 from the button's middle centres
            // them. Numbers run along the rows, from 1 to 30.
            CentredText(c, bx + bw / 2, by + bh / 2 - 7, std::to_string(r * cols + k + 1), 2, kBlack);
        }
}

void DrawLettering(Canvas& c) {
    // Red lettering across the buttons, with a dark shadow so it reads over any of them.
    const int centre = kWidth / 2;
    // The shadow is drawn first and offset right and down, so the red copy covers all but its rim.
    // Drawn the other way round, the shadow would hide the red.
    CentredText(c, centre + 2, 102, "QUILLMOOR", 6, kDarkRed);
    CentredText(c, centre, 100, "QUILLMOOR", 6, kRed);
    CentredText(c, centre + 1, 177, "PRESS ANY BUTTON", 3, kDarkRed);
    CentredText(c, centre, 176, "PRESS ANY BUTTON", 3, kRed);
}

// Compresses in memory, so the same bytes can be either written or compared. Library errors do not
// return here: the standard libjpeg handler prints a message and exits the process.
std::vector<unsigned char> EncodeJpeg(const Canvas& canvas) {
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // With a null buffer and zero size the library allocates the output itself and enlarges it as
    // needed; this function then owns it and releases it with free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults are what the file must be: YCbCr 4:2:0, two quantisation and four standard
    // Huffman tables, one interleaved sequential scan, no restart interval, a JFIF marker.
    jpeg_set_defaults(&cinfo);
    // TRUE limits quantisation values to 255, as baseline JPEG requires. This and the field
    // settings below must follow jpeg_set_defaults, which would overwrite them.
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    cinfo.write_JFIF_header = TRUE;
    cinfo.JFIF_major_version = 1;
    cinfo.JFIF_minor_version = 1;
    cinfo.density_unit = 1;
    cinfo.X_density = 1;
    cinfo.Y_density = 1;
    cinfo.write_Adobe_marker = FALSE;
    cinfo.optimize_coding = FALSE;
    cinfo.restart_interval = 0;
    cinfo.restart_in_rows = 0;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The cast only satisfies libjpeg's non-const parameter; the library reads the row.
        // next_scanline advances with each row written, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(canvas.Row(static_cast<int>(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copied only after jpeg_finish_compress, which flushes the last data and sets the final
    // buffer and size.
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

std::vector<unsigned char> ReadFile(const char* path) {
    std::vector<unsigned char> bytes;
    FILE* in = std::fopen(path, "rb");
    // An unopened file gives an empty vector, which can't equal an encoded picture, so --check
    // reports it as a mismatch.
    if (!in) return bytes;
    unsigned char chunk[65536];
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, in)) > 0;) bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(in);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: make_background OUTPUT.jpg | make_background --check FILE.jpg\n");
        return 2;
    }
    // The path is the last argument in both modes.
    const char* path = argv[argc - 1];
    Canvas canvas;
    DrawWindow(canvas);
    DrawLettering(canvas);
    const std::vector<unsigned char> jpeg = EncodeJpeg(canvas);
    if (check) {
        if (ReadFile(path) == jpeg) return 0;
        std::fprintf(stderr, "%s is not what make_background draws; run make_background %s\n", path, path);
        return 1;
    }
    FILE* out = std::fopen(path, "wb");
    bool written = out && std::fwrite(jpeg.data(), 1, jpeg.size(), out) == jpeg.size();
    // Buffered data may fail to reach the disk until the close, so its result counts too. fclose
    // stands first in the condition so that it runs even after a failed write.
    if (out) written = std::fclose(out) == 0 && written;
    if (!written) {
        std::fprintf(stderr, "%s: cannot write\n", path);
        return 1;
    }
    return 0;
}
