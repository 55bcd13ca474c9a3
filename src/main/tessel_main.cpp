// Tessel, the console converter. For now it reads a Vorlax text file into the form store and
// prints the tree back as Vorlax text on standard output, or, with --check, loads it as a design
// and validates it against the design database schema; what it cannot read or what the schema
// refuses it reports on standard error with the file's name, and it then exits with status 1.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tessel/addr_design.h"
#include "tessel/dml_message.h"
#include "tessel/fds_store.h"
#include "tessel/fds_text.h"

namespace {

const char kUsage[] =
    "usage: tessel FILE\n"
    "       tessel --check FILE\n"
    "Reads the Vorlax text FILE (one top-level form of keywords, numbers, points, strings and\n"
    "names) into the form store and prints it back as Vorlax text on standard output.\n"
    "With --check it loads FILE as a design and validates it against the design database schema,\n"
    "printing nothing on standard output; each schema error is reported with its address.\n"
    "Faults in the file are reported on standard error with its line; the exit status is 0 when\n"
    "the file was read and printed (or is a valid design), 1 when it could not be read (or is\n"
    "not), 2 for a wrong command line.\n";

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
    std::string out = Fds_PrintForm(top);
    if (fwrite(out.data(), 1, out.size(), stdout) != out.size() || fflush(stdout) != 0) {
        fprintf(stderr, "tessel: cannot write standard output\n");
        return 1;
    }
    return 0;
}

// Loads the text as a design through the reader session and validates it from its top form.
int checkDesign(const char* path, const std::string& text) {
    ReaderSession& session = Sem_GetSession();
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
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && strcmp(argv[1], "--check") == 0;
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
    const int rc = check ? checkDesign(path, text) : printBack(path, text);
    FDSkill(nullptr, "design");
    return rc;
}
