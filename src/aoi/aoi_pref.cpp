// The [Camtek] settings.
#include "aoi/aoi_pref.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/pref_settings.h"

namespace {

// The value, "" when the key is missing or empty.
std::string read(const char* key, int size = kAoiTextSize)
{
    // Pref_ReadString fills the string's own storage, so it gets its full size first and is then
    // cut to the returned length; zero or a negative count leaves it empty.
    std::string buffer(static_cast<size_t>(size), '\0');
    const int n = Pref_ReadString(kAoiPrefSection, key, "", buffer.data(), size);
    buffer.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return buffer;
}

void write(const char* key, const std::string& value, int set)
{
    // A null value is what removes the key; the text is then ignored.
    Pref_WriteString(kAoiPrefSection, key, set ? value.c_str() : nullptr);
}

// The station's own software keeps its folders under C:\camtek; here they lie under the user's
// data folder: the base folder named by $TRAZEL, else $XDG_DATA_HOME/trazel, else
// ~/.local/share/trazel.
std::string dataDir()
{
    const char* named = getenv(kPrefEnvironment);
    if (named && *named) {
        const char* base = Pref_BaseDir();
        return base ? base : "";
    }
    const char* data = getenv("XDG_DATA_HOME");
    // A relative path in XDG_DATA_HOME is passed over, as the XDG rules ask.
    if (data && *data == '/')
        return std::string(data) + "/trazel/";
    const char* home = getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.local/share/trazel/";
}

std::string folder(const char* key, const char* under)
{
    const std::string value = read(key, kAoiPathSize);
    if (!value.empty())
        return value;
    // The separator is added only to a base that lacks one: "/data" becomes "/data/camtek/aoi". An
    // empty base gets none, since a lone slash would point at the root of the file system.
    std::string base = dataDir();
    if (!base.empty() && base.back() != '/')
        base += '/';
    return base + under;
}

// A two-word choice: 0 for the first word, 1 for the second (any case); anything else is
// rewritten as the repair word and read as its code.
int32_t choice(const char* key, const char* word0, const char* word1, int32_t missing, int32_t repair)
{
    const std::string value = read(key);
    // A missing key stays missing; only a word that is present and unknown is replaced in the
    // file.
    if (value.empty())
        return missing;
    if (strcasecmp(value.c_str(), word0) == 0)
        return 0;
    if (strcasecmp(value.c_str(), word1) == 0)
        return 1;
    write(key, repair ? word1 : word0, 1);
    return repair;
}

double real(const char* key, double missing)
{
    const std::string value = read(key);
    return value.empty() ? missing : atof(value.c_str());
}

// An integer in [low, high]; outside it the repair text is written back.
int32_t ranged(const char* key, int32_t missing, int32_t low, int32_t high)
{
    const std::string value = read(key);
    if (value.empty())
        return missing;
    const int32_t v = AoiText_ToInt(value.c_str());
    // Both limits are allowed. With a default of 10 and the range 1 to 12, "12" is taken as it is,
    // while "15" rewrites the key as "10" and returns 10.
    if (v >= low && v <= high)
        return v;
    write(key, AoiText_FromInt(missing), 1);
    return missing;
}

std::string text(const char* key, const char* missing)
{
    const std::string value = read(key);
    return value.empty() ? missing : value;
}

} // namespace

std::string AoiPref_OutputDir() { return folder("camtek_output_dir", "camtek/aoi"); }
std::string AoiPref_PcbDir() { return folder("camtek_pcbfiles_dir", "camtek/pcb"); }
std::string AoiPref_JobSetupDir() { return folder("camtek_jobsetup_dir", "camtek/jobsetup"); }
// The four folders are independent: setting camtek_dir does not move the other three, whose
// defaults start at the data folder and not at this value.
std::string AoiPref_CamtekDir() { return folder("camtek_dir", "camtek"); }

bool AoiPref_ShareName(std::string* out)
{
    // out is written only on success. A name such as jobs\aoi gets a backslash at the end, plain
    // aoi gets a slash, and one that ends in either stays as it is.
    std::string value = read("camtek_sharename");
    if (value.empty())
        return false;
    // A Windows share name (the station's) takes its own separator.
    if (value.back() != '/' && value.back() != '\\')
        value += value.find('\\') != std::string::npos ? '\\' : '/';
    *out = value;
    return true;
}

char AoiPref_FirstByte()
{
    // Only the first character counts, and everything but '0', a missing key included, gives '1'.
    const std::string value = read("camtek_firstbyte");
    return !value.empty() && value[0] == '0' ? '0' : '1';
}

int32_t AoiPref_DefMachineType() { return choice("camtek_def_machinetype", "artwork", "panel", 1, 1); }
int32_t AoiPref_DefLayup() { return choice("camtek_def_layup", "foil", "core", 0, 0); }
int32_t AoiPref_DefPolarity() { return choice("camtek_def_polarity", "positive", "negative", 0, 0); }

int32_t AoiPref_DefRotation()
{
    const std::string value = read("camtek_def_rotation");
    if (value.empty())
        return kAoiRotNone;
    const int32_t degrees = AoiText_ToInt(value.c_str());
    // Three angles are known and turned into rotation codes; another one, say 45, resets the key
    // to "0".
    if (degrees == 0 || degrees == -90 || degrees == 90)
        return degrees == 0 ? kAoiRotNone : degrees < 0 ? kAoiRotMinus90 : kAoiRotPlus90;
    write("camtek_def_rotation", "0", 1);
    return kAoiRotNone;
}

double AoiPref_DefEtch() { return real("camtek_def_etch", 0.0); }
double AoiPref_DefXStretch() { return real("camtek_def_xstretch", 1.0); }
double AoiPref_DefYStretch() { return real("camtek_def_ystretch", 1.0); }

int32_t AoiPref_DefThick()
{
    const std::string value = read("camtek_def_thick");
    return AoiText_ToInt(value.c_str());
}

int32_t AoiPref_DefResolution(int32_t machineType)
{
    // Each machine type has a key and a default of its own, 10 for panel and 7 for artwork, with
    // the same range.
    return machineType ? ranged("camtek_def_resolution_panel", 10, 1, 12) : ranged("camtek_def_resolution_art", 7, 1, 12);
}

std::string AoiPref_DefLayerView() { return text("camtek_def_layerview", "top"); }
std::string AoiPref_DefCalib() { return text("camtek_def_calib", "C0"); }
int32_t AoiPref_DefAlignMethod() { return ranged("camtek_def_alignmethod", 0, 0, 10); }
std::string AoiPref_DefAoiSet() { return text("camtek_def_aoi_set", "2v50"); }

void AoiPref_AoiSets(AoiList<AoiText>* list)
{
    if (!list)
        return;
    // The numbers must run on without a gap: with sets 1, 2 and 4 in the file the list gets 1 and
    // 2.
    for (int n = 1;; n++) {
        const std::string key = "camtek_aoi_set_" + std::to_string(n);
        const std::string value = read(key.c_str());
        if (value.empty() || !AoiList_Push(list, AoiText_New(value.c_str())))
            return;
    }
}

void AoiPref_SetDefMachineType(int32_t value, int set)
{
    // A value other than 0 or 1 stores an empty text, which the reader treats as missing and
    // answers with panel.
    write("camtek_def_machinetype", value == 0 ? "artwork" : value == 1 ? "panel" : "", set);
}
void AoiPref_SetDefLayup(int32_t value, int set) { write("camtek_def_layup", value ? "core" : "foil", set); }
void AoiPref_SetDefPolarity(int32_t value, int set)
{
    write("camtek_def_polarity", value ? "negative" : "positive", set);
}
void AoiPref_SetDefRotation(int32_t code, int set)
{
    // Codes become degrees again, the form AoiPref_DefRotation reads.
    write("camtek_def_rotation", code == kAoiRotMinus90 ? "-90" : code == kAoiRotPlus90 ? "90" : "0", set);
}
void AoiPref_SetDefEtch(double value, int set) { write("camtek_def_etch", AoiText_FromDouble(value), set); }
void AoiPref_SetDefXStretch(double value, int set) { write("camtek_def_xstretch", AoiText_FromDouble(value), set); }
void AoiPref_SetDefYStretch(double value, int set) { write("camtek_def_ystretch", AoiText_FromDouble(value), set); }
void AoiPref_SetDefThick(int32_t value, int set) { write("camtek_def_thick", AoiText_FromInt(value), set); }
void AoiPref_SetDefResolution(int32_t value, int32_t machineType, int set)
{
    write(machineType ? "camtek_def_resolution_panel" : "camtek_def_resolution_art", AoiText_FromInt(value), set);
}
// Null is stored as an empty text, so the next read gives the default "top".
void AoiPref_SetDefLayerView(const char* value, int set) { write("camtek_def_layerview", value ? value : "", set); }
void AoiPref_SetDefCalib(const char* value, int set) { write("camtek_def_calib", value ? value : "", set); }
void AoiPref_SetDefAlignMethod(int32_t value, int set)
{
    // No range check here; AoiPref_DefAlignMethod resets a value outside 0 to 10 when it reads the
    // key.
    write("camtek_def_alignmethod", AoiText_FromInt(value), set);
}
