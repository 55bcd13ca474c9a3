// Tessel, the console converter. For now it reads a Vorlax text file into the form store and
// prints the tree back as Vorlax text on standard output, or, with --check, loads it as a design
// and validates it against the design database schema, and with a debug level of 1 or more also
// runs the semantic check of the design; what it cannot read, what the schema refuses and what
// the semantic check counts as an error it reports on standard error with the file's name, and
// it then exits with status 1.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tessel/addr_design.h"
#include "tessel/addr_query.h"
#include "tessel/cvt_frame.h"
#include "tessel/dml_message.h"
#include "tessel/fds_store.h"
#include "tessel/fds_text.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_check.h"

namespace {

const char kUsage[] =
    "usage: tessel FILE\n"
    "       tessel --check FILE\n"
    "       tessel -d LEVEL FILE\n"
    "Reads the Vorlax text FILE (one top-level form of keywords, numbers, points, strings and\n"
    "names) into the form store and prints it back as Vorlax text on standard output.\n"
    "With --check it loads FILE as a design and validates it against the design database schema,\n"
    "printing nothing on standard output; each schema error is reported with its address.\n"
    "With -d and a debug level of 1 or more it also runs the semantic check of the design and\n"
    "reports its errors and warnings with their totals, and traces failed reads; level 0 is --check.\n"
    "Faults in the file are reported on standard error with its line; the exit status is 0 when\n"
    "the file was read and printed (or is a valid design without semantic errors), 1 when it\n"
    "could not be read or not printed back whole (or is not), 2 for a wrong command line.\n";

// The file the run reads, named in front of every message line.
const char* g_fileName = "";

void printMessage(const char* line, int) { fprintf(stderr, "tessel: %s: %s\n", g_fileName, line); }

void printStoreError(const char* function, int code) {
    fprintf(stderr, "tessel: %s: %s : %s\n", g_fileName, function, FDSerrorText(code));
}

// The file's bytes; false after a message when it cannot be read.
bool readFile(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        fprintf(stderr, "tessel: %s: cannot open the file\n", path);
        return false;
    }
    text->assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fprintf(stderr, "tessel: %s: cannot read the file\n", path);
        return false;
    }
    return true;
}

int printBack(const char* path, const std::string& text) {
    FdsValue top;
    if (Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, FdsReadOptions{}, &top)) {
        fprintf(stderr, "tessel: %s: not read\n", path);
        return 1;
    }
    std::string out;
    if (Fds_PrintForm(top, &out)) {
        fprintf(stderr, "tessel: %s: not written\n", path);
        return 1;
    }
    if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0) {
        fprintf(stderr, "tessel: cannot write standard output\n");
        return 1;
    }
    return 0;
}

// The semantic check of a valid design: its anchors, its name caches, then the check's verdict.
int checkSemantics(ReaderSession& session, const char* path, FdsValue top) {
    AddrQuery q(session);
    if (Addr_FillDesignState(q, top)) {
        fprintf(stderr, "tessel: %s: the design lacks a part every design holds\n", path);
        return 1;
    }
    Addr_BuildNameCaches(q);
    const int verdict = Sem_CheckDesign(q);
    Addr_FreeNameCaches(q);
    if (verdict) {
        fprintf(stderr, "tessel: %s: the semantic check found errors\n", path);
        return 1;
    }
    return 0;
}

// Loads the text as a design through the reader session and validates it from its top form;
// with a debug level of 1 or more the semantic check follows.
int checkDesign(const char* path, const std::string& text, int debugLevel) {
    ReaderSession& session = Sem_GetSession();
    Sem_SetDebug(session, debugLevel >= 1);
    FdsValue top;
    if (Addr_LoadDesign(session, 0, ADDR_SOURCE_BYTES, text.data(), text.size(), &top)) {
        fprintf(stderr, "tessel: %s: not read\n", path);
        return 1;
    }
    int32_t type = -1;
    DMLformTypeCode(session, "VORLAX", &type);
    if (Addr_ValidateForm(session, type, top, nullptr)) {
        fprintf(stderr, "tessel: %s: not a valid design\n", path);
        return 1;
    }
    return debugLevel >= 1 ? checkSemantics(session, path, top) : 0;
}

// A debug level: digits only, at most 9; -1 for anything else.
int debugLevelOf(const char* text) {
    if (!text[0] || strlen(text) > 4 || strspn(text, "0123456789") != strlen(text)) return -1;
    const int level = atoi(text);
    return level <= 9 ? level : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (Cvt_IsConverterCommandLine(argc, argv)) return Cvt_Main(argc, argv);
    const bool debug = argc == 4 && strcmp(argv[1], "-d") == 0;
    const int level = debug ? debugLevelOf(argv[2]) : 0;
    const bool check = (argc == 3 && strcmp(argv[1], "--check") == 0) || (debug && level >= 0);
    const char* path = argv[argc - 1];
    if ((argc != 2 && !check) || path[0] == '-') {
        bool help = argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0);
        fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    g_fileName = path;
    Dml_SetTextHook(printMessage);
    FDSsetErrorHandler(printStoreError);
    std::string text;
    if (!readFile(path, &text)) return 1;
    FDSnew("design");
    const int rc = check ? checkDesign(path, text, level) : printBack(path, text);
    FDSkill(nullptr, "design");
    return rc;
}
