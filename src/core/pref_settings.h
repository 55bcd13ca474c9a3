#pragma once
// The settings file and the program's start-up paths.
//
// Pref_InitStartup works out, once, the program folder (the folder of the program file), the
// start folder (the working folder at start-up), the base folder (the environment variable
// "TRAZEL" when set, else $XDG_CONFIG_HOME/trazel, else ~/.config/trazel), the settings file
// (trazel32.ini sought in the base, start and program folders, else in the base folder), the
// default design file, the help file (the contents page of the help pages, help/index.html in the
// program folder) and the read-me file. Folders end in '/'; case is kept.
//
// Reads and writes of the settings follow Ini_ReadString and Ini_WriteString (os_ini.h). Outside
// a hold each one goes to the file, and a write that changes nothing leaves the file untouched.
// While a hold is open (an operation, the start-up) the file is read at most once, on the first
// read or write, and kept in memory: later reads come from memory, writes change the memory and
// are put into the file once, when the outermost hold ends (or at Pref_Sync), over the file as it
// then is, so what another program wrote meanwhile stays. Nothing is written when no write
// changed anything.
#include <cstddef>
#include <string>

int Pref_ReadString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);
// 1 when the write was taken (written, held for the end of the hold, or changing nothing); 0 when
// refused or when the file could not be written.
int Pref_WriteString(const char* section, const char* key, const char* value);
const char* Pref_GetPath();
// The settings file's whole text as the reads see it (the held copy while held); false when there
// is no settings path or the file cannot be read.
bool Pref_ReadText(std::string& text);

// Holds nest; the end of the outermost writes what changed and forgets the copy.
void Pref_Hold();
void Pref_Release();
// Writes what the holds changed so far and forgets the copy, so the next read sees the file as it
// is; holds stay open. 1 when nothing was left to write or it was written, 0 when the write failed.
int Pref_Sync();

class PrefHold {
public:
    PrefHold() { Pref_Hold(); }
    ~PrefHold() { Pref_Release(); }
    PrefHold(const PrefHold&) = delete;
    PrefHold& operator=(const PrefHold&) = delete;
};

// How often the settings file was read and written since the program started.
struct PrefFileCounts {
    long reads = 0;
    long writes = 0;
};
PrefFileCounts Pref_FileCounts();

// Reads an integer setting; the default when it is missing or not a whole number.
int Pref_ReadInt(const char* section, const char* key, int defaultValue);

void Pref_InitStartup(const char* programFile);
const char* Pref_ProgramDir();
const char* Pref_StartDir();
const char* Pref_BaseDir();
// The agents' own folder under the base folder ("agents/"): their settings, flag file and generated
// scripts. The agents and the script statements that start them both take it from here.
std::string Pref_AgentDir();
const char* Pref_DefaultDesign();
const char* Pref_HelpFile();
const char* Pref_ReadMe();
int Pref_UsesHtmlHelp();
int Pref_HelpIsWin32File();

// Forgets every start-up path, as before Pref_InitStartup (tests); what open holds changed is
// written first, and the holds end.
void Pref_ResetStartup();

constexpr const char* kPrefEnvironment = "TRAZEL";
constexpr const char* kPrefDefaultDesign = "trazel.cam";
