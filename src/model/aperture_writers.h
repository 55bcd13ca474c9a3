#pragma once
// The writers that the apertures' output operations call, as one table of services that the
// modules owning them (the photoplot writers of the Gerber module, the CAD exports of the
// translators) register at start-up. The apertures sit below those modules, so they reach them
// only through this table.
//
// Results: every writer answers 0 when it wrote its text and nonzero when a write failed (the
// writer has reported the failure) or when it is not available. An entry left null is reported
// on standard error as a missing writer and answers 1 (null for blocks, an empty text for
// texts): nothing is ever taken as written that was not.
//
// Units: sizes are internal units, angles degrees. Item and vertex lists are borrowed.
#include <cstdint>
#include <cstdio>

#include "model/geom_types.h"

class Aperture;
struct SList;
struct Workspace;
struct GbrMacroNames; // the macro names of one RS-274-X file's apertures (Gerber module)
struct ContourBlock;  // a shape's text in the contour and block description language
struct DxfWriter;     // the DXF export's output (translators)
struct VtrPadArgs;    // where a Voltrace outline pad adds its pieces (translators)

struct ApWriterServices {
    // Fire 9XXX aperture descriptions: the contour comment lines of one D-code (table index).
    int (*gbrRoundComment)(Workspace* w, FILE* f, int32_t diameter, int32_t index);
    int (*gbrSquareComment)(Workspace* w, FILE* f, int32_t side, int32_t index);
    int (*gbrRectComment)(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index);
    int (*gbrRoundedRectComment)(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t radius, int upperLeft,
                                 int upperRight, int lowerLeft, int lowerRight, int32_t index);
    int (*gbrOblongComment)(Workspace* w, FILE* f, int32_t width, int32_t height, int32_t index);
    int (*gbrDonutComment)(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t index);
    int (*gbrOctagonComment)(Workspace* w, FILE* f, int32_t size, int32_t index);
    int (*gbrTargetComment)(Workspace* w, FILE* f, int32_t size, int32_t index);
    int (*gbrThermalComment)(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle,
                             int32_t index);
    // The items' description; nothing (0) for a null or empty list.
    int (*gbrItemsComment)(Workspace* w, FILE* f, const SList* items, int32_t index);

    // RS-274-X aperture macros. A macro is written once per file: a name already written is
    // skipped. Write errors also go to *error.
    int (*gbrItemsMacro)(Workspace* w, FILE* f, const SList* items, const char* proposed, const char* macroName,
                         GbrMacroNames* names, int* error);
    int (*gbrThermalMacro)(Workspace* w, FILE* f, int32_t outer, int32_t inner, int32_t gap, double angle,
                           const char* macroName, GbrMacroNames* names, int* error);
    int (*gbrTargetMacro)(Workspace* w, FILE* f, int32_t size, const char* macroName, GbrMacroNames* names,
                          int* error);
    int (*gbrMoireMacro)(Workspace* w, FILE* f, int32_t outer, int32_t ringWidth, int32_t gap, int32_t count,
                         int32_t lineWidth, int32_t lineLength, double rotation, const char* macroName,
                         GbrMacroNames* names, int* error);
    // Makes the name (33 bytes) a valid macro name not yet in the list and enters it; 0, or 2
    // when memory is short.
    int (*gbrNoteMacroName)(GbrMacroNames* names, char* name, int size);
    // The macro name of a source name: the one entered for it before, else a new valid and unique
    // one, entered with it.
    int (*gbrUniqueMacroName)(const char* proposed, char* out, int size, GbrMacroNames* names);
    // RS-274-X aperture definition texts (the part of %ADD after the D-code number).
    char* (*gbrRoundText)(Workspace* w, int32_t diameter, char* out, int size);
    char* (*gbrRectText)(Workspace* w, int32_t x, int32_t y, char* out, int size);
    char* (*gbrOblongText)(Workspace* w, int32_t x, int32_t y, char* out, int size);
    char* (*gbrDonutText)(Workspace* w, int32_t outer, int32_t inner, char* out, int size);
    char* (*gbrOctagonText)(Workspace* w, int32_t size, char* out, int outSize);
    char* (*gbrTargetMacroName)(Workspace* w, int32_t size, char* out, int outSize);

    // Contour and block descriptions (new blocks for the caller, null on failure).
    ContourBlock* (*contourRound)(int32_t diameter);
    ContourBlock* (*contourSquare)(int32_t side, double rotation);
    ContourBlock* (*contourRect)(int32_t width, int32_t height, double rotation);
    ContourBlock* (*contourOblong)(int32_t width, int32_t height, double rotation);
    ContourBlock* (*contourDonut)(int32_t outer, int32_t inner);
    ContourBlock* (*contourOctagon)(int32_t size, double rotation);
    ContourBlock* (*contourItems)(const SList* items);

    // Voltrace ASCII pad shapes (fields after a pad line's layer).
    int (*vtrRoundPadLimited)(FILE* f, int32_t size);
    int (*vtrRoundPad)(FILE* f, int32_t size); // not limited to the largest pad size
    int (*vtrRectPad)(FILE* f, int32_t x, int32_t y);
    int (*vtrOblongPad)(FILE* f, int32_t x, int32_t y);
    int (*vtrAnnularPad)(FILE* f, int32_t outer, int32_t inner);
    int (*vtrOtherPad)(FILE* f, int32_t size);
    int (*vtrOutlinePad)(FILE* f, const SList* items, const VtrPadArgs* args);

    // Vorlax 4.0 pad shapes: the PADSHAPE form of shape number n at the indentation.
    int (*vlxRoundPad)(FILE* f, int n, int indent, int32_t diameter);
    int (*vlxSquarePad)(FILE* f, int n, int indent, int32_t side);
    int (*vlxOblongPad)(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation);
    int (*vlxFingerPad)(FILE* f, int n, int indent, int32_t x, int32_t y, int rotation);
    int (*vlxOctagonPad)(FILE* f, int n, int indent, int32_t size, int rotation);
    int (*vlxAnnularPad)(FILE* f, int n, int indent, int32_t outer, int32_t inner);
    int (*vlxCustomPad)(FILE* f, int n, int indent, const SList* items);

    // Zarnoc ASCII pad shapes; kind is the shape-type object keyword (pad or via).
    int (*zrnRoundPad)(FILE* f, int kind, int32_t size);
    int (*zrnRectPad)(FILE* f, int kind, int32_t x, int32_t y);
    int (*zrnOvalPad)(FILE* f, int kind, int32_t x, int32_t y);
    int (*zrnEllipsePad)(FILE* f, int kind, int32_t x, int32_t y);
    int (*zrnTargetPad)(FILE* f, int kind, int32_t size);
    // shape is the value keyword of the thermal form (136 four spokes at 45 degrees, 137 at 0).
    int (*zrnThermalPad)(FILE* f, int kind, int shape, int32_t outer, int32_t inner, int32_t spoke);
    int (*zrnOutlinePad)(FILE* f, int kind, const SList* vertices);

    // GenCAD pads under the name.
    int (*gencadRoundPad)(FILE* f, const char* name, int32_t size);
    int (*gencadAnnularPad)(FILE* f, const char* name, int32_t size);
    int (*gencadRectPad)(FILE* f, const char* name, int32_t x, int32_t y);
    int (*gencadFingerPad)(FILE* f, const char* name, int32_t x, int32_t y);
    int (*gencadOctagonPad)(FILE* f, const char* name, const SList* vertices);
    int (*gencadHexagonPad)(FILE* f, const char* name, const SList* vertices);
    int (*gencadPolygonPad)(FILE* f, const char* name, const SList* vertices);

    // IPC-D-350 feature records of a D-code.
    int (*ipcItems)(Workspace* w, FILE* f, int32_t dcode, const SList* items);
    int (*ipcRect)(Workspace* w, FILE* f, int32_t dcode, int32_t x, int32_t y);
    int (*ipcOblong)(Workspace* w, FILE* f, int32_t dcode, int32_t x, int32_t y);
    int (*ipcDonut)(Workspace* w, FILE* f, int32_t dcode, int32_t outer, int32_t inner);
    int (*ipcOctagon)(Workspace* w, FILE* f, int32_t dcode, int32_t size);
    int (*ipcTarget)(Workspace* w, FILE* f, int32_t dcode, int32_t size);
    int (*ipcThermal)(Workspace* w, FILE* f, int32_t dcode, int32_t outer, int32_t inner);

    // DXF flashes.
    int (*dxfItems)(DxfWriter* writer, const SList* items);
    int (*dxfRoundFlash)(DxfWriter* writer, int32_t diameter);
    int (*dxfRectFlash)(DxfWriter* writer, int32_t x, int32_t y, double rotation);
    int (*dxfOblongFlash)(DxfWriter* writer, int32_t x, int32_t y, double rotation);
    int (*dxfDonutFlash)(DxfWriter* writer, int32_t outer, int32_t inner);
    int (*dxfTargetFlash)(DxfWriter* writer, int32_t size, int32_t lineWidth, int32_t outer, int32_t inner,
                          double rotation);
    int (*dxfSolid)(DxfWriter* writer, const GeomPoint* corners); // four corners
};

// Replaces the whole table (read it, change your entries, store it back).
void Ap_SetWriterServices(const ApWriterServices& services);
const ApWriterServices& Ap_WriterServices();
void Ap_ClearWriterServices(); // tests

// Reports that a writer is not registered and answers 1.
int Ap_WriterMissing(const char* name);

// Calls the entry with the arguments, or reports it missing (1).
template <class Fn, class... A>
int Ap_CallWriter(Fn ApWriterServices::*entry, const char* name, A... args)
{
    Fn fn = Ap_WriterServices().*entry;
    return fn ? fn(args...) : Ap_WriterMissing(name);
}

// A text writer's text in out (emptied first; left empty when the writer is missing).
template <class Fn, class... A>
char* Ap_CallTextWriter(Fn ApWriterServices::*entry, const char* name, char* out, int size, A... args)
{
    if (!out || size <= 0)
        return out;
    out[0] = '\0';
    Fn fn = Ap_WriterServices().*entry;
    if (!fn) {
        Ap_WriterMissing(name);
        return out;
    }
    return fn(args..., out, size);
}

// A contour block, also stored in *out when given; null when the writer fails or is missing.
template <class Fn, class... A>
ContourBlock* Ap_CallBlockWriter(Fn ApWriterServices::*entry, const char* name, ContourBlock** out, A... args)
{
    Fn fn = Ap_WriterServices().*entry;
    ContourBlock* block = fn ? fn(args...) : nullptr;
    if (!fn)
        Ap_WriterMissing(name);
    if (out)
        *out = block;
    return block;
}

// What the shapes' macro writers share. Keep: the aperture keeps the name (an empty name keeps
// none); 0, or 2 when memory is short. NoteShortMacroName: the aperture's short name in the
// workspace's unit without decimals, made a valid unique macro name, entered and kept.
// TakeKeptMacroName: copies the kept name out (empty without one) and frees it; true when there
// was one. WriteMacroOfItems: the items as a macro under the noted short name.
int Ap_KeepMacroName(Aperture* ap, const char* name);
int Ap_NoteShortMacroName(Aperture* ap, Workspace* w, GbrMacroNames* names);
bool Ap_TakeKeptMacroName(Aperture* ap, char* out, int size);
int Ap_WriteMacroOfItems(Aperture* ap, Workspace* w, FILE* f, const SList* items, GbrMacroNames* names, int* error);
