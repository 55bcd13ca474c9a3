#pragma once
// The station's description file camtek.ini, read once into an AoiMachine when a set-up starts
// (the program never writes it): frame size and minimum overlaps, server address and port,
// station kind and version, the largest board the table takes, the resolution tables, the
// material calibrations and the learn-type parameters.
//
// Line syntax: a section header holds '[' and ']' with only white space before the '['; a key
// line starts (after spaces) with a letter, holds '=', and its value starts with a letter or a
// digit and ends at the first ';'. Keys compare without case, section names with case. A key
// sought in its section is also found in any later section (the station's own reader does so).
// Lines longer than 299 characters are read as several lines.
//
// The frame size, the overlaps, the table size and every resolution are checked when the file is
// read: a value of 0 (or one too large to tile) would divide by zero or make unbounded frame
// lists, so such a file is refused with a message naming the file and the line.
#include <cstdint>
#include <string>
#include <vector>

#include "aoi/aoi_job.h"

constexpr int32_t kAoiMaxFramePixels = 65536;   // a camera side
constexpr int32_t kAoiMaxLengthMils = 1000000;  // 25.4 m: overlaps and the table
constexpr int32_t kAoiMaxDpi = 1000000;

struct AoiMachine {
    std::string path;     // the file read; empty for the built-in defaults
    bool present = false; // the file existed
    std::vector<std::string> lines;
    int32_t overlapXMin = 80, overlapYMin = 80;     // mils
    int32_t frameWidth = 1024, frameHeight = 1280;  // camera pixels
    int32_t tableHeightMax = 18000, tableWidthMax = 24000; // mils
};

// camtek.ini in the program's folder.
std::string AoiIni_DefaultPath();
// Reads the file into *out. A missing file gives the defaults (true); an unreadable value gives
// false with the catalogue message naming file and line, and *out is left as it was.
bool AoiIni_Load(const std::string& path, AoiMachine* out);
// The same on a text, named for messages.
bool AoiIni_LoadText(const std::string& text, const std::string& name, AoiMachine* out);

// The value of the first key line after the section's header (in that section or a later one).
bool AoiIni_GetValue(const AoiMachine& m, const char* section, const char* key, std::string* value);
std::string AoiIni_Station(const AoiMachine& m);
bool AoiIni_Version(const AoiMachine& m, std::string* out);
bool AoiIni_FileConvention(const AoiMachine& m, std::string* out);
bool AoiIni_ServerPort(const AoiMachine& m, std::string* out);
bool AoiIni_ServerAddresses(const AoiMachine& m, AoiList<AoiText>* list);
// Comma-separated items; the list's new count, 0 when nothing was taken.
int32_t AoiIni_SplitList(const char* text, AoiList<AoiText>* list);

// The key lines of one section up to the next header, in file order; false without memory.
bool AoiIni_ReadTable(const AoiMachine& m, const char* section, AoiList<AoiIniEntry>* list);
bool AoiIni_ReadMagnifications(const AoiMachine& m, AoiList<AoiIniEntry>* list);
// The artwork table for machine type 0, the panel table for 1; nothing for another type.
bool AoiIni_ReadResolutionLut(const AoiMachine& m, int32_t machineType, AoiList<AoiIniEntry>* list);
bool AoiIni_ReadCalibrations(const AoiMachine& m, AoiList<AoiIniEntry>* list);
// The learn-type parameters of [Runtime Parameters]; keepChoices 0 keeps only each first value.
bool AoiIni_ReadRuntimeParams(const AoiMachine& m, AoiList<AoiLearnParam>* list, int keepChoices);

// The value of the first entry whose key equals key exactly; false (out unchanged) when none.
bool AoiIni_Lookup(const AoiList<AoiIniEntry>& table, const char* key, std::string* out);
// The key of the first entry whose value equals value exactly.
bool AoiIni_ReverseLookup(const AoiList<AoiIniEntry>& table, const char* value, std::string* out);
