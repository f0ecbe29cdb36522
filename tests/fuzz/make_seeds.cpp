// Writes the seed corpora: valid blocks as the writers make them, and damaged ones.
//   make_seeds FORMS_DIR PICTURE_DIR [FORM.cpp]
// FORM.cpp is the form compiler's output for the program's main window: its block and the picture
// box's settings in it become seeds too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "forms_block.h"
#include "picture_settings.h"

namespace {

using Block = std::vector<std::uint8_t>;

void Save(const std::string& dir, const char* name, const Block& b) {
    const std::string path = dir + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // The checks run in order, and fclose counts too because buffered data may fail to reach the
    // disk only there. An empty block passes, as fwrite then returns 0, and gives an empty file.
    if (!f || std::fwrite(b.data(), 1, b.size(), f) != b.size() || std::fclose(f) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

void PutU32(Block* b, std::size_t at, std::uint32_t v) {
    // Lowest byte first, whatever the host's byte order: 0x01020304 is stored as 04 03 02 01. The
    // four bytes must already exist, since the block is not grown.
    for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The main window as the program's form has it, with a short stand-in for the picture's settings.
std::vector<forms::WindowForm> MainWindow() {
    forms::WindowForm w{};
    w.id = 0x52010001;
    w.kind = forms::kWindowKind;
    w.place = {50, 50, 385, 479};
    w.flags = forms::kVisible;
    w.events = {{0, 0}};
    forms::ControlForm picture{};
    picture.id = 0x16010039;
    picture.kind = forms::MakeKind(2, 4);
    // The literal is split before the 1 because a hex escape takes every hex digit that follows,
    // so \xF2 and 1 would otherwise merge into one escape.
    picture.name = "\xC6\xA4\xB7\xF4\xCD\xBC\xC6\xAC\xBF\xF2" "1";  // 皮肤图片框1
    picture.place = {-8, 184, 400, 296};
    picture.settings = {1, 0, 0, 0, 0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9};
    forms::ControlForm frame{};
    frame.id = 0x16010002;
    frame.kind = forms::MakeKind(2, 1);
    frame.name = "\xC6\xA4\xB7\xF4\xB4\xB0\xBF\xDA" "1";  // 皮肤窗口1
    frame.place = {0, 0, 60, 60};
    frame.events = {{3, forms::kNoHandler}, {1, 0}};
    w.controls = {picture, frame};
    return {w};
}

// The forms block in the form compiler's output: the numbers between "kFormsBlock[] = {" and "}".
Block BlockFromCompiledForm(const char* path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // A file that could not be opened leaves the text empty and so ends here as well.
    const auto start = all.find("kFormsBlock[] = {");
    if (start == std::string::npos) {
        std::fprintf(stderr, "%s: no forms block\n", path);
        std::exit(1);
    }
    Block b;
    // 17 is the length of the search text, so the numbers begin right after the brace. With start
    // at 100 and the closing brace at 130, 13 characters are taken from 117 on.
    std::istringstream numbers(all.substr(start + 17, all.find('}', start) - start - 17));
    unsigned v;
    char comma;
    // Reads decimal numbers, each followed by one separator character. After the last number the
    // separator read fails, which ends the loop.
    while (numbers >> v) {
        b.push_back(static_cast<std::uint8_t>(v));
        numbers >> comma;
    }
    return b;
}

void PictureSeeds(const std::string& dir) {
    picture::PictureSettings s;
    s.picture = {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F', 0, 0xFF, 0xD9};
    const Block good = picture::WritePictureSettings(s);
    Save(dir, "small-picture", good);
    Save(dir, "empty", {});
    auto other = s;
    other.drawMode = picture::kDrawStretched;
    other.frameCount = 3;
    other.currentFrame = 2;
    other.animate = true;
    other.visible = false;
    other.opacity = 0;
    other.pointers = {1, 2, 3};
    other.disabled = true;
    other.cornerSize = 8;
    Save(dir, "every-setting-changed", picture::WritePictureSettings(other));

    // Each damaged block starts from the good one again, so that it carries a single kind of
    // damage.
    Save(dir, "cut", Block(good.begin(), good.begin() + good.size() / 2));
    Block b = good;
    b.push_back(0);
    Save(dir, "trailing-byte", b);
    b = good;
    b[20] = 2;  // the animate flag
    Save(dir, "flag-not-0-or-1", b);
    auto bad = s;
    bad.drawMode = 3;
    Save(dir, "unknown-draw-mode", picture::WritePictureSettings(bad));
    bad = s;
    // One above the highest opacity the settings fuzzer accepts from the reader, 255.
    bad.opacity = 256;
    Save(dir, "opacity-too-high", picture::WritePictureSettings(bad));
    bad = s;
    bad.skin = {105, 0, 0, 0};
    Save(dir, "unknown-skin", picture::WritePictureSettings(bad));
    b = good;
    // The picture is only 13 bytes long, so a length byte of 255 points past the end of the block.
    b[21] = 0xFF;  // the picture's length
    Save(dir, "picture-longer-than-block", b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: make_seeds FORMS_DIR PICTURE_DIR [FORM.cpp]\n");
        return 2;
    }
    // Both directories must exist already, since Save only opens files in them.
    const std::string dir = argv[1];
    PictureSeeds(argv[2]);
    if (argc == 4) {
        const Block compiled = BlockFromCompiledForm(argv[3]);
        Save(dir, "formc-main-window", compiled);
        std::vector<forms::WindowForm> forms;
        // The compiled block must read under the same limits the fuzzer uses, or its picture
        // settings could not be taken out. The block itself has been saved by then.
        if (!forms::Read(compiled.data(), compiled.size(), {{1, 4}, 1}, &forms)) {
            std::fprintf(stderr, "%s: the forms block does not read\n", argv[3]);
            return 1;
        }
        // The settings go to the picture directory as a seed for the other fuzzer. With several
        // such controls the last one wins, as they share one file name.
        for (const auto& c : forms[0].controls)
            if (c.kind == forms::MakeKind(2, 4)) Save(argv[2], "formc-main-window-picture", c.settings);
    }
    const auto main = MainWindow();
    const Block good = forms::Write(main);
    Save(dir, "main", good);
    Save(dir, "empty", forms::Write({}));

    auto two = main;
    two.push_back(main[0]);
    // Two windows with the same identifier would be rejected, so the copy gets its own.
    two[1].id = 0x52010002;
    two[1].flags = forms::kVisible | forms::kDisabled;
    two[1].controls.resize(1);
    two[1].controls[0].flags = forms::kVisible | forms::kTabStop;
    Save(dir, "two-windows", forms::Write(two));

    // Damaged: each fails one check of the reader.
    Save(dir, "cut-in-header", Block(good.begin(), good.begin() + 10));
    Save(dir, "cut-in-control", Block(good.begin(), good.begin() + good.size() / 2));
    Block b = good;
    // The stored size is one more than the real size, while the rest of the block stays intact.
    PutU32(&b, 8, static_cast<std::uint32_t>(good.size() + 1));
    Save(dir, "wrong-size", b);
    b = good;
    b[0] ^= 1;
    Save(dir, "wrong-magic", b);
    b = good;
    PutU32(&b, 4, 2);
    Save(dir, "wrong-version", b);
    b = good;
    PutU32(&b, 12, 0x40000000);
    // Far more windows than the block has bytes, to exercise the reader's check of the count
    // before it relies on it.
    Save(dir, "huge-count", b);
    b = good;
    b.push_back(0);
    // The stored size is raised to match, so the size check passes and the extra byte itself has
    // to be noticed.
    PutU32(&b, 8, static_cast<std::uint32_t>(b.size()));
    Save(dir, "trailing-byte", b);

    auto bad = main;
    bad[0].controls[1].id = bad[0].controls[0].id;
    Save(dir, "same-control-id", forms::Write(bad));
    bad = main;
    bad[0].controls[0].kind = forms::MakeKind(2, 5);
    Save(dir, "unknown-kind", forms::Write(bad));
    bad = main;
    // The limits allow one handler, so 0 is the only valid index and 1 is the first beyond it.
    bad[0].events = {{0, 1}};
    Save(dir, "handler-out-of-range", forms::Write(bad));
    bad = main;
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after the a.
    bad[0].controls[1].name = std::string("a\0b", 3);
    Save(dir, "nul-in-name", forms::Write(bad));
    bad = main;
    // Both entries bind event 2, and an event may be bound only once per object.
    bad[0].controls[0].events = {{2, 0}, {2, 0}};
    Save(dir, "same-event-twice", forms::Write(bad));
    bad = main;
    bad[0].flags = forms::kTabStop;
    Save(dir, "window-tabstop", forms::Write(bad));
    return 0;
}
