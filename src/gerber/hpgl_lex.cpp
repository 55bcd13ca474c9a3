// HP-GL syntax: command mnemonics, parameter lists, quoted texts, escape sequences (PCL and PJL),
// metafile sections, and the dispatch of a command to its handler.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "gerber/gbr_file.h"
#include "gerber/internal/hpgl_state.h"

namespace hpgl {

namespace {

constexpr int kEsc = 27;
constexpr int kEtx = 3;

bool isLetter(int c) { return c >= 0 && c < 256 && std::isalpha(c); }
bool isControl(int c) { return c >= 0 && c < 32; }

// Characters up to the next ";" (or the end of the file).
void skipToSemicolon(Reader* r)
{
    for (int c = get(r); c != kGbrEof && c != ';'; c = get(r)) {
    }
}

// A number text: digits, signs first, decimal points; control characters inside are dropped.
void readNumber(Reader* r, int first, Params* out)
{
    char text[kMaxNumberText + 1];
    int n = 0;
    bool digit = false;
    for (int c = first; c != kGbrEof; c = get(r)) {
        if (isControl(c) && c != kEsc && c != first)
            continue;
        const bool sign = (c == '+' || c == '-') && n == 0;
        if (!(sign || c == '.' || std::isdigit(c))) {
            unget(r, c);
            break;
        }
        digit = digit || std::isdigit(c);
        if (n < kMaxNumberText)
            text[n++] = static_cast<char>(c);
    }
    text[n] = '\0';
    if (!digit)
        return;
    double v = 0;
    if (std::sscanf(text, "%lf", &v) != 1 || std::isnan(v))
        v = 0;
    Param p;
    p.value = v < kParamMin ? kParamMin : (v > kParamMax ? kParamMax : v);
    out->push_back(p);
}

// A quoted text: up to 159 characters; the 160th is dropped and reading goes on as parameters.
void readQuoted(Reader* r, Params* out)
{
    Param p;
    p.value = 1.0;
    p.isText = true;
    for (;;) {
        int c = get(r);
        if (c == kGbrEof) {
            r->truncated = 1;
            break;
        }
        if (c == '"')
            break;
        if (static_cast<int>(p.text.size()) == kMaxQuoted)
            break; // the 160th character is lost
        p.text.push_back(static_cast<char>(c));
    }
    out->push_back(std::move(p));
}

} // namespace

int get(Reader* r)
{
    if (r->pushedBack != -2) {
        int c = r->pushedBack;
        r->pushedBack = -2;
        return c;
    }
    return GbrFile_Get(r->stream);
}

void unget(Reader* r, int c) { r->pushedBack = c; }

void readParams(Reader* r, Params* out)
{
    out->clear();
    for (;;) {
        int c = get(r);
        if (c == kGbrEof)
            return;
        if (isLetter(c) || c == kEsc) {
            unget(r, c);
            return;
        }
        if (c == '"')
            readQuoted(r, out);
        else if (c == '+' || c == '-' || c == '.' || std::isdigit(c))
            readNumber(r, c, out);
    }
}

// PCL data after ESC % n A: skipped up to ESC % number B.
static void skipPcl(Reader* r)
{
    for (int c = get(r); c != kGbrEof; c = get(r)) {
        if (c != kEsc)
            continue;
        if ((c = get(r)) != '%') {
            unget(r, c);
            continue;
        }
        while ((c = get(r)) != kGbrEof && (std::isdigit(c) || c == '-' || c == '+')) {
        }
        if (c == 'B' || c == 'b') {
            r->pclEntered = 1;
            return;
        }
        unget(r, c);
    }
    r->truncated = 1;
}

void escape(Reader* r)
{
    int c = get(r);
    c = c == kGbrEof ? c : std::toupper(c);
    if (c == kEsc) {
        unget(r, c);
    } else if (c == '%') {
        Params p;
        int d = get(r);
        if (d == '+' || d == '-' || d == '.' || (d >= 0 && std::isdigit(d)))
            readNumber(r, d, &p);
        else
            unget(r, d);
        const double n = p.empty() ? 0 : p[0].value;
        d = get(r);
        if (d == 'A' || d == 'a') {
            skipPcl(r);
        } else if (d == 'B' || d == 'b') {
            r->pclEntered = 1;
        } else {
            unget(r, d);
            if (n == -12345) {
                // universal exit: the PJL lines that follow start with "@"
                while ((d = get(r)) == '@')
                    while ((d = get(r)) != kGbrEof && d != '\n') {
                    }
                unget(r, d);
            }
        }
    } else if (c == '.') {
        get(r);
        Params p;
        readParams(r, &p);
    }
}

// One command mnemonic into r->command (empty for none).
void readCommand(Reader* r)
{
    r->command[0] = '\0';
    int c = get(r);
    if (c == kGbrEof || c == ';' || c == ' ' || c == '\t' || c == '\r' || c == '\n')
        return;
    if (isLetter(c)) {
        r->command[0] = static_cast<char>(c);
        int d = get(r);
        while (isControl(d) && d != kEsc)
            d = get(r);
        if (isLetter(d)) {
            r->command[1] = static_cast<char>(d);
            r->command[2] = '\0';
        } else {
            r->command[1] = '\0';
            r->foreign = 1; // the character read is dropped
        }
        return;
    }
    if (c == kEtx || c == kEsc) {
        r->command[0] = static_cast<char>(c);
        r->command[1] = '\0';
        return;
    }
    if (c >= 0 && std::isdigit(c)) {
        skipToSemicolon(r);
        return;
    }
    if (!std::isspace(c))
        r->foreign = 1;
}

// A metafile section after BE: "GMF" ... "ENDMF" is skipped.
static void skipMetafile(Reader* r)
{
    int c = get(r);
    if (std::toupper(c) != 'G') {
        unget(r, c);
        return;
    }
    if (std::toupper(c = get(r)) != 'M' || std::toupper(c = get(r)) != 'F') {
        unget(r, c);
        return;
    }
    static const char kEnd[] = "ENDMF";
    int matched = 0;
    while ((c = get(r)) != kGbrEof) {
        matched = std::toupper(c) == kEnd[matched] ? matched + 1 : (std::toupper(c) == 'E' ? 1 : 0);
        if (matched == 5)
            return;
    }
    r->truncated = 1;
}

void dispatchCommand(Reader* r)
{
    if (!r->command[0])
        return;
    ++r->commands;
    if (r->command[0] == kEsc) {
        escape(r);
        return;
    }
    if (runCommand(r))
        return;
    if (std::toupper(r->command[0]) == 'B' && std::toupper(r->command[1]) == 'E')
        skipMetafile(r);
    Params p;
    readParams(r, &p);
}
} // namespace hpgl
