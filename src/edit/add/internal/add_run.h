#pragma once
// The workspace's Add record and what the Add command files share. The record lives from the
// first Add command to the workspace's end; the fields of the running command are valid from its
// start event to its end (commands never nest: a transparent command only suspends).
#include <cstdint>

#include "core/text_style_rec.h"
#include "model/capdef.h"
#include "model/draw_attr.h"
#include "model/geom_types.h"

struct PartDef;
struct PickFilter;
struct PlacedComp;
struct SelList;
struct SList;
struct Workspace;

constexpr int kAddPromptSize = 80;

// The typed text of Add Text and Add Variable Text.
struct AddTyping {
    char text[512];       // lines separated by carriage returns
    int32_t length;
    GeomPoint lineOrigin; // the start of the line the caret is on
    GeomPoint pen;        // the caret
    int32_t echoShown;    // the typed text is drawn (exclusive-or)
    int32_t caretShown;
    int32_t marksShown;   // fitted text: the two points are marked
};

struct AddRun {
    SList* vertices;      // the outline under construction; owned, null when none
    DrawAttr snapshot;    // Add Line: the attribute in force when the line began
    LayerSpan spanSnapshot;
    int32_t savedWidth;   // Add Polygon and the void commands: the width put back at the end
    int32_t savedAperture;
    DrawAttr savedAttr;   // Add Border: the attribute put back at the end
    SList* detachedBorder; // Add Border: the design's border kept aside while suspended
    PickFilter* filter;   // the void commands' polygon filter
    GeomPoint kept[2];    // first and second point kept aside while suspended
    // Filled ellipse size (0 unset).
    int32_t ellipseWidth;
    int32_t ellipseHeight;
    int32_t ellipseStep;
    // Add Pin.
    int32_t pinType;
    int32_t pinNumberingDisarmed; // 0: the next Add Pin proposes its first name afresh
    // Add Refdes and Add Device Name.
    int32_t textHeight;   // remembered between commands; 0 unset
    TextStyle savedStyle;
    const char* placedText; // "REF" or "DEVNAME" while one is placed, else null
    // Add Part.
    PartDef* currentPart; // the part chosen to place (in the current library); not owned
    PlacedComp* ghost;    // follows the cursor or waits at its drop point; in no list
    PlacedComp* spare;    // the ghost's copy whose image is erased when it moves
    SelList* ghostList;   // the ghost as the drag list of rubber band 17
    PartDef* workingPart; // the design's part with its anchor on a pin; shares its lists
    PartDef* designPart;  // the design's part the working copy stands for
    GeomPoint homeAnchor;
    GeomPoint dropPoint;  // where a dropped ghost waits
    int32_t dropped;      // 1 once the ghost was dropped and waits for commit
    int32_t snapWasOn;    // object snap when placement began
    int32_t snapBeforeDrag; // object snap while a text of the ghost is dragged
    int32_t recordingOff; // 1 while placement holds the journal's recording off
    int32_t libItemKind;  // 1 parts
    char chosenCap[kCapDefNameSize]; // the custom aperture definition "openlibitem@" 1 chose
    char refdes[32];
    char devname[32];
    int32_t askInexact;  // 1 until "Always" answers the inexact-match question
    int32_t askSet;
    char prompt[kAddPromptSize];
    AddTyping typing;
};

namespace add {

// The record, made on first use; null without a workspace.
AddRun* runOf(Workspace* w);
bool macroPlays(const Workspace* w);
GeomPoint firstPoint(const Workspace* w);
GeomPoint secondPoint(const Workspace* w);
void setFirst(Workspace* w, GeomPoint p);
void setSecond(Workspace* w, GeomPoint p);
int32_t commandId(const Workspace* w);
bool inEditor(const Workspace* w, int editor);

// The guards of a point: 0 when the point is to be ignored (the layer is shown dimmed, or the
// current layer takes no data; each reported).
int pointAllowed(Workspace* w);
// The start's NC-layer warning.
void warnAtStart(Workspace* w);

// Creation: closes the open undo step and answers the editor's item list and whether it is the
// design's. finish: marks the editor modified and draws the item at once when the workspace
// draws as it goes (composite drawing mode). Both accept a null item.
SList* beginCreate(Workspace* w, int* isDesign);
void finish(Workspace* w, const void* item);
// The attribute of a new object of the command in the current editor (not the Symbol editor).
DrawAttr shapeAttr(Workspace* w, bool lineLike);
// A vertex list made into a LINE item (Symbol editor: the span variant with the span given).
void createLine(Workspace* w, SList* vertices, const DrawAttr* attr, const LayerSpan* span);
// An arc (or, sectorized, its chords) counter-clockwise from start to end; a full circle when
// start equals end (chords) or as a CIRC item when asked.
void createArc(Workspace* w, GeomPoint centre, int32_t radius, GeomPoint start, GeomPoint end);
void createCircle(Workspace* w, GeomPoint centre, int32_t radius, GeomPoint sizePick);

// The status-line prompt as it stands (the void commands' prompts have no ending).
void showPromptText(Workspace* w, const char* text);
// The prompt joined from catalogue module 148 (zero-terminated list of numbers).
void promptOf(Workspace* w, const int* numbers);
// The vertex list: made on first use holding `first`; freed.
SList* ensureVertices(Workspace* w, GeomPoint first);
void freeVertices(Workspace* w);
// The vertex list's last edge drawn in a mode with the current attribute.
void drawLastEdge(Workspace* w, int mode);
// The drawing mode of new objects: 6 when the current layer is a clear member of the shown
// composite, else 0.
int compositeMode(Workspace* w);
void rubberBand(Workspace* w, int32_t shape, const GeomPoint* anchor, const GeomPoint* second = nullptr);
void offerPointUndo(Workspace* w, bool on);
void restoreEditorToolbar(Workspace* w);

} // namespace add
