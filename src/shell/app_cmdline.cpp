// The command line: the design file and the macro named at start-up.
#include "shell/app_cmdline.h"

#include <cstring>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"

namespace {

// Copies a path into one of the two files, or refuses it when it is too long: a cut path would
// name another file.
void takePath(AppCommandLine* line, std::string* field, const std::string& path)
{
    if (path.size() > static_cast<size_t>(kAppArgPathMax)) {
        line->refused.push_back(path);
        return;
    }
    *field = path;
}

bool isMacroSwitch(const std::string& arg)
{
    return arg.size() >= 2 && App_IsSwitchChar(arg[0]) && (arg[1] == 'M' || arg[1] == 'm');
}

// Applies the arguments in order. `exeTest`: an ".exe" argument is not a design file.
void applyArguments(AppCommandLine* line, const std::vector<std::string>& args, bool exeTest)
{
    for (size_t i = 0; i < args.size(); ++i) {
        if (App_TakeRenderSwitch(args, &i, &line->render))
            continue;
        const std::string& arg = args[i];
        if (isMacroSwitch(arg)) {
            if (arg.size() > 2)
                takePath(line, &line->macro, arg.substr(2));
            else if (i + 1 < args.size())
                takePath(line, &line->macro, args[++i]);
        } else if (!arg.empty() && App_IsSwitchChar(arg[0])) {
            continue;
        } else if (!exeTest || !App_IsExeName(arg.c_str())) {
            takePath(line, &line->design, arg);
        }
    }
}

void clearFiles(AppCommandLine* line)
{
    line->design.clear();
    line->macro.clear();
    line->render = AppRenderRequest {};
}

} // namespace

int App_SkipProgramName(int argc, const char* const* argv)
{
    if (argc <= 0)
        return 0;
    return argv ? 1 : argc;
}

std::vector<std::string> App_SplitPlain(const char* text)
{
    std::vector<std::string> pieces;
    const char* p = text ? text : "";
    while (*p) {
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
    return dot && Str_CompareNoCase(dot + 1, "exe") == 0 ? 1 : 0;
}

void App_ParseCommandLineQuoted(int argc, const char* const* argv, AppCommandLine* line)
{
    int first = App_SkipProgramName(argc, argv);
    if (first >= argc)
        return;
    clearFiles(line);
    std::vector<std::string> args;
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
    char mode[16];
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
    refused.swap(line->refused);
    for (const std::string& path : refused)
        Msg_ReportMessage(kSevWarning, 333, 8, kAppArgPathMax, path.c_str());
}
