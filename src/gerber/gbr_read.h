#pragma once
// Reading one Gerber file (RS-274-D or RS-274-X) into the current layer of the CAM design: the
// parse context of a read, the block loop with the modal state of the language, the RS-274-X
// parameter blocks and aperture definitions, and the drawing layer that converts file points and
// hands them to the photoplot interpreter.
//
// Results of a read: 0 read completely; 3 the file cannot be opened (or the user cancelled at the
// question on arcs without centre); 9 cancelled at the meter; 18 a D-code outside D10 to D9999 was
// selected or defined; 19 a coordinate fell outside the internal range (the objects through such a
// point are left out, their first line is reported, and the read goes on). What was read before a
// stop stays in the design.
//
// Shape: the block reader (gbr_block.h) gives blocks, the record reader (gbr_records.h) statements
// in file units, and the read here is the builder that applies each record to the design; it pulls
// the records from a source (gbr_records.h), so that it can be given records without a file.
//
// Notices: every warning of a read (a statement that is read but not applied, an aperture whose
// shape is not available, a full step-and-repeat table ...) is reported through the catalogue and
// kept in the workspace's notice list of the last top-level read, so batch runs and tests can see
// them.
#include <cstdint>
#include <vector>

#include "model/geom_types.h"

struct GbrFile;
struct GbrReader;
struct GbrRecordSource;
struct GbrRun;
struct Layer;
struct SList;
struct Workspace;

enum GbrReadResult : int {
    kGbrReadOk = 0,
    kGbrReadChainNoLayer = 1,
    kGbrReadCannotOpen = 3,
    kGbrReadCancelled = 9,
    kGbrReadBadDcode = 18,
    kGbrReadOutOfRange = 19,
};

// The parse context of a top-level read; an included file shares its parent's.
struct GbrParseContext {
    GbrRun* run;       // the run the context's file is read in, set by the read while it lasts
    GbrReader* reader; // the block reader of the file being read now (an included file's its own)
    int32_t zeros;
    int32_t coordMode; // 0 absolute, 1 incremental
    int32_t formatType;
    int32_t units; // 0 inch, 1 mm
    int32_t xIntDigits;
    int32_t xDecDigits;
    int32_t yIntDigits;
    int32_t yDecDigits;
    int32_t imagePolarity; // the background: 1 dark (negative image), -1 clear
    int32_t initialPolarity;
    int32_t layerPolarity; // 1 dark, -1 clear
    int32_t mirror;        // 0 none, 1 A, 2 B, 3 both
    int32_t rotation;      // 0, 90, 180, 270
    int32_t srCountX;
    int32_t srCountY;
    double srStepI; // file units
    double srStepJ;
    uint8_t srIndex; // 0 none
    int32_t axisA;   // 0 X, 1 Y, 2 Z
    int32_t axisB;
    // Image justify (IJ), applied to what the read made once it is complete: whether a statement
    // gave it, and per axis the kind (-1 centre, 0 left) and the offset from the origin (internal
    // units) of the image's left or lower edge.
    int32_t justifyGiven;
    int32_t justifyA;
    int32_t justifyB;
    int32_t justifyOffsetA;
    int32_t justifyOffsetB;
    // 1 after IPNEG: the read images the inverse of its objects over the image's extent.
    int32_t negativeImage;
    // 1 when the layer the read started on held data before it: what the read made cannot be
    // told from what was there, so a justify does not move it.
    int32_t layerHeldData;
    double scaleA;
    double scaleB;
    char layerName[16];
    char endOfBlock;
    int32_t composite;      // -1 none
    int32_t compositeEntry; // -1 none
    Layer* layer;
    int32_t offsetA; // internal units
    int32_t offsetB;
    int32_t offsetFlag;
    // Aperture-level transforms (LM, LR, LS) in force: mirror 0 none, 1 X, 2 Y, 3 XY.
    int32_t loadMirror;
    double loadRotation;
    double loadScale;
    int32_t includeDepth;
    // Knockouts (KO): the layer of a border (K) that the end of the read that made the context
    // draws (null: none) and its width; the polarity (1 dark, -1 clear; 0 none) of a statement
    // whose body is the next block of its section.
    Layer* knockoutLayer;
    int32_t knockoutWidth;
    int32_t knockoutPending;
    // 1 while the attribute dictionary gives the aperture function NonConductor (TA): the apertures
    // defined meanwhile draw copper that carries no signal.
    int32_t nonConductorFunction;
};

// A new context from slot 0 of the settings for the layer (null: none) and composite (-1 none).
GbrParseContext* Gbr_NewParseContext(Workspace* w, Layer* layer, int32_t composite);
void Gbr_FreeParseContext(GbrParseContext* ctx);

// Reads the file at the path; see the results above. The origin becomes the interpreter's
// absolute offset. srIndex is nonzero only for a nested read of a placed sub-file. A given
// context is used and not freed; without one the read makes its own. A context that is being read
// (an included file's) names its run, which the read joins; otherwise the read makes a run of its
// own.
int Gbr_ReadFile(Workspace* w, const char* path, int32_t composite, int srIndex, int32_t originX, int32_t originY,
                 GbrParseContext* ctx);
// The same over an open source (memory or file), which stays open; name is for messages.
int Gbr_ReadSource(Workspace* w, GbrFile* file, const char* name, int32_t composite, int srIndex, int32_t originX,
                   int32_t originY, GbrParseContext* ctx);
// The same in the given run: the files an import reads, and callers that look at the run
// afterwards. A given context reads in the run while the read lasts.
int Gbr_ReadFileIn(GbrRun* run, Workspace* w, const char* path, int32_t composite, int srIndex, int32_t originX,
                   int32_t originY, GbrParseContext* ctx);
int Gbr_ReadSourceIn(GbrRun* run, Workspace* w, GbrFile* file, const char* name, int32_t composite, int srIndex,
                     int32_t originX, int32_t originY, GbrParseContext* ctx);
// The same over records that a source gives (a list of records in tests): the builder applies
// them as it applies a file's. The Fire 9XXX comments, which read on in their file, read nothing
// here.
int Gbr_ReadRecordsIn(GbrRun* run, Workspace* w, const GbrRecordSource& source, const char* name, int32_t composite,
                      int srIndex, int32_t originX, int32_t originY, GbrParseContext* ctx);

// The notices of the last top-level read on the workspace (and of the import around it):
// catalogue (module, number) pairs, in order; empty before the first.
struct GbrNotice {
    int module;
    int number;
};
std::vector<GbrNotice> Gbr_Notices(const Workspace* w);
// Adds a notice to the workspace's list and reports it through the catalogue, once per
// (module, number) and read. A null workspace keeps no list: the notice is only reported.
void Gbr_Notice(Workspace* w, int module, int number, const char* argument);
void Gbr_ClearNotices(Workspace* w);

// The centre of an arc from start to end with offsets (I, J) in file units. In quadrant mode the
// offsets count without their signs: of the four centres they give, the one that makes an arc of
// at most 90 degrees in the direction (5 clockwise, 4 counter-clockwise) whose radii at its two
// ends agree best; an end equal to the start takes its signs from the direction and is moved by
// one file unit.
void Gbr_ArcCentre(int32_t sx, int32_t sy, int32_t* ex, int32_t* ey, GeomPoint* centre, int32_t i, int32_t j,
                   int direction, int fullCircle);

// The drawing layer: file points converted (raw offset, slot 0) and handed to the run's
// interpreter. Each answers 0, or 19 when a coordinate was clamped (the clamped point is used all
// the same).
int Gbr_MoveTo(GbrRun* run, Workspace* w, GeomPoint p, int32_t dcode, int32_t tag);
int Gbr_DrawTo(GbrRun* run, Workspace* w, GeomPoint p, int32_t dcode, int32_t tag);
int Gbr_FlashAt(GbrRun* run, Workspace* w, GeomPoint p, int32_t dcode, int32_t tag);
int Gbr_BeginArea(GbrRun* run, Workspace* w, GeomPoint p, int32_t tag, int polarity);
int Gbr_AreaPointAt(GbrRun* run, Workspace* w, GeomPoint p);
int Gbr_ArcTo(GbrRun* run, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction,
              int32_t dcode, int32_t tag);
int Gbr_AreaArcTo(GbrRun* run, Workspace* w, GeomPoint centre, GeomPoint start, GeomPoint end, int direction);
// Gbr_DrawTo, Gbr_FlashAt and Gbr_AreaPointAt of a point the caller has converted already: q and
// converted are what Gbr_ConvertPointCached gave for it with the run's cache and raw offset, so
// that a point whose range was checked is not converted twice.
int Gbr_DrawToConverted(GbrRun* run, Workspace* w, GeomPoint q, int converted, int32_t dcode, int32_t tag);
int Gbr_FlashAtConverted(GbrRun* run, Workspace* w, GeomPoint q, int converted, int32_t dcode, int32_t tag);
int Gbr_AreaPointAtConverted(GbrRun* run, Workspace* w, GeomPoint q, int converted);
int Gbr_Flush(GbrRun* run, Workspace* w, int32_t tag);
// A displacement in internal units (a step of a step-and-repeat grid) as the data it displaces
// are placed: turned by the rotation statement, then mirrored, turned and scaled by the
// interpreter's transform, without its origin. Sums are taken in 64 bits and clamped to the
// coordinate limit.
GeomPoint Gbr_TransformStep(const GbrRun* run, int32_t dx, int32_t dy);
// Where the file's origin (0, 0) is drawn by the transform in force: the origin of an aperture
// block's objects.
GeomPoint Gbr_FileOrigin(const GbrRun* run, Workspace* w);
