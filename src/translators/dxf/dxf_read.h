#pragma once
// Reading a DXF file (text form) into the drawing model: the group-code reader, the section
// frame (HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS up to EOF) and the recogniser.
//
// A group is a code line and a value line. A long value line is one value, never the start of the
// next group: past kDxfLineLimit characters the rest of it is dropped. A negative code ends the input (end of file, an
// unreadable code line, a cancelled meter).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "translators/cadcore/cadx_lines.h"
#include "translators/dxf/dxf_model.h"

constexpr size_t kDxfLineLimit = 65536;
// A coordinate beyond this many drawing units is no drawing's: its entity is left out (said),
// rather than the whole drawing being scaled down to reach it.
constexpr double kDxfCoordinateLimit = 1e10;
// A polyline bulge beyond this is an arc all but a whole turn whose radius is a quarter-million
// times its chord: its entity is left out (said).
constexpr double kDxfBulgeLimit = 1e6;
// An INSERT array (columns times rows) of more copies than this is left out (said).
constexpr int64_t kDxfMaxArray = 100000;

struct DxfGroup {
    int extrusionAnswer = 0; // 0 not asked, 1 continue, 2 cancel
    int cancelRequest = 0;
    int progressCancelled = 0;
    int line = 0;
    int code = -1;
    int ival = 0;
    double rval = 0.0;
    std::string text;
    DxfLtype* linetype = nullptr;
    DxfLayer* layer = nullptr;
    DxfStyle* style = nullptr;
};

// The once-only warnings of one import.
struct DxfWarnings {
    int badLtypeName = 0, badStyleName = 0, badLayerName = 0;
    int extrusionAsked = 0;
    int nulSaid = 0, longLineSaid = 0;
};

// One read: the reader being filled, the open file, the current group and the progress.
struct DxfInput {
    DxfReader* reader = nullptr;
    FILE* file = nullptr;
    CadxLines lines {kDxfLineLimit, CadxLongLine::kCut}; // over file, from its first read on
    DxfGroup group;
    DxfWarnings* warnings = nullptr;
    long long total = 1;     // bytes, for the meter
    long long done = 0;
    long long sinceUpdate = 0;
    bool meter = false;      // a progress meter is open
    bool worldPoints = false; // the entity being read has world points: its extrusion is not asked about
    bool endSeen = false;     // the EOF group came: the file is whole
    std::string section;      // the section being read, or the last one read ("" before the first)
    bool sectionEnded = false; // its ENDSEC came
    // The entity being read, where it starts, and a value of it no drawing holds (its line and
    // the reason, catalogue 373/number): the entity is then left out, and that is said.
    int entityLine = 0;
    int refusedLine = 0, refusedReason = 0;
    std::string cutEntity; // the entity the end of the input cut, left out
    int cutEntityLine = 0;
};

// Reads the file at path into a new reader; null after a failure (reported). new design 1 means
// the import starts a new design (the reader's append flag is its negation). w may be null.
// maxExpanded becomes the reader's limit of what the drawing may convert into.
std::unique_ptr<DxfReader> Dxf_ReadFile(Workspace* w, const char* path, int newDesign, DxfWarnings* warnings,
                                        int64_t maxExpanded = kDxfMaxExpanded);
// The same from an open stream, without a meter (the fuzz target and tests); the stream stays open.
std::unique_ptr<DxfReader> Dxf_ReadStream(Workspace* w, FILE* f, const char* path, DxfWarnings* warnings);

int Dxf_ReadGroup(DxfInput* in);       // non-zero while groups come
bool Dxf_ReadLine(DxfInput* in, std::string* line);
void Dxf_SkipToCode(DxfInput* in, int code);
bool Dxf_GroupIs(const DxfGroup& g, const char* keyword); // exact, case-sensitive

// 0 a DXF file, 1 not (or unreadable).
int Dxf_RecogniseFile(Workspace* w, const char* path);

// Shows catalogue message 373/number formatted with the line, reason and line text (warning box
// titled 373/3) and on standard error.
void Dxf_ReportLine(DxfInput* in, int reasonNumber);
// The same for what the drawing loses (a value read as 0 or as the limit): a box with the stop
// icon, which fails the statement of a batch run.
void Dxf_ReportLoss(DxfInput* in, int reasonNumber);
// Any text of a loss, so told.
void Dxf_ReportLoss(Workspace* w, const char* text);
// Marks the entity being read as holding a value no drawing holds (the first such value counts).
void Dxf_RefuseEntity(DxfInput* in, int reasonNumber);
