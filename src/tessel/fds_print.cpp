// The printer: a form as Vorlax text that the reader (backslash escapes, ampersand names) reads
// back to an equal tree.
#include <cstdio>
#include <cstring>
#include <string>

#include "tessel/fds_text.h"

namespace {

void printString(std::string& out, const char* text) {
    out += '"';
    for (const char* c = text; *c; ++c) {
        unsigned char u = static_cast<unsigned char>(*c);
        static const char from[] = "\b\f\n\r\t\v", to[] = "bfnrtv";
        const char* at = strchr(from, *c);
        if (*c == '"' || *c == '\\') {
            out += '\\';
            out += *c;
        } else if (at) {
            out += '\\';
            out += to[at - from];
        } else if (u < 0x20 || u == 0x7F) {
            char escape[8];
            snprintf(escape, sizeof escape, "\\0%03o", u);
            out += escape;
        } else {
            out += *c;
        }
    }
    out += '"';
}

void printReal(std::string& out, double value) {
    char text[40];
    snprintf(text, sizeof text, "%.17g", value);
    out += text;
    // Without a point or exponent the text would read back as an integer.
    if (!strpbrk(text, ".eE")) out += ".0";
}

void printValue(std::string& out, FdsValue v, int depth);

void printForm(std::string& out, FdsValue form, int depth) {
    out += '(';
    const char* keyword = FDSformGetKeywordPtr(form);
    // A keyword of a leading digit reads back as written; one of ampersands before a digit would
    // lose one of them to the reader.
    if (keyword && keyword[0] == '&' && Fds_KeywordNeedsAmp(keyword)) out += '&';
    out += keyword ? keyword : "";
    int32_t count = FDSformGetCount(form);
    for (int32_t i = 0; i < count; ++i) {
        FdsValue v = FDSformGetEntity(form, static_cast<uint16_t>(i));
        if (FdsKindOf(v) == FDS_FORM) {
            out += '\n';
            out.append(static_cast<size_t>(depth + 1) * 2, ' ');
        } else {
            out += ' ';
        }
        printValue(out, v, depth + 1);
    }
    out += ')';
}

void printValue(std::string& out, FdsValue v, int depth) {
    switch (FdsKindOf(v)) {
    case FDS_FORM: printForm(out, v, depth); return;
    case FDS_POINT: {
        int32_t x, y;
        FDSpointGetValue(v, &x, &y);
        out += "(PT " + std::to_string(x) + ' ' + std::to_string(y) + ')';
        return;
    }
    case FDS_BIGINT:
    case FDS_NEGINT:
    case FDS_POSINT: out += std::to_string(FDSintGetValue(v)); return;
    case FDS_REAL: printReal(out, FDSrealGetValue(v)); return;
    case FDS_STRING: printString(out, FDSstringGetPtrValue(v)); return;
    case FDS_IDENT: {
        const char* text = FDSstringGetPtrValue(v);
        // A name that does not start with a letter reads back only behind an ampersand.
        if (Fds_NameNeedsAmp(text, false)) out += '&';
        out += text;
        return;
    }
    default: out += "()"; return;
    }
}

} // namespace

std::string Fds_PrintForm(FdsValue form) {
    std::string out;
    printValue(out, form, 0);
    out += '\n';
    return out;
}
