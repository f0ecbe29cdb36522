// Form compiler: turns a readable form source into the forms block and the code base table,
// as a C++ source file for the program's constant data.
//
//   formc SOURCE OUTPUT [--base DIR] [--raw]
// DIR is where settings files are found (default: the current folder); --raw writes the bare block.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "forms_block.h"
#include "settings_compiler.h"

namespace {

// Being noreturn, it lets callers use it in a branch without returning a value. It exits with 1;
// wrong usage exits with 2 from main.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    std::cerr << where << ": error: " << what << "\n";
    std::exit(1);
}

std::string ToGbk(const std::string& utf8, const std::string& where) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) Fail(where, "no UTF-8 to GBK conversion here");
    // A character takes at least one byte in UTF-8 and at most two in GBK, so twice the input is
    // always enough. For one three-byte Chinese character the buffer is 10 bytes, iconv writes 2
    // and leaves outLeft at 8, and the resize below cuts the string to 2.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size(), outLeft = out.size();
    char* o = &out[0];
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) Fail(where, "text has no GBK form: " + utf8);
    out.resize(out.size() - outLeft);
    return out;
}

// Splits a line into words; "quoted text" is one word (quotes kept out), # starts a comment.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // Skipping the carriage return lets sources with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') { ++i; continue; }
        // Only a # at the start of a word opens a comment; in a#b or inside quotes it is ordinary
        // text.
        if (c == '#') break;
        if (c == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) Fail(where, "unclosed quote");
            // There is no escape for a quote inside quotes. An empty pair yields an empty word,
            // which still counts towards the word counts that Compile checks.
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        size_t end = i;
        while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
        words.push_back(line.substr(i, end - i));
        i = end;
    }
    return words;
}

// Base 0 accepts decimal, 0x hexadecimal and leading-zero octal: 0x10 is 16 and 010 is 8. The
// empty word needs its own test, because strtoll then leaves end on the terminator as if all had
// been read. errno is cleared first since strtoll sets it on overflow but never resets it.
long long Number(const std::string& word, const std::string& where) {
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(word.c_str(), &end, 0);
    if (word.empty() || *end || errno) Fail(where, "not a number: " + word);
    return v;
}

std::uint32_t Kind(const std::string& word, const std::string& where) {
    // Splits at the first dot, so "1.2.3" fails in Number on "2.3".
    const size_t dot = word.find('.');
    if (dot == std::string::npos) Fail(where, "a kind is LIBRARY.KIND: " + word);
    return forms::MakeKind(static_cast<std::uint32_t>(Number(word.substr(0, dot), where)),
                           static_cast<std::uint32_t>(Number(word.substr(dot + 1), where)));
}

std::uint32_t FlagWords(const std::vector<std::string>& words, bool control, const std::string& where) {
    std::uint32_t flags = 0;
    // Starts at 1 because word 0 is the key itself. "none" adds no bit, and "tabstop" is refused
    // for a window.
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "visible") flags |= forms::kVisible;
        else if (words[i] == "disabled") flags |= forms::kDisabled;
        else if (control && words[i] == "tabstop") flags |= forms::kTabStop;
        else if (words[i] != "none") Fail(where, "unknown flag: " + words[i]);
    }
    return flags;
}

struct Compiler {
    std::string baseDir;
    std::vector<forms::WindowForm> forms;
    std::vector<std::string> handlers;  // code base order
    std::map<std::string, std::int32_t> handlerIndex;

    // Returns the handler's position in the code base table, adding it on first mention. Names A,
    // B, A give 0, 1, 0. The events store these positions and WriteSource emits the table in the
    // same order, so the list may only grow at its end. "none" takes no place in the table.
    std::int32_t Handler(const std::string& name) {
        if (name == "none") return forms::kNoHandler;
        auto it = handlerIndex.find(name);
        if (it != handlerIndex.end()) return it->second;
        const auto index = static_cast<std::int32_t>(handlers.size());
        handlers.push_back(name);
        handlerIndex[name] = index;
        return index;
    }

    void Compile(std::istream& in, const std::string& file) {
        std::string line;
        int lineNo = 0;
        // Tells whether property lines apply to the current control or, when null, to the window
        // itself. It points into the last form's vector, which may move when it grows, so it is
        // set again after every added control and cleared by a new window.
        forms::ControlForm* control = nullptr;
        std::vector<std::string> settingsLines;
        std::string settingsFormat, settingsWhere;
        bool inSettings = false;
        while (std::getline(in, line)) {
            const std::string where = file + ":" + std::to_string(++lineNo);
            // Settings lines are split too, so blank and comment-only lines are dropped there and
            // an unclosed quote stops the compiler.
            auto w = Words(line, where);
            if (w.empty()) continue;
            if (inSettings) {
                if (w[0] == "end") {
                    inSettings = false;
                    std::string error;
                    // control cannot be null here, because a settings block opens only inside a
                    // control. An error is reported at the line that opened the block.
                    if (!CompileSettings(settingsFormat, settingsLines, baseDir, &control->settings, &error))
                        Fail(settingsWhere, error);
                } else {
                    // The untouched line is kept, not its words, so CompileSettings gets the
                    // original quotes and spacing.
                    settingsLines.push_back(line);
                }
                continue;
            }
            const std::string& key = w[0];
            if (key == "window") {
                if (w.size() != 2) Fail(where, "window ID");
                forms.emplace_back();
                forms.back().id = static_cast<std::uint32_t>(Number(w[1], where));
                forms.back().kind = forms::kWindowKind;
                control = nullptr;
                continue;
            }
            if (forms.empty()) Fail(where, "a form starts with: window ID");
            auto& form = forms.back();
            if (key == "control") {
                if (w.size() != 2) Fail(where, "control ID");
                form.controls.emplace_back();
                control = &form.controls.back();
                control->id = static_cast<std::uint32_t>(Number(w[1], where));
                continue;
            }
            if (key == "kind" && w.size() == 2) {
                (control ? control->kind : form.kind) = Kind(w[1], where);
            } else if (key == "name" && w.size() == 2) {
                (control ? control->name : form.name) = ToGbk(w[1], where);
            } else if (key == "place" && w.size() == 5) {
                forms::Place p{static_cast<std::int32_t>(Number(w[1], where)),
                               static_cast<std::int32_t>(Number(w[2], where)),
                               static_cast<std::int32_t>(Number(w[3], where)),
                               static_cast<std::int32_t>(Number(w[4], where))};
                (control ? control->place : form.place) = p;
            } else if (key == "flags") {
                (control ? control->flags : form.flags) = FlagWords(w, control != nullptr, where);
            } else if (key == "pointer" && w.size() == 2) {
                (control ? control->pointer : form.pointer) = static_cast<std::uint32_t>(Number(w[1], where));
            } else if (key == "event" && w.size() == 3) {
                // Braced initialisers are evaluated left to right, so the number is checked before
                // the handler is registered. Repeating an event line adds another binding, whereas
                // repeating a name, place or flags line replaces the earlier value.
                forms::EventBinding b{static_cast<std::int32_t>(Number(w[1], where)), Handler(w[2])};
                (control ? control->events : form.events).push_back(b);
            } else if (key == "settings" && w.size() == 2 && control) {
                inSettings = true;
                settingsFormat = w[1];
                settingsWhere = where;
                settingsLines.clear();
            } else {
                // Known keys with the wrong number of words end up here too, as does a settings
                // line outside a control.
                Fail(where, "cannot read: " + line);
            }
        }
        // Reaching the end of the file inside a block would otherwise lose its collected lines
        // silently.
        if (inSettings) Fail(settingsWhere, "settings without end");
    }
};

void WriteSource(const Compiler& c, const std::vector<std::uint8_t>& block, std::ostream& out) {
    out << "// Made by formc from the form source; edit that, not this.\n"
           "#include <cstdint>\n\n#include \"runtime/runtime.h\"\n\n";
    // The handlers are only declared here; the program that links this output must define each one
    // as a global function without parameters.
    for (const auto& h : c.handlers) out << "void " << h << "();\n";
    // A const object at namespace scope is local to its file by default; extern on the definition
    // lets other files link to it.
    out << "\nextern const Routine kFormsCodeBase[] = {";
    for (const auto& h : c.handlers) out << "&" << h << ", ";
    // An array without a stated size needs at least one element. The placeholder isn't counted, so
    // the emitted count stays 0.
    if (c.handlers.empty()) out << "nullptr";
    out << "};\nextern const std::uint32_t kFormsCodeBaseCount = " << c.handlers.size() << ";\n\n";
    out << "extern const std::uint8_t kFormsBlock[] = {";
    for (size_t i = 0; i < block.size(); ++i) {
        if (i % 24 == 0) out << "\n";
        // Without the cast a byte would be printed as a character instead of a number.
        out << static_cast<unsigned>(block[i]) << ",";
    }
    out << "\n};\nextern const std::uint32_t kFormsBlockSize = " << block.size() << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::string baseDir = ".";
    bool raw = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--base" && i + 1 < argc) baseDir = argv[++i];
        else if (a == "--raw") raw = true;
        else paths.push_back(a);
    }
    if (paths.size() != 2) {
        std::cerr << "usage: formc SOURCE OUTPUT [--base DIR] [--raw]\n";
        return 2;
    }
    std::ifstream in(paths[0]);
    if (!in) Fail(paths[0], "cannot open");
    Compiler c;
    c.baseDir = baseDir;
    c.Compile(in, paths[0]);
    const auto block = forms::Write(c.forms);
    // Opening the output truncates it, so this waits until the source has compiled; an error in
    // the source leaves an earlier output untouched. Binary mode keeps the raw block's bytes from
    // being changed as line ends.
    std::ofstream out(paths[1], std::ios::binary);
    if (raw) {
        out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size()));
    } else {
        std::ostringstream text;
        WriteSource(c, block, text);
        out << text.str();
    }
    // A failed open also shows up here, since writing to an unopened stream leaves it in a failed
    // state.
    if (!out) Fail(paths[1], "cannot write");
    return 0;
}
