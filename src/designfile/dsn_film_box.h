#pragma once
// The film box: the rectangle of photoplotter film the design is plotted on, kept in the settings
// as {left, top, right, bottom} in internal units with its origin type, and the Setup Filmbox
// dialog (command 167) that changes it through the journaled statements "setfilmbox@" and
// "setfilmboxorigin@", so a macro replays the change.
//
// Origin types: 1 lower left, 2 upper left, 3 centre, 4 upper right, 5 lower right. Placing the
// box on its origin turns any other value into 3. The recent film sizes are the design's film box
// entries (Film_StoreSetting: width, height, origin type).
#include <cstdint>

struct PanelSettings;
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

enum FilmOrigin : int32_t {
    kFilmLowerLeft = 1,
    kFilmUpperLeft = 2,
    kFilmCentre = 3,
    kFilmUpperRight = 4,
    kFilmLowerRight = 5,
};

// The panel's outline (PanelSettings::Outline) becomes the film box: origin type 3 (centred) when
// the outline does not start at the origin, else 1; the panel size joins the recent sizes. Nothing
// without settings.
void Film_SetBoxFromPanel(Workspace* w, const PanelSettings* panel);

// Places the box on its origin type, keeping its width and height: lower left (0, h, w, 0), upper
// left (0, 0, w, -h), upper right (-w, 0, 0, -h), lower right (-w, h, 0, 0); centred otherwise
// with the odd unit on the negative side (a width of 11 runs from -6 to 5).
void Film_ApplyOrigin(Workspace* w);

// "setfilmbox@": remembers the size (right - left, top - bottom) with the current origin type
// among the recent sizes, stores the box as given (not placed on its origin) and marks the design
// modified. 1; 0 without settings or for a corner beyond the coordinate range (nothing changed).
int Film_SetBoxOp(Workspace* w, int32_t left, int32_t top, int32_t right, int32_t bottom);
// "setfilmboxorigin@": stores the origin type, then places the box on it. 1; 0 without settings.
int Film_SetOriginOp(Workspace* w, int32_t origin);

// The unit film sizes are shown and read in: inch for a mil workspace, millimetre otherwise.
int Film_DialogUnit(const Workspace* w);

// The Setup Filmbox dialog: 1 for OK (its statements issued), 0 for Cancel.
int Film_SetupDialog(Workspace* w, UiWindow* owner);
const UiDlgTemplate* Film_DialogTemplate();

// Registers command 167 (Setup > Film Box) and operations 10090 "setfilmbox@" and 10400
// "setfilmboxorigin@".
void Film_RegisterCommands();
