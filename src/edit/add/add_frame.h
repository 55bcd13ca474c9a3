#pragma once
// The Add commands: the frame every point-picking Add command shares and the commands built on
// it (drawn shapes, polygon voids, the border, filled ellipses, flashes, pins, the part texts,
// drill sequences and Add Part).
//
// Events      every handler takes the events of cmd_command.h: start, point, end, back, suspend,
//             resume and undo-point (7, while the command offered point undo). A macro replays
//             the same events ("axy@", "back@", "end@"), so a recorded session plays headless.
// Step        the command block's step counts the picks; point1 is the first point, point2 the
//             second. Everything else a running command keeps lives in the workspace's Add
//             record (internal/add_run.h) for the one command that runs.
// Attribute   new objects take the current drawing attribute (the Symbol editor's span record
//             there; aperture -1 in the Custom Aperture editor) and go into the editor's item
//             list; each creation closes the open undo step first, so each is one undo step.
#include <cstdint>

struct DrawAttr;
struct PinList;
struct Workspace;

// Shape kinds of the aperture checks.
constexpr int kAddShapeLine = 1;
constexpr int kAddShapeRect = 2;
constexpr int kAddShapeCircle = 4;
constexpr int kAddShapeArc = 8;

// Command ids (the Custom Aperture editor's copies run the same handlers).
constexpr int32_t kAddCmdLine = 211;
constexpr int32_t kAddCmdRectangle = 212;
constexpr int32_t kAddCmdCircle = 213;
constexpr int32_t kAddCmdCircle3 = 214;
constexpr int32_t kAddCmdArc = 215;
constexpr int32_t kAddCmdArc3 = 216;
constexpr int32_t kAddCmdArc2 = 217;
constexpr int32_t kAddCmdPolygon = 218;
constexpr int32_t kAddCmdVoidLine = 223;
constexpr int32_t kAddCmdVoidCircle = 224;
constexpr int32_t kAddCmdBorder = 267;
constexpr int32_t kAddCmdEllipse = 258;
constexpr int32_t kAddCmdFlash = 210;
constexpr int32_t kAddCmdPin = 250;
constexpr int32_t kAddCmdRefdes = 251;
constexpr int32_t kAddCmdDevname = 252;
constexpr int32_t kAddCmdDrillSeq = 229;
constexpr int32_t kAddCmdPart = 203;
constexpr int32_t kAddCmdComp = 227;

// Operations.
constexpr int32_t kOpAddCompStart = 10022;    // "addcomp@"
constexpr int32_t kOpAddCompDevname = 10122;  // "addcomp_dev@"
constexpr int32_t kOpAddCompRefdes = 10123;   // "addcomp_refdes@"
constexpr int32_t kOpAddCompOk = 10124;       // "addcomp_ok@"
constexpr int32_t kOpAddCompCancel = 10125;   // "addcomp_cancel@"
constexpr int32_t kOpSetPinSeq = 10294;       // "set_pinseq@"
constexpr int32_t kOpSetPinType = 10304;      // "set_pintype@"
constexpr int32_t kOpSetEllipseSize = 10522;  // "set_filledellipsesize@"

// The aperture checks. Draw: an explicit width passes; with the aperture's size the aperture must
// be drawable, else (no macro playing) warning 148/152; 1 either way, the command goes on. Round:
// the stroke must be round (a round D-code, or the round-ends bit; any explicit width in the
// Custom Aperture editor); else the command is done, box 148/142 or 148/141 unless a macro plays,
// and 0. A caption (a message of module 148) other than 0 takes the place of the command's title.
int Add_CheckDrawAperture(Workspace* w, const DrawAttr* attr, int shapeKind, int caption = 0);
int Add_CheckRoundAperture(Workspace* w, const DrawAttr* attr, int shapeKind);
// The mode tool bar of the running Add command.
void Add_ShowToolbar(Workspace* w);
// Shows text followed by 148/119 as the status-line prompt, cut to 79 characters.
void Add_ShowPrompt(Workspace* w, const char* text);

// The handlers (interactive, events of cmd_command.h).
void Add_Line(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_Rectangle(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_CircleCenterRadius(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_Circle3Points(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_ArcCenterAngle(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_Arc3Points(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_Arc2Points(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_Polygon(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_PolygonVoidLine(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_PolygonVoidCircle(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_Border(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_FilledEllipse(Workspace* w, int32_t x, int32_t y, int32_t event);
// The copper pour commands 208, 951 and 952 and the outline polygon 259.
void AddPour_RegisterCommands();
void Add_Flash(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_Pin(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_RefdesText(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_DevnameText(Workspace* w, int32_t x, int32_t y, int32_t event);
void Add_DrillSequence(Workspace* w, int32_t x, int32_t y, int32_t event);
void AddComp_Command(Workspace* w, int32_t x, int32_t y, int32_t event);

// Filled-ellipse size: width and height in internal units, a step angle in whole degrees; a
// width or height not above 0 or a step outside 1..90 and -90..-1 unsets it (all 0). 1 when set.
int Add_SetFilledEllipseSize(Workspace* w, int32_t width, int32_t height, int32_t step);
// Pin type of Add Pin: 0 through-pin with the current padstack, 1 single pad on side 0, 2 on side
// 1; another value changes nothing (0).
int Add_SetPinType(Workspace* w, int32_t type);
int Add_PinType(Workspace* w);
// The next Add Pin proposes its first name afresh.
void Add_ArmPinNumbering(Workspace* w);
// Remembers a positive text height for the next Add Refdes or Add Device Name.
void Add_RememberTextHeight(Workspace* w, int32_t height);
// The height the next Add Refdes or Add Device Name starts with (50 mils until one is remembered).
int32_t Add_TextHeight(Workspace* w);
// Makes name (at most 7 characters, written back) differ from every pin of the list by advancing
// it; a name without a digit first gets "0" appended, so that advancing always changes it.
void Add_UniquePinName(const PinList* pins, char* name, int size);
// The name increment: a leading number plus one followed by the rest, else everything from the
// first digit replaced by that number plus one; a name without a digit is left as it is (0).
int Add_AdvanceName(char* name, int size);

// Frees the workspace's Add record (its vertex list, filters and ghost).
void Add_FreeRun(Workspace* w);
// Registers every Add command and operation with the road, and the journal kinds they record.
void Add_RegisterCommands();
