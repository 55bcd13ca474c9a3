#pragma once
// The [Camtek] section of the settings file: the AOI folders, the share name, the first byte of
// server messages, the defaults of a new layer set-up and the AOI set names. A key that is absent
// or empty takes its default; the coded defaults repair a bad word in the file.
#include <cstdint>
#include <string>

#include "aoi/aoi_job.h"

constexpr const char* kAoiPrefSection = "Camtek";

// Folders: the settings' value, else a folder under the user's data folder ($TRAZEL when set, else
// $XDG_DATA_HOME/trazel, else ~/.local/share/trazel).
std::string AoiPref_OutputDir();
std::string AoiPref_PcbDir();
std::string AoiPref_JobSetupDir();
std::string AoiPref_CamtekDir();
// The share name with a separator appended ('\\' for a name written with backslashes, else
// '/'); false when the key is missing.
bool AoiPref_ShareName(std::string* out);
char AoiPref_FirstByte();

int32_t AoiPref_DefMachineType();
int32_t AoiPref_DefLayup();
int32_t AoiPref_DefPolarity();
int32_t AoiPref_DefRotation(); // rotation code
double AoiPref_DefEtch();
double AoiPref_DefXStretch();
double AoiPref_DefYStretch();
int32_t AoiPref_DefThick();
int32_t AoiPref_DefResolution(int32_t machineType);
std::string AoiPref_DefLayerView();
std::string AoiPref_DefCalib();
int32_t AoiPref_DefAlignMethod();
std::string AoiPref_DefAoiSet();
// camtek_aoi_set_1, _2, ... up to the first missing number.
void AoiPref_AoiSets(AoiList<AoiText>* list);

// Writers: set 0 removes the key so that the built-in default applies again.
void AoiPref_SetDefMachineType(int32_t value, int set);
void AoiPref_SetDefLayup(int32_t value, int set);
void AoiPref_SetDefPolarity(int32_t value, int set);
void AoiPref_SetDefRotation(int32_t code, int set);
void AoiPref_SetDefEtch(double value, int set);
void AoiPref_SetDefXStretch(double value, int set);
void AoiPref_SetDefYStretch(double value, int set);
void AoiPref_SetDefThick(int32_t value, int set);
void AoiPref_SetDefResolution(int32_t value, int32_t machineType, int set);
void AoiPref_SetDefLayerView(const char* value, int set);
void AoiPref_SetDefCalib(const char* value, int set);
void AoiPref_SetDefAlignMethod(int32_t value, int set);
