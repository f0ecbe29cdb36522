#include "settings_compiler.h"

bool CompileSettings(const std::string& format, const std::vector<std::string>& lines, const std::string& baseDir,
                     std::vector<std::uint8_t>* block, std::string* error) {
    (void)lines;
    (void)baseDir;
    (void)block;
    *error = "unknown settings format: " + format;
    return false;
}
