// The token reader of the Vorlax text: what comes next, and the value of a number, point, string
// or identifier.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tessel/dml_message.h"
#include "tessel/fds_text.h"

namespace {

// The classes of a byte, read from a table: the reader asks them of every byte of a file, and a
// lookup is one step where the chains of comparisons were up to ten.
enum : uint8_t { kSpace = 1, kDigit = 2, kLetter = 4, kDelimiter = 8 };
constexpr std::array<uint8_t, 256> kByteClasses = [] {
    std::array<uint8_t, 256> t {};
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) t[c] = kSpace | kDelimiter;
    for (int c = '0'; c <= '9'; ++c) t[static_cast<size_t>(c)] = kDigit;
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<size_t>(c)] = t[static_cast<size_t>(c + 32)] = kLetter;
    // A NUL byte of a file ends a keyword, number or identifier too and is then refused as a bad
    // token, so it never cuts a text short unseen.
    for (unsigned char c : {'\0', '"', '(', ')'}) t[c] = kDelimiter;
    return t;
}();

// Whether c (a byte, or -1 at the end of the input; any int) is of the class.
bool isOf(int c, uint8_t cls) { return static_cast<unsigned>(c) < 256u && (kByteClasses[static_cast<unsigned>(c)] & cls); }
bool isSpace(int c) { return isOf(c, kSpace); }
bool isDigit(int c) { return isOf(c, kDigit); }
bool isLetter(int c) { return isOf(c, kLetter); }
// Ends a keyword, number or identifier; so does the end of the input.
bool isDelimiter(int c) { return c < 0 || isOf(c, kDelimiter); }

int readChar(FdsReader& r) {
    if (r.pos >= r.size) return -1;
    int c = static_cast<unsigned char>(r.data[r.pos++]);
    if (c == 0 && r.textSource) return -1;
    if (c == '\n') ++r.line;
    return c;
}

int peek(FdsReader& r) {
    if (r.pending == -2) r.pending = readChar(r);
    return r.pending;
}

void consume(FdsReader& r) { r.pending = -2; }

void skipSpace(FdsReader& r) {
    while (isSpace(peek(r))) consume(r);
}

// A value the store could not make (a table full, memory out) fails the read at this line.
int made(const FdsReader& r, int rc) {
    if (rc) Fds_ReportLine(r, 9770070, 0, FDSerrorText(rc));
    return rc ? 1 : 0;
}

int readNumber(FdsReader& r, FdsValue* out) {
    skipSpace(r);
    bool negative = false;
    if (peek(r) == '-' || peek(r) == '+') {
        negative = peek(r) == '-';
        consume(r);
    }
    // The text of the number gathers in a buffer of the longest one read: a file is mostly numbers.
    char digits[FDS_NUMBER_LIMIT + 1];
    size_t length = 0;
    bool real = false;
    for (int c = peek(r); isDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'; c = peek(r)) {
        if (length >= FDS_NUMBER_LIMIT) {
            Fds_ReportLine(r, DML_MSG_NUMBER_LONG, 0, std::to_string(FDS_NUMBER_LIMIT).c_str());
            return 1;
        }
        real = real || !isDigit(c);
        digits[length++] = static_cast<char>(c);
        consume(r);
    }
    digits[length] = '\0';
    if (!isDelimiter(peek(r))) {
        std::string what(1, static_cast<char>(peek(r)));
        Fds_ReportLine(r, 9770083, 0, ("'" + what + "'").c_str());
        return 1;
    }
    skipSpace(r);
    if (real) {
        char* end = nullptr;
        double value = strtod(digits, &end);
        if (end == digits) {
            Fds_ReportLine(r, 9770082, 0, digits);
            return 1;
        }
        if (!std::isfinite(value)) {
            Fds_ReportLine(r, DML_MSG_NUMBER_RANGE, 0, digits);
            return 1;
        }
        return made(r, FDSrealCreate(negative ? -value : value, out));
    }
    int64_t value = 0;
    for (size_t i = 0; i < length; ++i) {
        value = value * 10 + (digits[i] - '0');
        if (value > 2147483648LL) break;
    }
    if (value > (negative ? 2147483648LL : 2147483647LL)) {
        Fds_ReportLine(r, DML_MSG_NUMBER_RANGE, 0, (std::string(negative ? "-" : "") + digits).c_str());
        return 1;
    }
    return made(r, FDSintCreate(static_cast<int32_t>(negative ? -value : value), out));
}

// A coordinate is an integer: a real there has no exact place on the grid and is refused.
int readCoordinate(FdsReader& r, int32_t missingId, int32_t* coordinate) {
    if (Fds_NextToken(r) != FDS_TOK_NUMBER) {
        Fds_ReportLine(r, missingId, 0, "");
        return 1;
    }
    FdsValue v;
    if (readNumber(r, &v)) return 1;
    uint32_t kind = FdsKindOf(v);
    if (kind != FDS_POSINT && kind != FDS_NEGINT && kind != FDS_BIGINT) {
        char text[64];
        snprintf(text, sizeof text, "%.17g", FDSrealGetValue(v));
        Fds_ReportLine(r, DML_MSG_POINT_REAL, 0, text);
        return 1;
    }
    *coordinate = FDSintGetValue(v);
    return 0;
}

int readPoint(FdsReader& r, FdsValue* out) {
    int32_t x, y;
    if (readCoordinate(r, 9770084, &x) || readCoordinate(r, 9770085, &y)) return 1;
    if (Fds_NextToken(r) != FDS_TOK_FORM_END) {
        Fds_ReportLine(r, 9770086, 0, "");
        return 1;
    }
    return made(r, FDSpointCreate(x, y, out));
}

int readString(FdsReader& r, FdsValue* out) {
    int32_t startLine = r.line;
    std::string& text = r.text;
    text.clear();
    bool cut = false;
    for (;;) {
        int c = peek(r);
        consume(r);
        if (c == '"') break;
        bool escaped = c == '\\' && !r.options.percentEscapes && !r.textSource;
        int second = escaped ? peek(r) : 1;
        if (c < 0 || second < 0) {
            Fds_ReportLine(r, 9770088, 0, "");
            return 1;
        }
        if (c == 0 || second == 0) {
            Fds_ReportLine(r, 9770075, 0, Fds_TokenName(FDS_TOK_BAD));
            return 1;
        }
        if (escaped) consume(r);
        if (cut) continue;
        if (text.size() + (escaped ? 2 : 1) > FDS_STRING_LIMIT - 1) {
            Fds_ReportLine(r, 9770087, 3, std::to_string(startLine).c_str());
            cut = true;
            continue;
        }
        text += static_cast<char>(c);
        if (escaped) text += static_cast<char>(second);
    }
    Fds_UnescapeString(text, r.options.percentEscapes);
    return made(r, FDSstringCreate(text.c_str(), out));
}

int readIdentifier(FdsReader& r, FdsValue* out) {
    skipSpace(r);
    char name[FDS_IDENT_LIMIT];
    int length = 0;
    for (int c = peek(r); !isDelimiter(c); c = peek(r)) {
        if (length >= FDS_IDENT_LIMIT) {
            Fds_ReportLine(r, 9770089, 0, "");
            return 1;
        }
        if (r.options.identCase == 1 && c >= 'a' && c <= 'z') c -= 32;
        if (r.options.identCase == 2 && c >= 'A' && c <= 'Z') c += 32;
        name[length++] = static_cast<char>(c);
        consume(r);
    }
    std::string& text = r.text;
    text.assign(name, static_cast<size_t>(length));
    skipSpace(r);
    if (r.options.ampNames) {
        if (Fds_NameNeedsAmp(text.c_str(), false)) {
            Fds_ReportLine(r, 9770090, 0, "Identifier");
            return 1;
        }
        if (text[0] == '&') text.erase(0, 1);
    }
    return made(r, FDSidentCreate(text.c_str(), out));
}

} // namespace

const char* Fds_TokenName(int kind) {
    static const char* const names[] = {"EOF", "Integer", "Point", "String", "Identifier", "Form Start '('",
                                        "Form End ')'", "Bad"};
    return kind >= 0 && kind <= 7 ? names[kind] : "Bad";
}

void Fds_ReaderStart(FdsReader& r, const char* data, size_t size, bool textSource, const FdsReadOptions& options) {
    r = FdsReader{};
    r.data = data;
    r.size = size;
    r.textSource = textSource;
    r.options = options;
}

void Fds_ReportLine(const FdsReader& r, int32_t id, int severity, const char* argument, const char* second) {
    std::string prefix = "Line No " + std::to_string(r.line) + " - ";
    DMLmessage(nullptr, 0xFFFF, id, severity, prefix.c_str(), argument, second);
}

int Fds_SkipForm(FdsReader& r) {
    int depth = 1;
    bool inString = false;
    for (;;) {
        int c = peek(r);
        if (c < 0) {
            Fds_ReportLine(r, inString ? 9770078 : 9770079, 0, "");
            return 1;
        }
        consume(r);
        if (inString) {
            if (c == '\\' && !r.options.percentEscapes && !r.textSource && peek(r) >= 0) consume(r);
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth == 0) {
            skipSpace(r);
            return 0;
        }
    }
}

int Fds_SkipValue(FdsReader& r, int kind) {
    if (kind == FDS_TOK_NUMBER || kind == FDS_TOK_IDENT) {
        skipSpace(r);
        while (!isDelimiter(peek(r))) consume(r);
        skipSpace(r);
        return 0;
    }
    if (kind != FDS_TOK_STRING) {
        Fds_ReportLine(r, 9770080, 0, Fds_TokenName(kind));
        return 1;
    }
    for (;;) {
        int c = peek(r);
        if (c < 0) {
            Fds_ReportLine(r, 9770078, 0, "");
            return 1;
        }
        consume(r);
        if (c == '\\' && !r.options.percentEscapes && !r.textSource && peek(r) >= 0) consume(r);
        else if (c == '"') break;
    }
    skipSpace(r);
    return 0;
}

int Fds_NextToken(FdsReader& r) {
    skipSpace(r);
    int c = peek(r);
    r.tokenLine = r.line;
    if (c < 0) return FDS_TOK_EOF;
    if (c == 0) return FDS_TOK_BAD;
    if (c == '"' || c == ')') {
        consume(r);
        return c == '"' ? FDS_TOK_STRING : FDS_TOK_FORM_END;
    }
    if (c == '+' || c == '-' || c == '.' || isDigit(c)) return FDS_TOK_NUMBER;
    if (c != '(') return FDS_TOK_IDENT;
    consume(r);
    skipSpace(r);
    // The ampersand the printers put before a keyword of a leading digit is no part of it: it
    // counts towards no limit and is taken off.
    char word[FDS_KEYWORD_LIMIT + 1];
    int length = 0;
    bool marked = false;
    bool onlyAmps = true;  // every character so far an ampersand
    for (c = peek(r); !isDelimiter(c); c = peek(r)) {
        if (r.options.ampNames && !marked && isDigit(c) && length > 0 && onlyAmps) marked = true;
        onlyAmps = onlyAmps && c == '&';
        word[length++] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        if (length >= FDS_KEYWORD_LIMIT + (marked ? 1 : 0)) {
            Fds_ReportLine(r, 9770081, 3, "");
            break;  // the last character stays pending: it begins the next token
        }
        consume(r);
    }
    r.keyword.assign(word, static_cast<size_t>(length));
    if (isSpace(peek(r))) consume(r);
    if (marked) r.keyword.erase(0, 1);
    return r.keyword == "PT" ? FDS_TOK_POINT : FDS_TOK_FORM_START;
}

int Fds_ReadValue(FdsReader& r, int kind, FdsValue* out) {
    *out = 0;
    int rc;
    switch (kind) {
    case FDS_TOK_NUMBER: rc = readNumber(r, out); break;
    case FDS_TOK_POINT: rc = readPoint(r, out); break;
    case FDS_TOK_STRING: rc = readString(r, out); break;
    case FDS_TOK_IDENT: rc = readIdentifier(r, out); break;
    default:
        Fds_ReportLine(r, 9770080, 0, Fds_TokenName(kind));
        return 1;
    }
    if (rc) *out = 0;
    return rc;
}

bool Fds_NameNeedsAmp(const char* text, bool skipFirst) {
    if (!text[0]) return true;
    if (!skipFirst && !isLetter(text[0]) && text[0] != '&') return true;
    for (const char* c = text + 1; *c; ++c)
        if (!isLetter(*c) && !isDigit(*c) && *c != '_') return true;
    return false;
}

bool Fds_KeywordNeedsAmp(const char* keyword) {
    while (*keyword == '&') ++keyword;
    return isDigit(static_cast<unsigned char>(*keyword));
}

void Fds_UnescapeString(std::string& text, bool percentStyle) {
    // Most strings hold nothing to change: they stay as they are, with no copy made.
    const char* special = percentStyle ? "\n\r%" : "\n\r\\";
    if (text.find_first_of(special) == std::string::npos && text.find('\0') == std::string::npos) return;
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r') continue;
        if (percentStyle && c == '%') {
            int value = -1;
            for (++i; i < text.size() && text[i] != '%'; ++i) {
                if (isDigit(text[i])) {
                    value = std::min((value < 0 ? 0 : value) * 10 + (text[i] - '0'), 1 << 20);
                } else if (value >= 0) {
                    out += static_cast<char>(value & 0xFF);
                    value = -1;
                }
            }
            if (value >= 0) out += static_cast<char>(value & 0xFF);
            continue;
        }
        if (percentStyle || c != '\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        char e = text[++i];
        static const char from[] = "bfnrtv", to[] = "\b\f\n\r\t\v";
        const char* at = e ? strchr(from, e) : nullptr;
        if (at) {
            out += to[at - from];
        } else if (e == '0') {
            int value = 0;
            for (int n = 0; n < 3 && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '7'; ++n)
                value = value * 8 + (text[++i] - '0');
            out += static_cast<char>(value & 0xFF);
        } else {
            out += e;
        }
    }
    // A NUL made by an escape ends the text.
    text.assign(out.c_str());
}
