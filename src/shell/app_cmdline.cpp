// The command line: the design file and the macro named at start-up.
#include "shell/app_cmdline.h"

#include <cstdio>
#include <cstring>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "shell/app_version.h"

namespace {

// Turns argv into an AppCommandLine and answers the switches that need no running program.
// App_ParseCommandLine reads the setting and picks one of two parsers; they differ in how they cut
// argv into arguments, and both pass the result to applyArguments. That function tries the
// picture's switches, the macro, the other switches and the design file, in that order. Refused
// paths are only collected while parsing, and App_ReportCommandLineRefusals reports them later.
constexpr int kMsgStartUp = 333;

// Qt's own options and whether each takes a value (the next argument, or after '=' in the same
// one). Qt reads "--name" as "-name".
struct QtOption {
    // Stored without leading dashes, as qtOptionOf strips them before comparing.
    const char* name;
    bool value;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true},   {"qwindowgeometry", true},    {"qwindowicon", true},   {"qwindowtitle", true},
    {"session", true},         {"display", true},            {"geometry", true},      {"style", true},
    {"stylesheet", true},      {"reverse", false},           {"widgetcount", false},  {"nograb", false},
    {"dograb", false},
};

// The Qt option an argument is, or null.
const QtOption* qtOptionOf(const std::string& arg)
{
    // For "--platform=xcb" the name starts at 2 and the equals sign is at 10, so the 8 characters
    // "platform" are compared. The comparison is exact and respects case.
    size_t from = arg.compare(0, 2, "--") == 0 ? 2 : 1;
    size_t equals = arg.find('=');
    std::string name = arg.substr(from, equals == std::string::npos ? std::string::npos : equals - from);
    for (const QtOption& option : kQtOptions) {
        if (name == option.name)
            return &option;
    }
    return nullptr;
}

// A switch that is neither the macro's nor the picture's, at args[*i] (a Qt option's value moves
// *i past it).
void takeSwitch(AppCommandLine* line, const std::vector<std::string>& args, size_t* i)
{
    const std::string& arg = args[*i];
    if (arg == "--help") {
        line->help = true;
    } else if (arg == "--version") {
        line->version = true;
    } else if (Str_CompareNoCase(arg.c_str() + 1, "headless") == 0) {
        // Accepted with nothing recorded. Only one dash is skipped for the comparison, so
        // "--headless" does not match here and ends up among the unknown switches.
        return;
    } else if (const QtOption* qt = qtOptionOf(arg)) {
        // In "-style fusion" the value is stepped over, or it would be taken for the design file.
        // "-style=fusion" carries its value along, so nothing is skipped.
        if (qt->value && arg.find('=') == std::string::npos && *i + 1 < args.size())
            ++*i;
    } else {
        line->unknown.push_back(arg);
    }
}

// Copies a path into one of the two files, or refuses it when it is too long: a cut path would
// name another file.
void takePath(AppCommandLine* line, std::string* field, const std::string& path)
{
    // A path of exactly 260 characters is still taken. A refused one leaves the field with its
    // earlier value.
    if (path.size() > static_cast<size_t>(kAppArgPathMax)) {
        line->refused.push_back(path);
        return;
    }
    *field = path;
}

bool isMacroSwitch(const std::string& arg)
{
    // Any argument beginning with "-m" counts, so "-mplay.mac" names the macro "play.mac".
    return arg.size() >= 2 && App_IsSwitchChar(arg[0]) && (arg[1] == 'M' || arg[1] == 'm');
}

// Applies the arguments in order. `exeTest`: an ".exe" argument is not a design file.
void applyArguments(AppCommandLine* line, const std::vector<std::string>& args, bool exeTest)
{
    for (size_t i = 0; i < args.size(); ++i) {
        // The index is passed by address so that a picture switch can take arguments after it as
        // well.
        if (App_TakeRenderSwitch(args, &i, &line->render))
            continue;
        const std::string& arg = args[i];
        if (isMacroSwitch(arg)) {
            // A bare "-M" takes the next argument whatever it starts with, even a dash. As the
            // last argument it changes nothing.
            if (arg.size() > 2)
                takePath(line, &line->macro, arg.substr(2));
            else if (i + 1 < args.size())
                takePath(line, &line->macro, args[++i]);
        } else if (!arg.empty() && App_IsSwitchChar(arg[0])) {
            takeSwitch(line, args, &i);
        } else if (!exeTest || !App_IsExeName(arg.c_str())) {
            takePath(line, &line->design, arg);
        }
    }
}

void clearFiles(AppCommandLine* line)
{
    // The refused list is deliberately not cleared here, as it gathers until it is reported.
    line->design.clear();
    line->macro.clear();
    line->render = AppRenderRequest {};
    line->help = false;
    line->version = false;
    line->unknown.clear();
}

} // namespace

int App_SkipProgramName(int argc, const char* const* argv)
{
    if (argc <= 0)
        return 0;
    // Without argv the result is argc, so the callers' loops from this index never read the null
    // array.
    return argv ? 1 : argc;
}

std::vector<std::string> App_SplitPlain(const char* text)
{
    std::vector<std::string> pieces;
    const char* p = text ? text : "";
    while (*p) {
        // Each round skips one gap and takes one piece. For "a  b " the pieces are "a" and "b"; a
        // blank after the last piece leaves a length of 0, which is not stored.
        size_t gap = std::strspn(p, " \t\r\n");
        p += gap;
        size_t length = std::strcspn(p, " \t\r\n");
        if (length > 0)
            pieces.emplace_back(p, length);
        p += length;
    }
    return pieces;
}

int App_IsSwitchChar(char c) { return c == '-' ? 1 : 0; }

int App_IsExeName(const char* token)
{
    const char* dot = token ? std::strrchr(token, '.') : nullptr;
    // Only the last point counts: "setup.exe" is a program, "setup.exe.bak" is not.
    return dot && Str_CompareNoCase(dot + 1, "exe") == 0 ? 1 : 0;
}

void App_ParseCommandLineQuoted(int argc, const char* const* argv, AppCommandLine* line)
{
    int first = App_SkipProgramName(argc, argv);
    // This return comes before clearFiles, which is what keeps the earlier files when there are no
    // arguments.
    if (first >= argc)
        return;
    clearFiles(line);
    std::vector<std::string> args;
    // A null element becomes an empty argument, since a std::string must not be built from a null
    // pointer.
    for (int i = first; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    applyArguments(line, args, true);
}

void App_ParseCommandLinePlain(int argc, const char* const* argv, AppCommandLine* line)
{
    clearFiles(line);
    std::vector<std::string> args;
    for (int i = App_SkipProgramName(argc, argv); i < argc; ++i) {
        for (std::string& piece : App_SplitPlain(argv[i]))
            args.push_back(std::move(piece));
    }
    applyArguments(line, args, false);
}

AppCommandLine App_ParseCommandLine(int argc, const char* const* argv)
{
    AppCommandLine line;
    char mode[16] = "Yes"; // the default also when there is no settings file to read
    Pref_ReadString("Preferences", "ParseCommandLineWithSpaces", "Yes", mode, sizeof mode);
    if (Str_CompareNoCase(mode, "NO") == 0)
        App_ParseCommandLinePlain(argc, argv, &line);
    else
        App_ParseCommandLineQuoted(argc, argv, &line);
    return line;
}

void App_ReportCommandLineRefusals(AppCommandLine* line)
{
    std::vector<std::string> refused;
    // The list is emptied before the first message, so each refusal is reported once.
    refused.swap(line->refused);
    for (const std::string& path : refused)
        Msg_ReportMessage(kSevWarning, kMsgStartUp, 8, kAppArgPathMax, path.c_str());
}

bool App_CommandLineAnswersItself(const AppCommandLine& line)
{
    return line.help || line.version || !line.unknown.empty();
}

int App_AnswerCommandLine(const AppCommandLine& line)
{
    char text[kMsgBufferSize];
    if (!line.unknown.empty()) {
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgStartUp, 13), line.unknown.front().c_str());
        std::fprintf(stderr, "trazel32: %s\n", text);
        return 2;
    }
    // Both switches may be given together; the usage is then printed before the version.
    if (line.help)
        std::printf("%s\n", Msg_GetText(kMsgStartUp, 11));
    if (line.version) {
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgStartUp, 12), kAppProductName, App_VersionText(),
                          App_BuildNumber());
        std::printf("%s\n", text);
    }
    std::fflush(stdout);
    return 0;
}
