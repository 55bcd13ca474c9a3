#pragma once
// What the Gerber reader lets the modules above it replace: the Gerber module's one services table
// (see platform/os/svc_table.h for the kinds of entries). Every entry's comment says what its default
// does.
#include <cstdint>

#include "platform/os/svc_table.h"

struct Box;
struct Layer;
struct SList;
struct Workspace;
struct ZzPreview;

struct GbrServices : SvcTable {
    GbrServices();

    // A custom aperture read from a file (a named definition of dark and clear items, "D<number>")
    // for the D-code at the table index; takes the items over; 1 when the D-code was defined, else
    // the reader reports the shape as unavailable. areaBox, when not null, is the box of the area
    // the items image (as the custom aperture unites and chords them), which the reader knew
    // from making them. Default (the reader's own): the items become a definition of the design's
    // own list and the D-code a custom aperture of their extents.
    Service<int(Workspace* w, int32_t index, const char* name, SList* items, const Box* areaBox)> customAperture;
    // ZedeZivi's placement: a copy of every object of the source layer onto the target layer,
    // moved by (dx, dy) at scale 1; 1 when copied. The shell gives the editing commands' layer
    // copy; without it nothing is copied, which is reported, and the answer is 0.
    Service<int(Workspace* w, Layer* source, Layer* target, int32_t dx, int32_t dy)> copyLayer;
    // The view zoomed to the extents of what is shown (the shell's); default: nothing.
    Service<void(Workspace* w)> zoomExtents;
    // ZedeZivi's confirmation: the arrangement drawn over the main window with the view set to
    // the film (the view before it remembered); a null preview puts the remembered view back.
    // The shell's; without it nothing is drawn and the question comes alone.
    Service<void(Workspace* w, const ZzPreview* preview)> showFilmPreview;
    // A command's status-line text. Default (the Gerber module's own): the text kept as the
    // settings' prompt for the next repaint of the status line.
    Service<void(Workspace* w, const char* text)> showStatusText;
};

// The Gerber module's table: filled at start-up.
GbrServices& Gbr_Services();
