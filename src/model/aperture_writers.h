#pragma once
// What the apertures' output operations share. The writers they call belong to the modules that
// own the formats (the photoplot writers of the Gerber module, the CAD exports of the
// translators), which sit above the apertures: they are entries of the model's services table
// (model/model_services.h), where their results and units are described.
#include <cstdint>
#include <cstdio>

#include "model/geom_types.h"

class Aperture;
struct SList;
struct Workspace;
struct GbrMacroNames; // the macro names of one RS-274-X file's apertures (Gerber module)
struct ContourBlock;  // a shape's text in the contour and block description language

// A contour block a writer made, also stored in *out when given (null stays null).
inline ContourBlock* ApBase_StoreBlock(ContourBlock** out, ContourBlock* block)
{
    if (out)
        *out = block;
    return block;
}

// What the shapes' macro writers share. Keep: the aperture keeps the name (an empty name keeps
// none); 0, or 2 when memory is short. NoteShortMacroName: the aperture's short name in the
// workspace's unit without decimals, made a valid unique macro name, entered and kept.
// TakeKeptMacroName: copies the kept name out (empty without one) and frees it; true when there
// was one. WriteMacroOfItems: the items as a macro under the noted short name.
int ApBase_KeepMacroName(Aperture* ap, const char* name);
int ApBase_NoteShortMacroName(Aperture* ap, Workspace* w, GbrMacroNames* names);
bool ApBase_TakeKeptMacroName(Aperture* ap, char* out, int size);
int ApBase_WriteMacroOfItems(Aperture* ap, Workspace* w, FILE* f, const SList* items, GbrMacroNames* names, int* error);

// One piece of a shape's outline for the writers of formats that keep arcs: a straight edge from
// the start to the end, or an arc about the centre from the start to the end, clockwise when
// told.
struct ApOutlineSegment {
    GeomPoint start {};
    GeomPoint end {};
    GeomPoint centre {};
    bool arc = false;
    bool clockwise = false;
};
