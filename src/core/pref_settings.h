#pragma once
// The settings file and the program's start-up paths.
//
// Path_InitStartup works out, once, the program folder (the folder of the program file), the
// start folder (the working folder at start-up), the base folder (the environment variable
// "TRAZEL" when set, else $XDG_CONFIG_HOME/trazel, else ~/.config/trazel), the settings file
// (trazel32.ini sought in the base, start and program folders, else in the base folder), the
// default design file, the help file (the contents page of the help pages, help/index.html in the
// program folder) and the read-me file. Folders end in '/'; case is kept.
#include <cstddef>

int Pref_ReadString(const char* section, const char* key, const char* defaultValue, char* buffer, int size);
int Pref_WriteString(const char* section, const char* key, const char* value);
const char* Pref_GetPath();

// Reads an integer setting; the default when it is missing or not a whole number.
int Pref_ReadInt(const char* section, const char* key, int defaultValue);

void Path_InitStartup(const char* programFile);
const char* Path_ProgramDir();
const char* Path_StartDir();
const char* Path_BaseDir();
const char* Path_DefaultDesign();
const char* Path_HelpFile();
const char* Path_ReadMe();
int Path_UsesHtmlHelp();
int Path_HelpIsWin32File();

// Forgets every start-up path, as before Path_InitStartup (tests).
void Path_ResetStartup();

constexpr const char* kPrefEnvironment = "TRAZEL";
constexpr const char* kPrefDefaultDesign = "trazel.cam";
