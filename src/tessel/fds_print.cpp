// The printer: a form as Vorlax text that the reader (backslash escapes, ampersand names on or off
// as asked) reads back to an equal tree, and what both printers refuse to write because no text
// would read back to it.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "tessel/dml_message.h"
#include "tessel/fds_text.h"

namespace {

bool isWordChar(char c) { return Fds_IsLetter(c) || (c >= '0' && c <= '9') || c == '_'; }
// The characters that end a keyword or an identifier in the reader.
bool endsAName(char c) { return strchr(" \t\n\v\f\r\"()", c) != nullptr; }

// Carried through the recursion of printForm and printValue, which append to the one string. On a
// refusal that string holds a partial text, which Fds_PrintForm drops.
struct Printer {
    std::string& out;
    bool ampNames;
};

void printString(std::string& out, const char* text) {
    for (const char* c = text; *c; ++c) {
        unsigned char u = static_cast<unsigned char>(*c);
        // The two strings run in parallel: the position of a character in from picks its letter in
        // to.
        static const char from[] = "\b\f\n\r\t\v", to[] = "bfnrtv";
        const char* at = strchr(from, *c);
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (at) {
            out += '\\';
            out += to[at - from];
        } else if (u < 0x20 || u == 0x7F) {
            // Other control characters become a backslash, a 0 and three octal digits: byte 1
            // gives \0001 and 0x7F gives \0177. That is five characters and a terminator, which
            // the buffer holds. Bytes from 0x80 up are written as they are.
            char escape[8];
            snprintf(escape, sizeof escape, "\\0%03o", u);
            out += escape;
        } else {
            out += *c;
        }
    }
}

void printReal(std::string& out, double value) {
    char text[40];
    // Seventeen significant digits are enough to get the same double back. 0.1 is written
    // 0.10000000000000001, and 3 comes out as "3" and then gets its ".0".
    snprintf(text, sizeof text, "%.17g", value);
    out += text;
    // Without a point or exponent the text would read back as an integer.
    if (!strpbrk(text, ".eE")) out += ".0";
}

int printValue(Printer& p, FdsValue owner, int32_t position, FdsValue v, int depth);

// Writes one form and calls printValue for its entities, which comes back here for nested forms.
// The top form has depth 1. Fds_WritableKeyword checks the depth before anything is written, which
// also bounds the recursion.
int printForm(Printer& p, FdsValue form, int depth) {
    const char* keyword = Fds_WritableKeyword(form, depth);
    if (!keyword) return 1;
    p.out += '(';
    // A keyword of a leading digit reads back as written; one of ampersands before a digit would
    // lose one of them to a reader with ampersand names on.
    if (p.ampNames && keyword[0] == '&' && Fds_KeywordNeedsAmp(keyword)) p.out += '&';
    p.out += keyword;
    int32_t count = FDSformGetCount(form);
    for (int32_t i = 0; i < count; ++i) {
        FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        // A nested form starts a new line, indented two spaces for each level around it; other
        // values follow on the same line after a space.
        if (FdsKindOf(v) == FDS_FORM) {
            p.out += '\n';
            p.out.append(static_cast<size_t>(depth) * 2, ' ');
        } else {
            p.out += ' ';
        }
        if (printValue(p, form, i, v, depth + 1)) return 1;
    }
    p.out += ')';
    return 0;
}

int printValue(Printer& p, FdsValue owner, int32_t position, FdsValue v, int depth) {
    // The refusal comes first because the cases below rely on it: a real is finite here, and the
    // default case sees integers alone.
    if (Fds_RefusedValue(owner, position, v, p.ampNames)) return 1;
    switch (FdsKindOf(v)) {
    case FDS_FORM: return printForm(p, v, depth);
    case FDS_POINT: {
        // A point is written like a form with the keyword PT, which is why Fds_KeywordFault
        // refuses that keyword for a real form.
        int32_t x, y;
        FDSpointGetValue(v, &x, &y);
        p.out += "(PT " + std::to_string(x) + ' ' + std::to_string(y) + ')';
        return 0;
    }
    case FDS_REAL: printReal(p.out, FDSrealGetValue(v)); return 0;
    case FDS_STRING:
        p.out += '"';
        // The body is written by printString, or by the shortest style if that comes out too long.
        if (Fds_WriteStringBody(p.out, owner, position, FDSstringGetPtrValue(v), false, printString)) return 1;
        p.out += '"';
        return 0;
    case FDS_IDENT: {
        const char* text = FDSstringGetPtrValue(v);
        // A name that does not start with a letter reads back only behind an ampersand.
        if (p.ampNames && !Fds_IsLetter(text[0])) p.out += '&';
        p.out += text;
        return 0;
    }
    default: p.out += std::to_string(FDSintGetValue(v)); return 0;  // the integers: every other kind is refused
    }
}

// The keyword a message names a form by, cut short when it is long; empty for none.
std::string formName(FdsValue form) {
    const char* keyword = FdsKindOf(form) == FDS_FORM ? FDSformGetKeywordPtr(form) : nullptr;
    std::string name = keyword ? keyword : "";
    if (name.size() > 40) name = name.substr(0, 40) + "...";
    return name;
}

} // namespace

// Returns the reason the keyword can't be written, or an empty string if it can. The limit itself
// is already too long, and PT is refused in either case of its letters. An empty keyword passes
// here, as Fds_FormKeywordFault judges it by what follows.
std::string Fds_KeywordFault(const char* keyword) {
    const size_t length = strlen(keyword);
    if (length >= static_cast<size_t>(FDS_KEYWORD_LIMIT))
        return "a keyword of " + std::to_string(length) + " characters, where the reader keeps " +
               std::to_string(FDS_KEYWORD_LIMIT - 1);
    for (const char* c = keyword; *c; ++c)
        if (endsAName(*c)) return "a keyword holding white space, a double quote or a parenthesis";
    if (strcasecmp(keyword, "PT") == 0) return "the keyword PT, which reads as a point";
    return {};
}

// Only the first entity matters. An empty keyword before the identifier FOO would print as "( FOO"
// and read back as a form with keyword FOO. A form or a string in first place can't be mistaken
// this way, nor can a form with no entities.
std::string Fds_FormKeywordFault(FdsValue form, const char* keyword) {
    std::string why = Fds_KeywordFault(keyword);
    if (!why.empty() || keyword[0] || FDSformGetCount(form) == 0) return why;
    const uint32_t kind = FdsKindOf(FDSformGetEntity(form, 0));
    if (kind != FDS_FORM && kind != FDS_STRING) return "an empty keyword before a value the reader would take for it";
    return {};
}

std::string Fds_IdentFault(const char* text, bool ampNames) {
    // The ampersand counts towards the length: with ampersand names on, "9A" is written "&9A",
    // three characters. Here a length equal to the limit still passes, unlike for keywords and
    // strings.
    const size_t written = strlen(text) + (ampNames && !Fds_IsLetter(text[0]) ? 1 : 0);
    if (written > static_cast<size_t>(FDS_IDENT_LIMIT))
        return "an identifier written in " + std::to_string(written) + " characters, where the reader takes " +
               std::to_string(FDS_IDENT_LIMIT);
    if (ampNames) {
        // Behind its ampersand or not, what follows must be a plain word's characters.
        for (const char* c = text; *c; ++c)
            if (!isWordChar(*c)) return "an identifier other than letters, digits and '_' with ampersand names on";
        return {};
    }
    // This test must precede the next one: strchr also finds the terminator, so an empty text
    // would be reported as beginning like a number.
    if (!text[0]) return "an empty identifier with ampersand names off";
    if (strchr("+-.0123456789", text[0])) return "an identifier that begins as a number does, with ampersand names off";
    for (const char* c = text; *c; ++c)
        if (endsAName(*c)) return "an identifier holding white space, a double quote or a parenthesis";
    return {};
}

// The length is that of the written body, escapes included, not of the value's text. A body one
// short of the limit is the longest accepted.
std::string Fds_StringBodyFault(size_t written) {
    if (written < static_cast<size_t>(FDS_STRING_LIMIT)) return {};
    return "a string written in " + std::to_string(written) + " characters between its quotes, where the reader keeps " +
           std::to_string(FDS_STRING_LIMIT - 1);
}

// Neighbouring escaped bytes share one pair of percent signs, as decimal codes with spaces
// between. A text of a, a double quote, a newline and b gives a%34 10%b. The callback must select
// '%' itself, or a plain one would look like the start of a run.
void Fds_PercentBody(std::string& out, const char* text, bool (*escaped)(unsigned char)) {
    bool open = false;
    for (const char* c = text; *c; ++c) {
        // Taken as unsigned so that bytes from 0x80 up give codes 128 to 255 rather than negative
        // numbers.
        const unsigned char u = static_cast<unsigned char>(*c);
        if (!escaped(u)) {
            if (open) out += '%';
            open = false;
            out += *c;
            continue;
        }
        out += open ? ' ' : '%';
        open = true;
        out += std::to_string(u);
    }
    // Closes a run that reaches the end of the text.
    if (open) out += '%';
}

// Escapes just the quote, the line breaks and the style's own escape character. A tab, for
// example, takes one character here and two from printString.
void Fds_ShortestStringBody(std::string& out, const char* text, bool percentStyle) {
    if (percentStyle)
        return Fds_PercentBody(out, text, [](unsigned char u) { return u == '"' || u == '\n' || u == '\r' || u == '%'; });
    for (const char* c = text; *c; ++c) {
        if (*c == '"' || *c == '\n' || *c == '\r' || *c == '\\') out += '\\';
        // A newline or carriage return becomes its letter behind the backslash added above; other
        // characters stand for themselves.
        out += *c == '\n' ? 'n' : *c == '\r' ? 'r' : *c;
    }
}

std::string Fds_RealFault(double value) {
    if (std::isfinite(value)) return {};
    return "a real that is not finite";
}

// The top form counts as 1 and a depth equal to the limit passes, which agrees with the parser's
// own check when it opens a form.
std::string Fds_DepthFault(int depth) {
    if (depth <= FDS_DEPTH_LIMIT) return {};
    return "forms nested deeper than the reader's " + std::to_string(FDS_DEPTH_LIMIT) + " levels";
}

void Fds_ReportNotWritable(FdsValue form, int32_t position, const std::string& why) {
    // A value printed on its own has no form to name; a form of an empty keyword is named as such.
    const std::string name = formName(form);
    std::string what;
    // A position of -1 stands for the keyword. A position from 0 up names an entity, unless the
    // handle is not a form, as when Fds_PrintForm passes owner 0.
    if (position >= 0 && FdsKindOf(form) != FDS_FORM) what = "the value";
    else if (position < 0) what = name.empty() ? "the empty keyword of a form" : "the keyword of form " + name;
    else what = "entity " + std::to_string(position) + (name.empty() ? " of a form without a keyword" : " of form " + name);
    DMLmessage(nullptr, 0xFFFF, DML_MSG_NOT_WRITABLE, 0, what.c_str(), why.c_str());
}

// Returns the keyword, with an empty text for a form that has none, or null once the fault has
// been reported. The depth is checked first, and a single reason is reported even if both checks
// would fail.
const char* Fds_WritableKeyword(FdsValue form, int depth) {
    const char* keyword = FDSformGetKeywordPtr(form);
    if (!keyword) keyword = "";
    std::string why = Fds_DepthFault(depth);
    if (why.empty()) why = Fds_FormKeywordFault(form, keyword);
    if (why.empty()) return keyword;
    Fds_ReportNotWritable(form, -1, why);
    return nullptr;
}

std::string Fds_ValueFault(FdsValue v, bool ampNames) {
    switch (FdsKindOf(v)) {
    // These kinds have no fault of their own here. A form is judged when printForm enters it, and
    // a string when its body is written and its length is known.
    case FDS_FORM:
    case FDS_STRING:
    case FDS_POINT:
    case FDS_BIGINT:
    case FDS_NEGINT:
    case FDS_POSINT: return {};
    case FDS_REAL: return Fds_RealFault(FDSrealGetValue(v));
    case FDS_IDENT: return Fds_IdentFault(FDSstringGetPtrValue(v), ampNames);
    default: return "a value of no kind the text has";
    }
}

// A result of 1 means the reason has already been reported, so callers just stop.
int Fds_RefusedValue(FdsValue owner, int32_t position, FdsValue v, bool ampNames) {
    const std::string why = Fds_ValueFault(v, ampNames);
    if (why.empty()) return 0;
    Fds_ReportNotWritable(owner, position, why);
    return 1;
}

int Fds_WriteStringBody(std::string& out, FdsValue owner, int32_t position, const char* text, bool percentStyle,
                        void (*usual)(std::string&, const char*)) {
    // Marks where this string begins in the shared output, so that its own length can be measured
    // and a failed try cut off again.
    const size_t body = out.size();
    usual(out, text);
    if (Fds_StringBodyFault(out.size() - body).empty()) return 0;
    out.resize(body);
    // The second try can save a long string: 600 tabs take 1200 characters from printString but
    // 600 here. If this is too long as well, the output is cut back to its former length before
    // the report.
    Fds_ShortestStringBody(out, text, percentStyle);
    const std::string why = Fds_StringBodyFault(out.size() - body);
    if (why.empty()) return 0;
    out.resize(body);
    Fds_ReportNotWritable(owner, position, why);
    return 1;
}

int Fds_PrintForm(FdsValue form, std::string* out, bool ampNames) {
    // The text is built apart and appended to out at the end, so a refusal midway leaves the
    // caller's string unchanged.
    std::string text;
    Printer p{text, ampNames};
    // Owner 0 and position 0 make a fault of the value itself read "the value" in the message;
    // depth 1 is the top level.
    if (printValue(p, 0, 0, form, 1)) return 1;
    text += '\n';
    *out += text;
    return 0;
}
