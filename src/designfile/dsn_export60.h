#pragma once
// The version 6.0 design file: the open design, or the open panel flattened into a plain design,
// written in the older revision for installations that still read only that one.
//
// The export uses the section order and most records of the current format but only what the
// older revision knows: no layer spans, symbols, panel or text-variable sections, items naming
// their layers, texts as shown, the older flash, via and pin forms, "*LAYERSWID3" and
// "*APERTURES1". Only eight aperture shapes exist there ("Round", "Square", "Rectangle",
// "Oblong", "Target", "Thermal", "Donut", "Octagon"); every other aperture, and a shape at a
// rotation the older revision cannot show, is written as a custom aperture drawing in
// "*CAP_LIBRARY" under a name of its own.
//
// Names of converted apertures: the short name in the settings' unit and resolution, with "_"
// and the rotation in whole degrees (0 to 359) when the rotation is a quarter turn; a name of 32
// characters or more becomes "Custom7Aper" and the D-code index. The older reader expects each
// "*CAP" name once, so a name that an earlier aperture or a custom aperture of the library holds
// already (without regard to case) is made unique: "Custom7Aper" and the index, and then "_2",
// "_3", ... until it is free.
//
// The design rules go in the older "*DRC_RULES" form (each pass's layers as one number list,
// only the track, pad, outline and minimum checks), the acid trap, sliver, bridge and layer
// compare results in their own "*..._ERROR" sections, and the rule violations with the older
// object forms. Sections whose older form belongs to subsystems not built yet (NC paths, the
// other analysis results, blocks of nets and parts kept as text) are left out; the export names
// them in warning 986/1 rather than writing them in a form the older reader cannot take.
#include <cstdint>
#include <string>
#include <vector>

#include "designfile/dsn_file.h"

class Aperture;

constexpr int kDsn60NameSize = 32;

// The older name, sizes and shape flag of one aperture; `custom` when it has to become a custom
// aperture drawing. The name is not yet made unique (see Dsn60_ApertureNames).
struct Dsn60Aperture {
    int32_t index = -1;
    std::string name;
    int32_t size[2] = {0, 0};
    int shapeFlag = 0;
    int custom = 0;
};

// Fills the entry for the aperture at D-code `index`; answers its custom flag.
int Dsn60_ApertureName(Workspace* w, int32_t index, const Aperture* ap, Dsn60Aperture* out);
// Every defined entry of the D-code table in index order, with unique names for the custom ones.
std::vector<Dsn60Aperture> Dsn60_ApertureNames(Workspace* w);

// The older custom aperture library: library 0's definitions, then a "*CAP" drawing of every
// aperture that becomes a custom one.
int Dsn60_WriteCapLibrary(Workspace* w, const std::vector<Dsn60Aperture>& names, DsnOut* out);
// "*APERTURES1" with one line per defined entry.
int Dsn60_WriteApertures(const std::vector<Dsn60Aperture>& names, DsnOut* out);

// The section sequences; 0 written, 1 a write failed.
int Dsn_Write60(Workspace* w, DsnOut* out, const char* dbName);
int Dsn_Write60Panel(Workspace* w, DsnOut* out, const char* dbName);

// The operations behind the export commands: write the file at `path` (its file name is the
// database name) through a temporary file renamed over the target. 1 written; 0 when it could not
// be written (794/31 reported, no file left behind). What was left out is reported as 986/1.
int Dsn_Export60(Workspace* w, const char* path);
int Dsn_Export60Panel(Workspace* w, const char* path);
// Operations 10892 ("export_60_database@") and 11186 ("export_60_paneldb@"): the export of the
// statement's file name under the notice 794/30; 1 written.
void Dsn_RegisterExport60Ops();
