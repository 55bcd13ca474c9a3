// The converter's command line: the switch table, the parser and the information options.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "tessel/cvt_frame.h"
#include "tessel/sem_report.h"

namespace {

// Turns the argument words into filled rows of the frame's switch table and answers questions
// about them. Cvt_InitSwitches replaces the whole table, so it has to run before Cvt_AddAppSwitch
// adds rows, and both before Cvt_ParseSwitches. The parser finds a row for a switch word, stores
// the words after it as text in the row and tests them against the row's value type. The
// application queries then read the same rows by id, within the range CVT_APP_FIRST to
// CVT_APP_LAST. A word counts as a switch only when a letter follows the dash, so "-5" can be a
// value.
bool isSwitch(const std::string& a) { return a.size() >= 2 && a[0] == '-' && isalpha(static_cast<unsigned char>(a[1])); }

// The exact name, else the first row in table order whose name begins with the argument.
CvtSwitch* findSwitch(CvtFrame& f, const std::string& arg) {
    for (CvtSwitch& s : f.switches)
        if (s.name == arg) return &s;
    // Abbreviations: "-no" finds "-noinput". Rows added later stand behind the built-in ones, so a
    // built-in switch wins a shared beginning. The exact pass has to come first, or a longer name
    // earlier in the table could take a shorter one's place.
    for (CvtSwitch& s : f.switches)
        if (s.name.compare(0, arg.size(), arg) == 0) return &s;
    return nullptr;
}

bool isInteger(const std::string& v) {
    if (v.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would reject
    // a good value.
    errno = 0;
    const long n = strtol(v.c_str(), &end, 10);
    // The whole word must be used up ("12x" stops at the x). The range test matters where long has
    // 64 bits: 2147483648 converts without an error but does not fit an int32_t.
    return *end == 0 && errno == 0 && n >= INT32_MIN && n <= INT32_MAX;
}

// Tests an output path without creating the file: an existing file must itself be writable, a new
// one needs a writable folder.
bool writable(const std::string& path) {
    if (access(path.c_str(), F_OK) == 0) return access(path.c_str(), W_OK) == 0;
    const size_t slash = path.rfind('/');
    // "out.pcb" tests ".", "/out.pcb" tests "/", and "/a/out.pcb" tests "/a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    return access(folder.c_str(), W_OK) == 0;
}

// The value's type test; false after the parser's message.
bool valueFits(const CvtSwitch& s, const std::string& v) {
    // Stays null while the value fits; otherwise it holds the end of the message printed below.
    const char* why = nullptr;
    switch (s.valueType) {
    case CVT_INTEGER: why = isInteger(v) ? nullptr : "is not an integer"; break;
    case CVT_REAL: why = strtod(v.c_str(), nullptr) || v == "0" ? nullptr : "is not a number"; break;
    case CVT_CHAR: why = v.size() == 1 ? nullptr : "is not one character"; break;
    case CVT_INPUT_FILE: why = access(v.c_str(), R_OK) == 0 ? nullptr : "cannot be read"; break;
    case CVT_OUTPUT_FILE: why = writable(v) ? nullptr : "cannot be written"; break;
    // Types without a case here take whatever text was given.
    default: break;
    }
    if (why) fprintf(stderr, "tessel: %s: the value \"%s\" %s\n", s.name.c_str(), v.c_str(), why);
    return !why;
}

// Words of an argument file: white space between them, a double quote runs to the next one.
bool readArgumentFile(const std::string& path, std::vector<std::string>* words) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "tessel: %s: cannot read the argument file\n", path.c_str());
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t i = 0;
    while (i < text.size()) {
        if (isspace(static_cast<unsigned char>(text[i]))) { ++i; continue; }
        std::string word;
        // A quote counts only at the start of a word: "a b" in quotes is one word, while a quote
        // inside a bare word is kept as a character. An empty pair of quotes gives an empty word,
        // and a quote that is not closed runs to the end of the text.
        if (text[i] == '"') {
            const size_t end = text.find('"', i + 1);
            word = text.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? text.size() : end + 1;
        } else {
            while (i < text.size() && !isspace(static_cast<unsigned char>(text[i]))) word += text[i++];
        }
        words->push_back(word);
    }
    return true;
}

// The values of a switch from the argument after it; the index of the last one taken.
bool takeValues(CvtSwitch& s, const std::vector<std::string>& args, size_t* i) {
    s.given = true;
    // A switch given twice keeps only the values of its last use.
    s.values.clear();
    // A negative count takes words up to the next switch or the end, and none at all is accepted.
    if (s.valueCount < 0) {
        while (*i + 1 < args.size() && !isSwitch(args[*i + 1])) s.values.push_back(args[++*i]);
    } else {
        for (int k = 0; k < s.valueCount; ++k) {
            if (*i + 1 >= args.size() || isSwitch(args[*i + 1])) {
                fprintf(stderr, "tessel: %s: a value is missing\n", s.name.c_str());
                return false;
            }
            // The index moves with each word taken, so the caller's loop goes on behind the last
            // value.
            s.values.push_back(args[++*i]);
        }
    }
    for (const std::string& v : s.values)
        if (!valueFits(s, v)) return false;
    return true;
}

// Gives 0 when the words are used up, 1 when an information option was printed and -1 after a
// message. Rows filled before a stop keep their values.
int parse(CvtFrame& f, const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!a.empty() && a[0] == '@') {
            std::vector<std::string> words;
            // The words of the argument file take the place of the rest of the list: arguments
            // after the @ word are not looked at. The file may name another argument file in turn.
            return readArgumentFile(a.substr(1), &words) ? parse(f, words) : -1;
        }
        if (!isSwitch(a)) {
            fprintf(stderr, "tessel: %s: an argument that belongs to no switch\n", a.c_str());
            return -1;
        }
        // Comes before the table search, because these options have no rows there and would end as
        // unknown switches, or as abbreviations of an added one.
        if (Cvt_HandlePrefixOptions(a)) return 1;
        CvtSwitch* s = findSwitch(f, a);
        if (!s) {
            fprintf(stderr, "tessel: %s: unknown switch\n", a.c_str());
            return -1;
        }
        if (!takeValues(*s, args, &i)) return -1;
    }
    return 0;
}

const CvtSwitch* appSwitch(const CvtFrame& f, int id) {
    for (const CvtSwitch& s : f.switches)
        if (s.id == id) return &s;
    return nullptr;
}

bool appId(int id) { return id >= CVT_APP_FIRST && id <= CVT_APP_LAST; }

} // namespace

void Cvt_InitSwitches(CvtFrame& f) {
    f.switches = {{"-r", CVT_SW_READ, 1, CVT_INPUT_FILE},
                  {"-w", CVT_SW_WRITE, 1, CVT_OUTPUT_FILE},
                  {"-d", CVT_SW_DEBUG, -1, CVT_INTEGER},
                  {"-comms", CVT_SW_COMMS, 1, CVT_OUTPUT_FILE},
                  {"-noinput", CVT_SW_NOINPUT, 0, CVT_NONE}};
}

// Only a failed parse prints the usage here, on standard error; an information option has already
// written its own text to standard output.
int Cvt_ParseSwitches(CvtFrame& f, const std::vector<std::string>& args) {
    const int rc = parse(f, args);
    if (rc < 0) Cvt_PrintUsage(stderr);
    return rc;
}

// Needs the exact word: "-he" is not short for "-help" and goes on to the table search.
int Cvt_HandlePrefixOptions(const std::string& arg) {
    if (arg == "-i") Cvt_PrintVersions(stdout);
    else if (arg == "-h") Cvt_PrintUsage(stdout);
    else if (arg == "-help") Cvt_PrintHelp(stdout);
    else return 0;
    fflush(stdout);
    return 1;
}

void Cvt_PrintUsage(FILE* out) {
    fputs("\n", out);
    fputs("usage: tessel [-h] [-help] [-i]\n", out);
    fputs("                   [-d level] [-r input] -w output [-noinput]\n\n", out);
}

void Cvt_PrintHelp(FILE* out) {
    Cvt_PrintUsage(out);
    fputs("Where\n", out);
    fputs("\t-h           Outputs usage information\n", out);
    fputs("\t-help        Outputs this help message\n", out);
    fputs("\t-i           Outputs mark and issue information\n", out);
    fputs("\t-d level     Enables debug output at the specified level (between 1 and 9)\n", out);
    fputs("\t             The higher the number, the more detailed the information\n", out);
    fputs("\t-r   input   Specifies the name of the input WXF file (defaults to stdin)\n", out);
    fputs("\t-w   output  Specifies the name of the Trazel PCB file (REQUIRED)\n", out);
    fputs("\t-noinput     Specifies that the input WXF file is not to be loaded\n\n", out);
}

void Cvt_PrintVersions(FILE* out) {
    fputs("Tessel, the Corrin design converter of Trazel\n", out);
    // Both rows put their numbers in the same column: 14 characters of name and 5 spaces here, 3 +
    // 14 + 2 below, 19 each. The precision also cuts a longer name to 14.
    fprintf(out, "%-14.14s     %3d.%d.%s\n", "Tessel", 2, 0, "A");
    fprintf(out, "   %-14.14s  %3d.%d.%s\n", "unchkd_wxfkit", 3, 0, "A");
}

int Cvt_AddAppSwitch(CvtFrame& f, const char* name, int id, int valueCount, int valueType) {
    // The limit counts the built-in rows too. The comma expression reports first and then returns
    // the value behind it.
    if (f.switches.size() >= CVT_MAX_SWITCHES) return Sem_ReportMessage(19260011, 1, "30"), 1;
    if (!appId(id)) return Sem_ReportMessage(19260012, 1, std::to_string(id).c_str()), 1;
    f.switches.push_back({name, id, valueCount, valueType});
    return 0;
}

// 0 stands for a switch not given, for an id in range that has no row, and, after a message, for
// an id out of range.
int Cvt_HasAppSwitch(const CvtFrame& f, int id) {
    if (!appId(id)) return Sem_ReportMessage(19260013, 1), 0;
    const CvtSwitch* s = appSwitch(f, id);
    return s && s->given ? 1 : 0;
}

int Cvt_AppSwitchValueCount(const CvtFrame& f, int id) {
    if (!appId(id)) return Sem_ReportMessage(19260013, 1), -1;
    const CvtSwitch* s = appSwitch(f, id);
    // 0 means the switch was given without values; -1 means it was not given.
    return s && s->given ? static_cast<int>(s->values.size()) : -1;
}

// The index counts from 0. On failure the result is 1 after a message, and *out is left as it was.
int Cvt_GetAppSwitchValue(const CvtFrame& f, int id, int index, std::string* out) {
    if (!appId(id)) return Sem_ReportMessage(19260014, 1), 1;
    const CvtSwitch* s = appSwitch(f, id);
    if (!s || !s->given) return Sem_ReportMessage(19260015, 1), 1;
    if (index < 0 || index >= static_cast<int>(s->values.size()))
        return Sem_ReportMessage(19260016, 1, std::to_string(index).c_str(), std::to_string(id).c_str()), 1;
    *out = s->values[index];
    return 0;
}
