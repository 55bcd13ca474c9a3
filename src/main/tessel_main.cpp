// Tessel, the console converter. For now it reads a Vorlax text file into the form store and
// prints the tree back as Vorlax text on standard output; what it cannot read it reports on
// standard error with the file's name and line, and it then exits with status 1.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tessel/dml_message.h"
#include "tessel/fds_store.h"
#include "tessel/fds_text.h"

namespace {

const char kUsage[] =
    "usage: tessel FILE\n"
    "Reads the Vorlax text FILE (one top-level form of keywords, numbers, points, strings and\n"
    "names) into the form store and prints it back as Vorlax text on standard output.\n"
    "Faults in the file are reported on standard error with its line; the exit status is 0 when\n"
    "the file was read and printed, 1 when it could not be read, 2 for a wrong command line.\n";

// The file the run reads, named in front of every message line.
const char* g_fileName = "";

void printMessage(const char* line, int) { fprintf(stderr, "tessel: %s: %s\n", g_fileName, line); }

void printStoreError(const char* function, int code) {
    fprintf(stderr, "tessel: %s: %s : %s\n", g_fileName, function, FDSerrorText(code));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        bool help = argc == 2 && (strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "--help") == 0);
        fputs(kUsage, help ? stdout : stderr);
        return help ? 0 : 2;
    }
    g_fileName = argv[1];
    Dml_SetTextHook(printMessage);
    FDSsetErrorHandler(printStoreError);
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "tessel: %s: cannot open the file\n", argv[1]);
        return 1;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        fprintf(stderr, "tessel: %s: cannot read the file\n", argv[1]);
        return 1;
    }
    FDSnew("design");
    FdsValue top;
    if (Fds_ReadText(0, FDS_LAST, text.data(), text.size(), false, FdsReadOptions{}, &top)) {
        fprintf(stderr, "tessel: %s: not read\n", argv[1]);
        FDSkill(nullptr, "design");
        return 1;
    }
    std::string out = Fds_PrintForm(top);
    bool written = fwrite(out.data(), 1, out.size(), stdout) == out.size() && fflush(stdout) == 0;
    FDSkill(nullptr, "design");
    if (!written) {
        fprintf(stderr, "tessel: cannot write standard output\n");
        return 1;
    }
    return 0;
}
