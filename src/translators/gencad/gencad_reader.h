#pragma once
// The GenCAD 1.4 file reader: lines split into typed tokens, the keyword tables of sections,
// records and keyword values, one line parsed into a record with named fields, GenCAD numbers in
// internal units, and the test whether a file is GenCAD at all.
#include <cstdint>
#include <cstdio>

class CadxLines;
struct Workspace;

constexpr int kGencadMaxTokens = 19;
constexpr int kGencadLineSize = 256;

enum GencadTokenType : int { kGencadText = 1, kGencadInteger = 2, kGencadReal = 3 };

enum GencadSection : int {
    kGcHeader, kGcArtworks, kGcBoard, kGcPads, kGcPadstacks, kGcShapes, kGcComponents, kGcDevices, kGcSignals,
    kGcTracks, kGcLayers, kGcRoutes, kGcMech, kGcTestpins, kGcPowerpins, kGcPseudos, kGcChanges, kGcNoSection
};

enum GencadKeyword : int {
    kGkArc, kGkAttribute, kGkArtwork, kGkCadid, kGkChange, kGkCircle, kGkComponent, kGkCutout, kGkDefine, kGkDesc,
    kGkDevice, kGkDrawing, kGkFhole, kGkFid, kGkFiducial, kGkFilled, kGkGencad, kGkHeight, kGkHole, kGkIntertrack,
    kGkInsert, kGkLayer, kGkLayerset, kGkLine, kGkMask, kGkMechanical, kGkNailloc, kGkNode, kGkNtol, kGkOrigin,
    kGkPackage, kGkPad, kGkPadstack, kGkPart, kGkPin, kGkPincount, kGkPindesc, kGkPinfunct, kGkPlace, kGkPlane,
    kGkPowerpin, kGkPtol, kGkRectangle, kGkRevision, kGkRotation, kGkRoute, kGkShape, kGkSheet, kGkSignal, kGkStyle,
    kGkTestpad, kGkTestpin, kGkText, kGkThickness, kGkTol, kGkTrack, kGkType, kGkUnits, kGkUser, kGkValue, kGkVia,
    kGkVolts, kGkNone
};

struct GencadReader {
    Workspace* w;
    FILE* file;
    CadxLines* lines; // the file's lines, in pieces of the read length: each piece counts as a line
    char* line; // the line split in place, then the untouched copy (one block of 512 bytes)
    char* copy;
    const char* tokenText;
    int tokenType;
    int tokenCount;
    int cursor;
    int types[kGencadMaxTokens + 1];
    char* texts[kGencadMaxTokens + 1];
    int32_t lineNumber;
    long bytes;
    int eof;
    int quiet;
    int unit;     // 0 mils, 1 millimetres, 2 inches
    double scale; // file lengths times scale are in the unit
    const char* path; // names the file in messages; null for none
};

struct GencadPoint {
    int32_t x;
    int32_t y;
};

struct GencadRecord {
    int kind; // 0 none, 1 section start, 2 section end, 3 record line
    int keyword;
    int section;
    int sectionEnd;
    int option;
    const char* name;
    const char* textA;
    const char* textB;
    const char* textC;
    const char* textD;
    const char* textE;
    const char* textF;
    double real;
    int32_t integer;
    int32_t l1, l2, l3;
    GencadPoint p1, p2, p3;
};

GencadReader* Gencad_NewReader(Workspace* w, FILE* file);
void Gencad_FreeReader(GencadReader* r);
void Gencad_ResetReader(GencadReader* r);
// The next line with a token; 0 at the end of the file.
int Gencad_NextLine(GencadReader* r);
void Gencad_InitRecord(GencadRecord* rec);
// 0, or 1 for a record error (reported with the line unless the reader is quiet).
int Gencad_ParseRecord(GencadReader* r, int section, GencadRecord* rec);

// The UNITS record's word and number: the reader's unit and scale.
void Gencad_SetUnits(GencadReader* r, const char* word, int32_t number);

int Gencad_FieldLength(const GencadReader* r, int index, int32_t* out);
int Gencad_FieldPoint(const GencadReader* r, int index, GencadPoint* out);
// True when the length of the token lies beyond the coordinate range (and reads clamped).
bool Gencad_FieldBeyondRange(const GencadReader* r, int index);
int Gencad_FieldReal(const GencadReader* r, int index, double* out);
int Gencad_FieldInt(const GencadReader* r, int index, int32_t* out);

int Gencad_SectionIndex(const char* text);
int Gencad_SectionEndIndex(const char* text);
int Gencad_RecordIndex(const char* text);
int Gencad_UnitIndex(const char* text);
int Gencad_FlipIndex(const char* text);
int Gencad_LayerWordIndex(const char* text);
int Gencad_PadKindIndex(const char* text);
int Gencad_MirrorIndex(const char* text);
// The prefix index (5 none) and its number (0 when none).
int Gencad_NumberedLayerIndex(const char* text, int32_t* number);

const char* Gencad_SectionName(int index);
const char* Gencad_SectionEndName(int index);
const char* Gencad_RecordName(int index);
const char* Gencad_UnitName(int index);
const char* Gencad_FlipName(int index);
const char* Gencad_LayerWordName(int index);
const char* Gencad_PadKindName(int index);
const char* Gencad_MirrorName(int index);
const char* Gencad_NumberedLayerName(int index);

// 1 when the file holds at least two sections whose records parse without error within its
// first 255 lines; the file is rewound.
int Gencad_Recognise(Workspace* w, FILE* file);
