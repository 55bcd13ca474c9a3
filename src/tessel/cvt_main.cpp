// The converter's run: the arguments, the streams, the progress lines, the reading of the design
// and the conversion, and the exit status.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <ctime>
#include <string>

#include <sys/stat.h>

#include "platform/os/os_replace.h"
#include "tessel/cvt_frame.h"
#include "tessel/sem_report.h"

namespace {

constexpr int32_t kMsgCannotOpen = 19260006;
constexpr int32_t kMsgCannotClose = 19260007;

// argv[0] after its last "/", cut at ".exe" or ".EXE".
std::string programName(const char* argv0) {
    std::string name = argv0 ? argv0 : "tessel";
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    size_t ext = name.find(".exe");
    if (ext == std::string::npos) ext = name.find(".EXE");
    if (ext != std::string::npos) name.erase(ext);
    return name;
}

const CvtSwitch& switchOf(const CvtFrame& f, int id) {
    for (const CvtSwitch& s : f.switches)
        if (s.id == id) return s;
    return f.switches.front();
}

bool openStream(const std::string& path, const char* mode, FILE** stream, std::string* name) {
    FILE* s = fopen(path.c_str(), mode);
    if (!s) {
        Sem_ReportMessage(kMsgCannotOpen, 2, path.c_str());
        return false;
    }
    *stream = s;
    *name = path.substr(0, CVT_NAME_SIZE - 1);
    return true;
}

void vprintStamped(FILE* out, const char* format, va_list args) {
    char stamp[32] = {};
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    strftime(stamp, sizeof stamp, "%a %b %d %H:%M:%S %Y", &local);
    char text[1000];
    vsnprintf(text, sizeof text, format, args);
    fprintf(out, "%s >> %s", stamp, text);
    fflush(out);
}

// The switches, the debug level, the streams and the design; 0 when the conversion may run.
// The output is opened only once the design has been read, so a design that cannot be read
// leaves no file behind and an existing one as it was.
int run(CvtFrame& f, int argc, char** argv) {
    Cvt_InitSwitches(f);
    const int parsed = Cvt_ParseSwitches(f, std::vector<std::string>(argv + 1, argv + argc));
    if (parsed) return parsed;
    const CvtSwitch& debug = switchOf(f, CVT_SW_DEBUG);
    if (debug.given && !debug.values.empty()) Cvt_SetDebugLevel(f, atoi(debug.values[0].c_str()));
    const bool noInput = switchOf(f, CVT_SW_NOINPUT).given;
    if (Cvt_OpenInput(f, noInput)) return -1;
    f.progress = switchOf(f, CVT_SW_WRITE).given ? stdout : stderr;
    if (!noInput) {
        Pi_SetInput(f.reader, f.input);
        Cvt_Progress(f, 1, "Reading WXF file ...\n");
        int32_t status = 0;
        Pi_OpenDesign(f.reader, 0, 0, &status);
        Cvt_Progress(f, 1, "... WXF file read\n");
        // The reader's messages name the line; this one names the file they belong to.
        if (status) {
            fprintf(stderr, "tessel: %s: no design was read\n", f.input == stdin ? "standard input" : f.inputName.c_str());
            return -1;
        }
    }
    return Cvt_OpenOutput(f) ? -1 : 0;
}

} // namespace

namespace {

bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

// Backslashes separate folders in the paths of the converter's other home. Here a backslash may be
// part of a name: an argument that names something as given, or whose folder exists as given where
// the slashed form's does not, is kept.
void Cvt_NormalizeArgs(int argc, char** argv) {
    for (int i = 0; i < argc; ++i) {
        if (!strchr(argv[i], '\\')) continue;
        std::string slashed = argv[i];
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        const std::string given = argv[i];
        if (exists(given) || (exists(folderOf(given)) && !exists(folderOf(slashed)))) continue;
        for (char* c = argv[i]; *c; ++c)
            if (*c == '\\') *c = '/';
    }
}

bool Cvt_IsConverterCommandLine(int argc, char** argv) {
    static const char* const kOwn[] = {"-r", "-w", "-noinput", "-comms", "-i", "-help", "-h"};
    for (int i = 1; i < argc; ++i)
        for (const char* own : kOwn)
            if (strcmp(argv[i], own) == 0 || argv[i][0] == '@') return true;
    return false;
}

void Cvt_SetDebugLevel(CvtFrame& f, int32_t level) {
    f.debugLevel = level;
    Pi_SetDebug(f.reader, level > 0 ? 1 : 0);
}

int Cvt_OpenInput(CvtFrame& f, bool noInput) {
    f.input = stdin;
    f.output = stdout;
    f.noInput = noInput;
    const CvtSwitch& r = switchOf(f, CVT_SW_READ);
    return !noInput && r.given && !openStream(r.values[0], "rb", &f.input, &f.inputName) ? -1 : 0;
}

int Cvt_OpenOutput(CvtFrame& f) {
    const CvtSwitch& w = switchOf(f, CVT_SW_WRITE);
    if (w.given) {
        f.replacement = Os_BeginReplace(w.values[0].c_str());
        if (!f.replacement) {
            Sem_ReportMessage(kMsgCannotOpen, 2, w.values[0].c_str());
            return -1;
        }
        f.output = Os_ReplacementStream(f.replacement);
        f.outputName = w.values[0].substr(0, CVT_NAME_SIZE - 1);
    }
    // The design file owns standard output when it goes there; the progress lines then move aside.
    f.progress = f.output == stdout ? stderr : stdout;
    return 0;
}

int Cvt_OpenStreams(CvtFrame& f, bool noInput) { return Cvt_OpenInput(f, noInput) ? -1 : Cvt_OpenOutput(f); }

void Cvt_Cleanup(CvtFrame& f) {
    if (f.input && f.input != stdin && !f.noInput && fclose(f.input) != 0)
        Sem_ReportMessage(kMsgCannotClose, 2, f.inputName.c_str());
    if (f.replacement) {
        // The replacement owns its stream: committed once the design was written whole.
        if (f.written && !Os_CommitReplace(f.replacement, nullptr, nullptr)) {
            Sem_ReportMessage(kMsgCannotClose, 2, f.outputName.c_str());
            f.written = false;
        } else if (!f.written) {
            Os_AbandonReplace(f.replacement);
        }
        f.replacement = nullptr;
    }
    if (f.output == stdout && fflush(stdout) != 0) Sem_ReportMessage(kMsgCannotClose, 2, "standard output");
    f.input = f.output = nullptr;
}

void Cvt_Progress(const CvtFrame& f, int level, const char* format, ...) {
    if (level > f.debugLevel) return;
    va_list args;
    va_start(args, format);
    vprintStamped(f.progress, format, args);
    va_end(args);
}

void Cvt_PrintError(const CvtFrame& f, int level, const char* format, ...) {
    if (level > f.debugLevel) return;
    char text[1000];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fputs(text, stderr);
}

// No log file is made: a fixed name in the shared temporary folder is a file any user could
// plant or read, and nothing would write to it.
int Cvt_Main(int argc, char** argv) {
    Cvt_NormalizeArgs(argc, argv);
    CvtFrame f;
    f.programName = programName(argv[0]);
    int32_t status = 0;
    Pi_Init(f.reader, &status);
    const int rc = run(f, argc, argv);
    if (rc == 0) Cvt_Convert(f);
    Cvt_Cleanup(f);
    Pi_Close(f.reader, &status);
    // A conversion that failed is no success for its caller; an answered information option (1)
    // ends with 0.
    return rc < 0 || (rc == 0 && !f.written) ? 1 : 0;
}
