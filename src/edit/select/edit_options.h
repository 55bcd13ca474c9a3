#pragma once
// The edit options: which kinds of data the edit commands may pick, which NC element sorts, the
// D-code, tool-reference and tab-id ranges, the copy count, the mirror axis, the rotation and turn
// angles, the skipped-items flag, the target layer and the copy-to-layers list; and the macro
// operations that set them.
//
// Where they live: the kind masks are the view's optionMasks (0 edit kinds, 1 NC sorts), the
// angles the view's angles (0 rotation, 1 turn), the mirror axis and type the view's edit state;
// the rest the editing commands' record of the workspace (edit_sel_state.h).
// Lifecycle: the masks and range texts are adapted when an edit command starts and reset to their
// defaults when it ends (Edit_ResetOptions); the user's changes hold in between. The copy count,
// mirror axis and the two angles are kept in the settings file (section "EditOptions"), read once
// at the start of each edit command and written when a macro operation sets them.
#include <cstdint>

struct Layer;
struct Workspace;

// Edit kind mask bits.
constexpr int32_t kEditStrokedText = 0x001;
constexpr int32_t kEditTrueTypeText = 0x002;
constexpr int32_t kEditDraws = 0x004;
constexpr int32_t kEditFlashes = 0x008;
constexpr int32_t kEditComponents = 0x010;
constexpr int32_t kEditVias = 0x020;
constexpr int32_t kEditRasterPolygons = 0x040;
constexpr int32_t kEditVectorPolygons = 0x080;
constexpr int32_t kEditOutlinePolygons = 0x100;
constexpr int32_t kEditNcDrill = 0x200;
constexpr int32_t kEditNcMill = 0x400;
constexpr int32_t kEditKindDefault = 0x1FF;
constexpr int32_t kEditNcDefault = 0x3FF; // mill paths 0x001 ... optional stops 0x200: pick kinds 46 to 55

// Operation numbers of the option setters.
constexpr int32_t kOpSetCopies = 10126;
constexpr int32_t kOpSetMirrorAxis = 10127;
constexpr int32_t kOpSetRotationAngle = 10128;
constexpr int32_t kOpSetCopyLayer = 10129;
constexpr int32_t kOpCopyToLayers = 10130;
constexpr int32_t kOpSetMoveControl = 10131;
constexpr int32_t kOpMoveToLayer = 10132;
constexpr int32_t kOpSetEditDraw = 10162;
constexpr int32_t kOpSetEditFlash = 10163;
constexpr int32_t kOpAddPrevious = 10164;
constexpr int32_t kOpSetByDcode = 10165;
constexpr int32_t kOpSetEditDrill = 10236;
constexpr int32_t kOpSetEditMill = 10237;
constexpr int32_t kOpSetEditVia = 10302;
constexpr int32_t kOpSetEditComponent = 10303;
constexpr int32_t kOpSetRot100Angle = 10464;
constexpr int32_t kOpSetTurn100Angle = 10504;
constexpr int32_t kOpSetByToolRef = 10880;
constexpr int32_t kOpSetByTabId = 10881;

int32_t Edit_KindMask(Workspace* w); // 0 without a view
int32_t Edit_NcMask(Workspace* w);
void Edit_SetKindMask(Workspace* w, int32_t mask);
void Edit_SetNcMask(Workspace* w, int32_t mask);
// The range texts; "" without a workspace. Setting a null text empties it; a text longer than 79
// characters is refused with a message and the range stays as it was (0 answered).
const char* Edit_DcodeText(Workspace* w);
const char* Edit_ToolRefText(Workspace* w);
const char* Edit_TabIdText(Workspace* w);
int Edit_SetDcodeText(Workspace* w, const char* text);
int Edit_SetToolRefText(Workspace* w, const char* text);
int Edit_SetTabIdText(Workspace* w, const char* text);
void Edit_ClearRangeTexts(Workspace* w);

int32_t Edit_CopyCount(Workspace* w);
int Edit_MirrorAxis(Workspace* w);
double Edit_RotationAngle(Workspace* w);
double Edit_TurnAngle(Workspace* w);
int32_t Edit_SkippedItems(Workspace* w);
// Set by the transform engine when Move to layer or Copy to layer meets objects that cannot change
// layer (pins, components, vias, voids).
void Edit_SetSkippedItems(Workspace* w, int32_t value);
Layer* Edit_TargetLayer(Workspace* w);
void Edit_SetTargetLayer(Workspace* w, Layer* layer);

// The copy-to-layers list, ascending by layer number (a repeated number after the ones there).
// Adding: 0 for a negative number or when the entry cannot be had. Removing takes every entry of
// the number.
int Edit_AddCopyLayer(Workspace* w, int32_t layer);
void Edit_RemoveCopyLayer(Workspace* w, int32_t layer);
void Edit_ClearCopyLayers(Workspace* w);
// The numbers in list order, at most `size` of them; the count written.
int Edit_CopyLayers(Workspace* w, int32_t* out, int size);

// The start of an edit command (sub-command as in edit_select.h): the options kept in the settings
// are read once; in the NC editor the mask becomes drill and mill data only and the NC mask its
// default; elsewhere 0x7DF is added to the mask, and Delete clears vias and components; the range
// texts are emptied.
void Edit_AdaptOptionsAtStart(Workspace* w, int subCommand);

// Registers the option operations, Add Previous and the record's workspace slot.
void Edit_RegisterOptionOps();
