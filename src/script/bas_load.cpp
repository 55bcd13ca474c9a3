// Loading a script: include expansion into the text, then the label and block pre-scans.
//
// Expansion reads the script line by line (LF or CR LF ends a line) and writes each line as one
// blank and the line. A line whose first word is "!include" (any case) names a file between its
// first pair of double quotes; the file is sought as written, in the script's folder and in the
// macro folder ("Script_Path" of section "Preferences"). A found file is expanded in place between
// begin_include and end_include marker lines. A file that is already being expanded (compared by
// its canonical path) is not expanded again: its include line stays in the text and the label
// pre-scan reports it as an include cycle, before any statement runs. An include line whose file is
// not found also stays, and raises error 45 when it is run.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/str_text.h"
#include "platform/os/os_path.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"

namespace {

// Deeper nesting than this can only come from a cycle through many names for one file; it is
// refused as a cycle too.
constexpr size_t kMaxIncludeDepth = 64;

struct IncludeFrame {
    std::string path;
    std::string canonical;
    std::string content;
    size_t offset = 0;
};

// The system's own calls: each script a run loads asks for its file and its canonical path, and
// a headless run of a one-line macro spent a tenth of its start-up steps in the first use of the
// library's path objects.
bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The path with every link, "." and ".." resolved when the file is there (as the library resolves
// a path that exists); otherwise its folders' part resolved as far as they exist.
std::string canonicalOf(const std::string& path)
{
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        std::string canonical(resolved);
        std::free(resolved);
        return canonical;
    }
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
    return error ? path : canonical.string();
}

bool readScript(const std::string& path, IncludeFrame* frame)
{
    if (!isRegularFile(path) || !Os_ReadFile(path.c_str(), frame->content))
        return false;
    frame->path = path;
    frame->canonical = canonicalOf(path);
    frame->offset = 0;
    return true;
}

std::string nextLine(IncludeFrame* frame)
{
    size_t end = frame->content.find('\n', frame->offset);
    size_t stop = end == std::string::npos ? frame->content.size() : end;
    std::string line = frame->content.substr(frame->offset, stop - frame->offset);
    frame->offset = end == std::string::npos ? frame->content.size() : end + 1;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// The file named by an include line, or false when the line is no include line.
bool includeName(const std::string& line, std::string* name)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || Str_CompareNNoCase(line.c_str() + i, "!include", 8) != 0)
        return false;
    name->clear();
    size_t open = line.find('"', i);
    size_t close = open == std::string::npos ? open : line.find('"', open + 1);
    if (close != std::string::npos)
        *name = line.substr(open + 1, close - open - 1);
    return true;
}

bool onStack(const std::vector<IncludeFrame>& stack, const std::string& canonical)
{
    return std::any_of(stack.begin(), stack.end(), [&](const IncludeFrame& f) { return f.canonical == canonical; });
}

void rewind(BasInterp* s)
{
    s->pos = 0;
    s->tok = BasToken {};
    s->prevClass = kTokNone;
    s->prevCode = 0;
}

// Expands the include line into `stack` when its file is found; false leaves the line in the text.
bool enterInclude(BasInterp* s, const std::string& name, std::vector<IncludeFrame>* stack, std::string* out)
{
    std::string found;
    if (s->run->options.sandbox || !Bas_FindScriptFile(s, name.c_str(), &found))
        return false;
    if (onStack(*stack, canonicalOf(found)) || stack->size() >= kMaxIncludeDepth) {
        s->cycleLines.push_back(static_cast<int32_t>(out->size()));
        return false;
    }
    IncludeFrame frame;
    if (!readScript(found, &frame))
        return false;
    stack->push_back(std::move(frame));
    *out += "begin_include \"" + found + "\"\n";
    return true;
}

int32_t lineStartOf(const BasInterp* s, int32_t pos)
{
    while (pos > 0 && s->text[static_cast<size_t>(pos - 1)] != '\n' && s->text[static_cast<size_t>(pos - 1)] != '\r')
        --pos;
    return pos;
}

void addLabel(BasInterp* s, const char* text, int32_t pos)
{
    BasLabel label {};
    Str_CopyN(label.name, text, sizeof label.name);
    for (const BasLabel& other : s->labels) {
        if (std::strcmp(other.name, label.name) == 0)
            Bas_RaiseError(s, 6);
    }
    if (s->labels.size() >= static_cast<size_t>(kBasMaxLabels))
        Bas_RaiseError(s, 5);
    label.pos = pos;
    s->labels.push_back(label);
}

bool isCycleLine(const BasInterp* s, int32_t start)
{
    return std::find(s->cycleLines.begin(), s->cycleLines.end(), start) != s->cycleLines.end();
}

// The first token of a line: a label (a number, or a name and ':'), an include line refused as a
// cycle, or an ordinary token that stays current.
void scanLineStart(BasInterp* s)
{
    int32_t start = lineStartOf(s, s->tokStart);
    if (s->tok.cls == kTokNumber) {
        addLabel(s, s->tok.text, start);
        return;
    }
    if (Bas_IsKeyword(s, kKwInclude) && isCycleLine(s, start))
        Bas_RaiseError(s, kBasErrIncludeCycle);
    if (s->tok.cls != kTokName)
        return;
    char name[kBasTokenSize];
    Str_CopyN(name, s->tok.text, sizeof name);
    Bas_NextToken(s);
    if (Bas_IsDelim(s, ':'))
        addLabel(s, name, start);
    else
        Bas_PutBack(s);
}

} // namespace

bool Bas_FindScriptFile(const BasInterp* s, const char* name, std::string* found)
{
    if (!name || !name[0])
        return false;
    if (isRegularFile(name)) {
        *found = name;
        return true;
    }
    char fileName[kPathMax];
    char path[kPathMax];
    Path_GetFileName(name, fileName, sizeof fileName);
    if (!s->folder.empty()) {
        Path_Join(s->folder.c_str(), fileName, path, sizeof path);
        if (isRegularFile(path)) {
            *found = path;
            return true;
        }
    }
    char macroFolder[kPathMax];
    Bas_ReadSetting("Preferences", "Script_Path", "", macroFolder, sizeof macroFolder);
    if (macroFolder[0]) {
        Path_Join(macroFolder, fileName, path, sizeof path);
        if (isRegularFile(path)) {
            *found = path;
            return true;
        }
    }
    return false;
}

bool Bas_LoadText(BasInterp* s, const char* path)
{
    s->path = path;
    char folder[kPathMax];
    Path_GetDirectory(path, folder, sizeof folder);
    s->folder = folder;
    std::vector<IncludeFrame> stack(1);
    if (!readScript(path, &stack.back()))
        return false;
    std::string out = "begin_include \"" + s->path + "\"\n";
    while (!stack.empty()) {
        IncludeFrame& frame = stack.back();
        if (frame.offset >= frame.content.size()) {
            stack.pop_back();
            if (!stack.empty())
                out += "end_include\n";
            continue;
        }
        std::string line = nextLine(&frame);
        std::string name;
        if (includeName(line, &name) && enterInclude(s, name, &stack, &out))
            continue;
        out += " " + line + "\n";
    }
    out += "end\nend_include"; // the final line feed becomes the end of the text
    s->text = std::move(out);
    rewind(s);
    return true;
}

void Bas_ScanLabels(BasInterp* s)
{
    s->labels.clear();
    rewind(s);
    s->prescan = 1;
    for (;;) {
        Bas_NextToken(s);
        if (Bas_IsEnd(s))
            break;
        if (Bas_IsEol(s))
            continue;
        scanLineStart(s);
        if (!Bas_IsLineEnd(s)) {
            do {
                Bas_NextToken(s);
                if (s->tok.cls == kTokNone)
                    Bas_RaiseError(s, 0);
            } while (!Bas_IsLineEnd(s));
        }
        if (Bas_IsEnd(s))
            break;
    }
    s->prescan = 0;
    rewind(s);
}

int32_t Bas_FindLabel(const BasInterp* s, const char* name)
{
    for (const BasLabel& label : s->labels) {
        if (Str_CompareNoCase(label.name, name) == 0)
            return label.pos;
    }
    return -1;
}
