#pragma once
// AutoImport: every data file of one job folder recognised and imported in one run, each
// Gerber-family, Barco or HP-GL file onto a layer of its own named after the file, aperture files
// loaded before the Gerber files they pair with, NC files with a tool table of their own.
//
// Glossary
//   type         what a file was recognised as (AutoImpType); 0 Unknown
//   import mark  1 when the file is to be imported (pre-set from the job's import defaults)
//   format       the coordinate format of a Gerber or NC file; invalid until recognised
//   pairing      the aperture file to load before a Gerber file: by equal base name when more than
//                one aperture file is marked, else the single one before every Gerber file
//   scan options which recognisers run (AutoImpBit), cleared by the [AutoImport] Scan_For_ keys
#include <cstdint>
#include <string>
#include <vector>

#include "core/ws_records.h"
#include "gerber/gbr_guess.h"

struct ArlEntry;
struct Workspace;

enum AutoImpType : int32_t {
    kAiUnknown = 0, kAiRs274d = 1, kAiRs274x = 2, kAiRs274xNoApertures = 3, kAiFire = 4, kAiBarco = 5,
    kAiGap = 6, kAiAperture = 7, kAiHpgl = 8, kAiHpgl2 = 9, kAiDxf = 10, kAiNcData = 11, kAiDesign = 12,
    kAiIpc350 = 13, kAiIpc356 = 14, kAiAscii = 15, kAiDocument = 16,
};
constexpr int kAiTypeCount = 17;

enum AutoImpBit : uint32_t {
    kAiBitApertures = 0x01, kAiBitGerber = 0x02, kAiBitBarco = 0x04, kAiBitHpgl = 0x08, kAiBitDxf = 0x10,
    kAiBitNc = 0x20, kAiBitIpc = 0x40, kAiBitDesign = 0x80,
};

enum AutoImpNcKind : int32_t { kAiNcSm1000 = 0, kAiNcSm3000 = 1, kAiNcExcellon = 2 };

struct AutoImpFormat {
    int32_t valid = 0;
    int32_t units = 2;           // 0 inch, 1 mm, 2 unknown
    int32_t mode = 2;            // 0 absolute, 1 incremental, 2 unknown
    int32_t zeroSuppression = 2; // 0 leading omitted, 1 trailing omitted, 2 unknown
    int32_t integerDigits = 0;
    int32_t decimalDigits = 0;
    int32_t aperturesDefined = 0;
};

// An aperture-list flavour: a template, the name it goes by and the extension of its lists.
struct AutoImpFlavour {
    std::string name;
    std::string templatePath;
    std::string extension;
};

struct AutoImpFile {
    std::string path;
    int32_t type = kAiUnknown;
    int32_t firstType = kAiUnknown;
    int64_t size = 0;
    int32_t import = 0;
    int32_t applyToAll = 0;
    bool hasFlavour = false;
    AutoImpFlavour flavour;
    std::string referringFile;    // a Fire file named by another's NEXT or SUBF: that file's path
    std::string mappedAperture;   // Gerber files: the aperture file's path loaded before it
    AutoImpFormat format;
    AutoImpFormat formatAsDetected;
    int32_t hpglProbe[3] = {0, 0, 0};
    int32_t ncKind = kAiNcExcellon;
    int32_t ncMill = 0;
};

struct AutoImpJob {
    Workspace* workspace = nullptr;
    AutoImpFormat defaultFormat;
    std::vector<AutoImpFile> files;
    int32_t apertureFileCount = 0;
    std::string singleApertureFile; // path; empty for none
    std::string directory;
    int32_t perFileScan = 0;
    uint32_t scanOptions = 0xff;
    uint32_t importDefaults = 0xff;
    int64_t maxApertureFileSize = 32767;
    GbrGuessSession guess;
    std::vector<AutoImpFlavour> flavours;
};

// The type's display name ("Unknown" for a value out of range).
const char* AutoImp_TypeName(int32_t type);
// The Format column's text of the entry.
std::string AutoImp_FormatText(const AutoImpJob& job, const AutoImpFile& file);

// File list.
AutoImpFile* AutoImp_AddFile(AutoImpJob* job, const char* path, int64_t size);
AutoImpFile* AutoImp_FindFile(AutoImpJob* job, const char* path); // without regard to case
void AutoImp_SortFiles(AutoImpJob* job, int how);                 // 0 extension, 1 path, 2 size; stable
// Lists the job's directory: every regular file that is not hidden, with its size; a link to a file
// outside the folder is left out with a warning. 0 when it could not be read.
int AutoImp_ListFiles(AutoImpJob* job);

// Recognition: 0 done, 2 cancelled.
int AutoImp_RecogniseAll(AutoImpJob* job);
void AutoImp_FormatFromGuess(AutoImpFormat* format, const FormatGuess& guess);
int AutoImp_HasGapHeader(const AutoImpFile& file);

// Pairing of aperture files with Gerber files, and the import of everything marked.
void AutoImp_PairApertureFiles(AutoImpJob* job);
void AutoImp_ImportAll(AutoImpJob* job);

// The whole job without dialogs: 0 without a workspace or directory, 1 after an import, 2 when
// the scan was cancelled.
int AutoImp_RunOp(Workspace* w, const char* directory, int ncOnly);
int AutoImp_Op(Workspace* w, const char* directory);
int AutoImp_NcOp(Workspace* w, const char* directory);

// The choices of the directory page that the operations use for the rest of the workspace's run.
struct AutoImpChoices {
    int32_t scanEachGerber = 0;
    int32_t english = 0;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotAutoImport{"AutoImport choices"};
AutoImpChoices& AutoImp_RememberedChoices(Workspace* w); // w not null

// Registers operations 10431 "Auto_Import@" and 10954 "Auto_Import_NCData@" and the commands 111
// and 1200.
void AutoImp_RegisterOps();
