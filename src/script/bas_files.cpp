// File statements: OPEN, CLOSE, RESET, PRINT #, WRITE #, INPUT #, LINE INPUT #, and KILL, MKDIR,
// RMDIR, CHDIR and NAME on paths. File numbers run from 1 to 255; a slot is free, open for input,
// or open for output (OUTPUT or APPEND).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/os/os_path.h"
#include "script/bas_run.h"
#include "script/internal/bas_state.h"

namespace {

// Carries out the script's file and path statements on C file handles kept in s->files. OPEN fills
// a slot and records its direction in kind, where 0 means free; the reading and writing statements
// get their handle through Bas_FileForReading or Bas_FileForWriting, which check that direction;
// CLOSE and RESET empty slots through closeSlot. Input fields are cut by readField, which serves
// both files and typed answers through FieldSource. A statement that looks one token too far puts
// it back.
constexpr int kSlotInput = 1;
constexpr int kSlotOutput = 2;

void expectComma(BasInterp* s)
{
    Bas_NextToken(s);
    if (!Bas_IsDelim(s, ','))
        Bas_RaiseError(s, 25);
}

void refuseInSandbox(BasInterp* s)
{
    // Called first by OPEN and the path statements, so in a sandbox they stop before their
    // operands are evaluated. The error is the one openError gives for a denied access.
    if (s->run->options.sandbox)
        Bas_RaiseError(s, 58);
}

// The script error for a file that could not be opened, by the system's reason.
int openError(int error)
{
    switch (error) {
    case ENOENT:
        return 45;
    case EIO:
        return 60;
    case EACCES:
    case EPERM:
        return 58;
    case ENOTDIR:
        return 62;
    case ENOSPC:
        return 59;
    case EROFS:
        return 61;
    case ENOTEMPTY:
        return 63;
    // Also taken when errno is still 0, that is, when fopen failed without giving a reason.
    default:
        return 64;
    }
}

void execOpen(BasInterp* s)
{
    refuseInSandbox(s);
    BasValue path {};
    Bas_EvalString(s, &path);
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwFor))
        Bas_RaiseError(s, 28);
    Bas_NextToken(s);
    // "a" keeps the old content and writes at the end, "w" empties an existing file, and "r" needs
    // the file to exist.
    const char* mode = Bas_IsKeyword(s, kKwAppend) ? "a" : Bas_IsKeyword(s, kKwInput) ? "r"
                                                         : Bas_IsKeyword(s, kKwOutput) ? "w" : nullptr;
    if (!mode)
        Bas_RaiseError(s, 44);
    Bas_NextToken(s);
    if (!Bas_IsKeyword(s, kKwAs))
        Bas_RaiseError(s, 27);
    int n = Bas_EvalFileNumber(s, false);
    // Checked before fopen, so that OUTPUT on a slot in use does not empty the named file first.
    if (s->files[n].kind != 0)
        Bas_RaiseError(s, 55);
    // Clears a value left by an earlier call, which openError could otherwise take for the reason.
    errno = 0;
    FILE* file = std::fopen(path.s, mode);
    if (!file)
        Bas_RaiseError(s, openError(errno));
    s->files[n].file = file;
    s->files[n].kind = mode[0] == 'r' ? kSlotInput : kSlotOutput;
}

void closeSlot(BasInterp* s, int n)
{
    // A free slot has no handle and passes through, which lets Bas_CloseAllFiles call this for
    // slots never opened.
    if (s->files[n].file)
        std::fclose(s->files[n].file);
    s->files[n] = BasFileSlot {};
}

void execClose(BasInterp* s)
{
    Bas_NextToken(s);
    // CLOSE with nothing after it closes every slot. The token is only looked at and goes back, to
    // start the first number or end the statement.
    bool all = Bas_IsLineEnd(s) || Bas_IsDelim(s, ':') || s->tok.cls == kTokComment;
    Bas_PutBack(s);
    if (all) {
        Bas_CloseAllFiles(s);
        return;
    }
    for (;;) {
        int n = Bas_EvalFileNumber(s, false);
        if (s->files[n].kind == 0)
            Bas_RaiseError(s, 33);
        // Each slot is closed as it is read: if the second number in CLOSE #1, #2 is not open,
        // slot 1 is already closed when the error is raised.
        closeSlot(s, n);
        Bas_NextToken(s);
        if (!Bas_IsDelim(s, ',')) {
            Bas_PutBack(s);
            return;
        }
    }
}

// KILL, MKDIR, RMDIR, CHDIR and NAME: a failure of the operation is not reported.
void execPathStatement(BasInterp* s, int code)
{
    refuseInSandbox(s);
    BasValue path {};
    Bas_EvalString(s, &path);
    std::error_code error;
    switch (code) {
    case kKwKill:
        std::remove(path.s);
        break;
    case kKwMkdir:
        Path_MakeDirectory(path.s);
        break;
    case kKwRmdir:
        Path_RemoveDir(path.s);
        break;
    case kKwChdir:
        // The overload with an error code does not throw when the change fails. Relative paths in
        // later statements start from the new directory.
        std::filesystem::current_path(path.s, error);
        break;
    // NAME takes a second path: NAME "a" AS "b" renames a to b.
    default: {
        Bas_NextToken(s);
        if (!Bas_IsKeyword(s, kKwAs))
            Bas_RaiseError(s, 27);
        BasValue target {};
        Bas_EvalString(s, &target);
        std::rename(path.s, target.s);
        break;
    }
    }
}

// A character source for input fields: a file, or an answer text.
class FieldSource {
public:
    // The text is not copied, so it must outlive this object. When a file is given, the text is
    // ignored.
    FieldSource(FILE* file, const char* text) : file_(file), text_(text ? text : "") {}
    int peek()
    {
        // The cast keeps a byte such as 0xFF distinct from EOF, which is negative.
        if (!file_)
            return text_[at_] ? static_cast<unsigned char>(text_[at_]) : EOF;
        int c = std::fgetc(file_);
        if (c != EOF)
            std::ungetc(c, file_);
        return c;
    }
    void take()
    {
        if (!file_) {
            // Stops at the terminator, so taking past the end of an answer does nothing.
            if (text_[at_])
                ++at_;
            return;
        }
        std::fgetc(file_);
    }
    bool isFile() const { return file_ != nullptr; }

private:
    FILE* file_;
    const char* text_;
    size_t at_ = 0;
};

bool isBlankOrLineEnd(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// EOF counts as a line end here but not in isBlankOrLineEnd; otherwise skipBlanksAndLineEnds would
// never stop at the end of input.
bool isLineEnd(int c) { return c == '\r' || c == '\n' || c == EOF; }

void skipBlanksAndLineEnds(FieldSource* src)
{
    while (isBlankOrLineEnd(src->peek()))
        src->take();
}

// One field into text (at most 511 characters; the rest of a longer field is read and dropped).
std::string readField(BasInterp* s, FieldSource* src, bool isString)
{
    // Only a file can run out with error 21; an answer with too few fields yields empty ones.
    if (src->isFile() && src->peek() == EOF)
        Bas_RaiseError(s, 21);
    skipBlanksAndLineEnds(src);
    std::string field;
    bool quoted = isString && src->peek() == '"';
    if (quoted)
        src->take();
    for (int c = src->peek(); !isLineEnd(c); c = src->peek()) {
        // A quoted field ends at its quote, an unquoted string at a comma, a number also at a
        // blank. From "Smith, J", 42 a string variable gets Smith, J and a numeric one then gets
        // 42.
        if (quoted ? c == '"' : (c == ',' || (!isString && (c == ' ' || c == '\t'))))
            break;
        if (field.size() < static_cast<size_t>(kBasStringMax))
            field += static_cast<char>(c);
        src->take();
    }
    if (quoted && src->peek() == '"')
        src->take();
    // The separator may follow blanks or line ends; it is taken here so that the next field starts
    // after it.
    skipBlanksAndLineEnds(src);
    if (src->peek() == ',')
        src->take();
    size_t first = field.find_first_not_of(" \t\r\n\v\f");
    size_t last = field.find_last_not_of(" \t\r\n\v\f");
    // A field of blanks alone has no first character to cut from and becomes empty. Blanks inside
    // the quotes are trimmed too.
    return first == std::string::npos ? std::string() : field.substr(first, last - first + 1);
}

int slotNumberAndComma(BasInterp* s)
{
    int n = Bas_EvalFileNumber(s, false);
    expectComma(s);
    return n;
}

} // namespace

FILE* Bas_FileForReading(BasInterp* s, int n)
{
    if (s->files[n].kind == 0)
        Bas_RaiseError(s, 33);
    if (s->files[n].kind != kSlotInput)
        Bas_RaiseError(s, 57);
    if (!s->files[n].file)
        Bas_RaiseError(s, 19);
    // The slot keeps ownership: callers use the handle but leave closing to closeSlot.
    return s->files[n].file;
}

FILE* Bas_FileForWriting(BasInterp* s, int n)
{
    if (s->files[n].kind == 0)
        Bas_RaiseError(s, 33);
    if (s->files[n].kind != kSlotOutput)
        Bas_RaiseError(s, 56);
    if (!s->files[n].file)
        Bas_RaiseError(s, 19);
    return s->files[n].file;
}

void Bas_CloseAllFiles(BasInterp* s)
{
    // Starts at 1 because OPEN refuses file number 0.
    for (int n = 1; n < kBasFileSlots; ++n)
        closeSlot(s, n);
}

void Bas_ExecFileStatement(BasInterp* s, int code)
{
    switch (code) {
    case kKwOpen:
        execOpen(s);
        break;
    case kKwClose:
        execClose(s);
        break;
    case kKwReset:
        Bas_CloseAllFiles(s);
        break;
    default:
        execPathStatement(s, code);
        break;
    }
}

void Bas_ExecPrintFile(BasInterp* s, int n)
{
    FILE* file = Bas_FileForWriting(s, n);
    char text[kBasValueSize];
    int endsWithSeparator = Bas_BuildPrintText(s, text);
    std::fputs(text, file);
    // A print list that ends in a separator leaves the line open, so the next PRINT # continues
    // it.
    if (!endsWithSeparator)
        std::fputc('\n', file);
}

void Bas_ExecWrite(BasInterp* s)
{
    FILE* file = Bas_FileForWriting(s, slotNumberAndComma(s));
    for (bool first = true;; first = false) {
        BasValue v {};
        Bas_EvalExpr(s, &v);
        // The comma is written after the value has been evaluated, so a failing expression leaves
        // no trailing comma.
        if (!first)
            std::fputc(',', file);
        // WRITE #1, 5, 0.5, "a" gives 5,0.500000,"a"; the quotes let INPUT # read back a string
        // that holds a comma.
        if (v.type == kBasLong)
            std::fprintf(file, "%ld", static_cast<long>(v.l));
        else if (v.type == kBasDouble)
            std::fprintf(file, "%lf", v.d);
        else
            std::fprintf(file, "\"%s\"", v.s);
        Bas_NextToken(s);
        if (!Bas_IsDelim(s, ',')) {
            Bas_PutBack(s);
            break;
        }
    }
    std::fputc('\n', file);
}

void Bas_ReadInputFields(BasInterp* s, FILE* file, const char* answer)
{
    FieldSource src(file, answer);
    for (;;) {
        BasVarRef ref {};
        // The variable is parsed before its field because its type decides how readField cuts the
        // input.
        Bas_ParseVarRef(s, &ref);
        std::string field = readField(s, &src, ref.type == kBasString);
        BasValue v {};
        Bas_SetString(&v, field.c_str());
        // The field is passed on as a string even for a numeric variable, so the conversion is
        // left to Bas_WriteVar.
        Bas_WriteVar(s, &ref, &v);
        Bas_NextToken(s);
        if (!Bas_IsDelim(s, ',')) {
            Bas_PutBack(s);
            return;
        }
    }
}

void Bas_ExecInputFile(BasInterp* s, bool line)
{
    FILE* file = Bas_FileForReading(s, slotNumberAndComma(s));
    if (!line) {
        Bas_ReadInputFields(s, file, nullptr);
        return;
    }
    BasVarRef ref {};
    Bas_ParseVarRef(s, &ref);
    // Tested before reading, so a wrong variable type does not use up a line.
    if (ref.type != kBasString)
        Bas_RaiseError(s, 15);
    char text[kBasValueSize];
    // Takes the line with its commas and quotes. Of a line longer than the buffer, the rest stays
    // in the file for the next read.
    if (!std::fgets(text, sizeof text, file))
        Bas_RaiseError(s, 21);
    size_t length = std::strlen(text);
    // Removes a CR LF pair as well as a single line feed.
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == '\r'))
        text[--length] = '\0';
    BasValue v {};
    Bas_SetString(&v, text);
    Bas_WriteVar(s, &ref, &v);
}
