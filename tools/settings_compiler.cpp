/*
 * Turns text settings into the binary block for one control. CompileSettings picks a compiler by
 * format name; the picture-box one splits each line into words, stores the values in a
 * PictureSettings that starts from its defaults, serialises it, and reads the result back to prove
 * it is acceptable. The first problem stops the work with false and a message in error, so callers
 * should use the block only after true.
 */
#include "settings_compiler.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "picture_settings.h"

namespace {

// Everything from the first # is dropped, so "opacity 50 # half" gives two words, and a blank or
// comment line gives none. There is no quoting: a file name can contain neither spaces nor #.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    return {std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
}

bool Number(const std::string& word, std::int32_t* v) {
    char* end = nullptr;
    errno = 0;
    // Base 0 accepts decimal, 0x hex and leading-zero octal, so 010 is 8. The range is signed:
    // 0xFFFFFFFF is refused, and that bit pattern has to be written as -1.
    const long long n = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end || errno || n < INT32_MIN || n > INT32_MAX) return false;
    *v = static_cast<std::int32_t>(n);
    return true;
}

bool OnOff(const std::string& word, bool* v) {
    if (word != "on" && word != "off") return false;
    *v = word == "on";
    return true;
}

bool ReadFile(const std::string& path, std::vector<std::uint8_t>* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// "picture-box": one setting per line, "KEY VALUE"; settings not given keep a new picture box's value.
//   draw-mode N | frame-count N | current-frame N | opacity N | corner-size N | skin N
//   animate on|off | visible on|off | disabled on|off
//   picture none | picture FILE (relative to the base directory) | pointers none
bool CompilePictureBox(const std::vector<std::string>& lines, const std::string& baseDir,
                       std::vector<std::uint8_t>* block, std::string* error) {
    // Its initial values stand for every key not given, so an empty list of lines still yields a
    // complete block.
    picture::PictureSettings s;
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        const auto w = Words(line);
        if (w.empty()) continue;
        if (w.size() != 2) {
            *error = "picture-box: a setting is KEY VALUE: " + line;
            return false;
        }
        const std::string& key = w[0];
        const std::string& value = w[1];
        // A repeated key is an error even with the same value, rather than the last one winning.
        if (!seen.insert(key).second) {
            *error = "picture-box: " + key + " given twice";
            return false;
        }
        std::int32_t skin = 0;
        bool ok = true;
        if (key == "draw-mode") ok = Number(value, &s.drawMode);
        else if (key == "frame-count") ok = Number(value, &s.frameCount);
        else if (key == "current-frame") ok = Number(value, &s.currentFrame);
        else if (key == "opacity") ok = Number(value, &s.opacity);
        else if (key == "corner-size") ok = Number(value, &s.cornerSize);
        else if (key == "animate") ok = OnOff(value, &s.animate);
        else if (key == "visible") ok = OnOff(value, &s.visible);
        else if (key == "disabled") ok = OnOff(value, &s.disabled);
        else if (key == "pointers") ok = value == "none";
        else if (key == "skin") {
            ok = Number(value, &skin);
            // Stored lowest byte first whatever the host's byte order: 258 becomes 2, 1, 0, 0. The
            // unsigned cast makes the shifts well defined for negative values.
            for (int i = 0; i < 4; ++i) s.skin[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(skin) >> (8 * i));
        } else if (key == "picture") {
            s.picture.clear();
            if (value != "none" && !ReadFile(baseDir + "/" + value, &s.picture)) {
                *error = "picture-box: cannot read " + baseDir + "/" + value;
                return false;
            }
        } else {
            *error = "picture-box: unknown setting: " + key;
            return false;
        }
        if (!ok) {
            *error = "picture-box: bad value for " + key + ": " + value;
            return false;
        }
    }
    *block = picture::WritePictureSettings(s);
    // What the kit would refuse is an error here, not a window that fails to load.
    picture::PictureSettings check;
    // Number checks only the 32-bit range; limits on single settings are left to this reader. By
    // now block has been replaced, even if the check fails.
    if (!picture::ReadPictureSettings(block->data(), block->size(), &check)) {
        *error = "picture-box: a setting is out of range";
        return false;
    }
    return true;
}

}  // namespace

bool CompileSettings(const std::string& format, const std::vector<std::string>& lines, const std::string& baseDir,
                     std::vector<std::uint8_t>* block, std::string* error) {
    // A new format is added as another branch here, matching its name exactly.
    if (format == "picture-box") return CompilePictureBox(lines, baseDir, block, error);
    *error = "unknown settings format: " + format;
    return false;
}
