#pragma once
// The agents Rulora and Pricora: one core, two profiles. Their forms are data here (texts, check
// boxes, option groups, combo boxes by control name) with the logic of their events; a view (the
// dialogs of agt_view.h) or a test driver (agt_driver.h) shows them and feeds the events in.
//
// Glossary:
//   session   one run of an agent: its profile, its folder, the forms and the job state
//   folder    the per-user folder of the agents (Pref_AgentDir): settings, flag file, scripts
//   held      a job value that no main-form control stands for, kept in jobValues by its key
//   ended     the agent has finished (Exit, Run or a reported file error); exitCode says how
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

enum class AgtKind : uint8_t { Rulora, Pricora };

struct AgtProfile {
    AgtKind kind;
    const char* name;          // "Rulora"
    const char* caption;       // the main form's caption
    const char* configCaption; // the configuration form's caption
    const char* iniFile;       // "Rulora.ini"
    const char* iniHeader;     // "[Rulora INI]"
    const char* jobHeader;     // "[Rulora]"
    const char* iniRefusal;    // after the settings path: " is not an Rulora file."
    const char* jobRefusal;    // after the job path: " is not a Rulora file."
    const char* scriptFile;    // "currentrulora.scr"
    const char* iniField;      // the configuration form's settings-file field
    bool hasChecks;            // the checks tab, its option forms and their settings sections
};

const AgtProfile& Agt_Profile(AgtKind kind);

// A combo box: its list (kept sorted, ignoring case) and the text its field shows.
struct AgtCombo {
    std::vector<std::string> entries;
    std::string text;
};

// Values by control or key name. The lookups take the key tables' names as they are: with the
// plain comparison each lookup made a string of the name first.
template <typename T>
using AgtByName = std::map<std::string, T, std::less<>>;

// One form's controls by name. Option groups hold the chosen option's index, -1 for none.
struct AgtForm {
    AgtByName<std::string> texts;
    AgtByName<int32_t> checks;
    AgtByName<int32_t> options;
    AgtByName<AgtCombo> combos;
    AgtByName<std::string> labels;
    AgtByName<bool> disabled;
};

// Message box buttons and answers.
enum class AgtButtons : uint8_t { Ok, OkCancel, YesNo };
enum class AgtAnswer : uint8_t { Ok, Cancel, Yes, No };

// What the agent asks of its view: message boxes and the file dialog. chooseFile gives false when
// the user cancelled.
struct AgtUi {
    void* context = nullptr;
    AgtAnswer (*messageBox)(void* context, const std::string& text, const char* caption, AgtButtons buttons) = nullptr;
    bool (*chooseFile)(void* context, bool save, const char* filter, std::string* path) = nullptr;
};

enum class AgtWindow : uint8_t { None, Main, Config, CheckForm };

struct AgtSession {
    const AgtProfile* profile = nullptr;
    std::string folder;     // ends in '/'
    std::string programDir; // the folder of the programs (trazel32 beside the agent); ends in '/'
    AgtUi ui;

    AgtForm main;   // frmMain
    AgtForm config; // frmConfigure
    AgtForm checks; // the controls of the check option forms (their names do not repeat)

    AgtByName<std::string> jobValues;
    int16_t unitsIndex = 0;
    bool jobModified = false;
    std::string agentFilePath;
    // The current job file was opened or written by this session and the form still holds its
    // job (New and Delete end that): only then may Save replace it without asking.
    bool jobFileOwned = false;
    int frontTab = 0;
    AgtWindow shown = AgtWindow::None;
    std::string checkForm; // the check option form up while shown is CheckForm

    bool ended = false;
    int exitCode = 0;
};

// The session's file paths.
std::string Agt_SettingsPath(const AgtSession& s);
std::string Agt_FlagPath(const AgtSession& s);

// Shows a message box through the view; Ok when there is none.
AgtAnswer Agt_Ask(AgtSession& s, const std::string& text, AgtButtons buttons);
// Reports a file error in a message box and ends the agent with exit code 1.
void Agt_Fail(AgtSession& s, const std::string& text);

// Adds the value to the combo's list unless an entry equals it (exact text), at its sorted place,
// and makes it the combo's text.
void AddItemIfNew(AgtCombo& combo, const std::string& value);
