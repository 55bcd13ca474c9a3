// The laid-out printer: a form as Vorlax text with its names in a chosen case, optionally indented
// by depth and cut below a depth, ten values a line, in the reader's escape style; nothing for a
// form holding a value that text cannot carry back to the reader whole.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tessel/fds_print.h"
#include "tessel/fds_text.h"

namespace {

struct Printer {
    const FdsPrintOptions& options;
    std::string& out;
    int depth = 0;   // of the indentation
    int level = 0;   // forms open, the one being written included
};

void blanks(Printer& p) { p.out.append(static_cast<size_t>(p.depth), ' '); }

// Case is changed as the reader folds it, ASCII letters only: the locale's would change other bytes.
void name(Printer& p, const char* text) {
    for (const char* c = text; *c; ++c) {
        char u = *c;
        if (p.options.nameCase == 1 && u >= 'a' && u <= 'z') u = static_cast<char>(u - 'a' + 'A');
        if (p.options.nameCase == 2 && u >= 'A' && u <= 'Z') u = static_cast<char>(u - 'A' + 'a');
        p.out += u;
    }
}

bool isPrintableAscii(unsigned char u) { return u >= 0x20 && u < 0x7F; }

void backslashString(std::string& out, const char* text) {
    static const char kLetters[] = "btnvfr";
    for (const char* c = text; *c; ++c) {
        const unsigned char u = static_cast<unsigned char>(*c);
        if (u >= 8 && u <= 13) {
            out += '\\';
            out += kLetters[u - 8];
        } else if (isPrintableAscii(u)) {
            if (u == '\\' || u == '"') out += '\\';
            out += *c;
        } else {
            char escape[8];
            snprintf(escape, sizeof escape, "\\0%03o", u);
            out += escape;
        }
    }
}

void percentString(std::string& out, const char* text) {
    Fds_PercentBody(out, text, [](unsigned char u) { return !(isPrintableAscii(u) && u != '%' && u != '"'); });
}

int value(Printer& p, FdsValue owner, int32_t position, FdsValue v);

int form(Printer& p, FdsValue f) {
    const char* keyword = Fds_WritableKeyword(f, p.level + 1);
    if (!keyword) return 1;
    ++p.level;
    p.out += '\n';
    if (p.options.indent) {
        blanks(p);
        ++p.depth;
    }
    p.out += '(';
    if (p.options.ampNames && Fds_KeywordNeedsAmp(keyword)) p.out += '&';
    name(p, keyword);
    bool broke = false;
    if (p.options.indent && p.options.depthLimit != -1 && p.depth > p.options.depthLimit) {
        p.out += " .. ";
    } else {
        int onLine = 0;
        const int32_t count = FDSformGetCount(f);
        for (int32_t i = 0; i < count; ++i) {
            const FdsValue v = FDSformGetEntity(f, static_cast<uint16_t>(i));
            if (FdsKindOf(v) == FDS_FORM) {
                onLine = 0;
                broke = true;
            } else if (onLine == 10) {
                p.out += '\n';
                if (p.options.indent) blanks(p);
                onLine = 0;
                broke = true;
            }
            if (value(p, f, i, v)) return 1;
            ++onLine;
        }
    }
    --p.level;
    if (p.options.indent) {
        --p.depth;
        if (broke) {
            p.out += '\n';
            blanks(p);
        }
    }
    p.out += ')';
    return 0;
}

int value(Printer& p, FdsValue owner, int32_t position, FdsValue v) {
    if (Fds_RefusedValue(owner, position, v, p.options.ampNames)) return 1;
    switch (FdsKindOf(v)) {
    case FDS_FORM: return form(p, v);
    case FDS_STRING: {
        p.out += " \"";
        if (Fds_WriteStringBody(p.out, owner, position, FDSstringGetPtrValue(v), p.options.percentEscapes,
                                p.options.percentEscapes ? percentString : backslashString))
            return 1;
        p.out += '"';
        return 0;
    }
    case FDS_IDENT: {
        const char* text = FDSstringGetPtrValue(v);
        p.out += ' ';
        if (p.options.ampNames && !Fds_IsLetter(text[0])) p.out += '&';
        name(p, text);
        return 0;
    }
    case FDS_REAL: p.out += ' ' + Fds_RealText(FDSrealGetValue(v)); return 0;
    case FDS_POINT: {
        int32_t x, y;
        FDSpointGetValue(v, &x, &y);
        p.out += p.options.nameCase == 1 ? " (PT " : " (pt ";
        p.out += std::to_string(x) + ' ' + std::to_string(y) + ')';
        return 0;
    }
    default: p.out += ' ' + std::to_string(FDSintGetValue(v)); return 0;  // the integers: every other kind is refused
    }
}

} // namespace

std::string Fds_RealText(double v) {
    char text[40];
    snprintf(text, sizeof text, "%.17g", v);
    // The shortest text that reads back to the same double, and never one read as an integer.
    for (int precision = 1; precision < 17; ++precision) {
        char shorter[40];
        snprintf(shorter, sizeof shorter, "%.*g", precision, v);
        if (strtod(shorter, nullptr) == v) {
            snprintf(text, sizeof text, "%s", shorter);
            break;
        }
    }
    std::string s = text;
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
    return s;
}

int Fds_PrintValueLaidOut(FdsValue v, const FdsPrintOptions& options, std::string* out) {
    std::string text;
    Printer p{options, text};
    if (value(p, 0, 0, v)) return 1;
    *out += text;
    return 0;
}

int Fds_PrintFormLaidOut(FdsValue f, const FdsPrintOptions& options, std::string* out) {
    if (FdsKindOf(f) != FDS_FORM) return 1;
    FdsPrintOptions o = options;
    if (o.nameCase != 1 && o.nameCase != 2) o.nameCase = 0;
    if (!o.indent || o.depthLimit < 0) o.depthLimit = -1;
    std::string text;
    Printer p{o, text};
    if (value(p, 0, 0, f)) return 1;
    *out += text;
    *out += "\n\n";
    return 0;
}
