// Turns a control's settings lines in a form source into the settings block its kind reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// format names the kind's settings format; lines are the source lines between "settings" and "end".
bool CompileSettings(const std::string& format, const std::vector<std::string>& lines, const std::string& baseDir,
                     std::vector<std::uint8_t>* block, std::string* error);
