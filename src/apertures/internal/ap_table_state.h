#pragma once
// What one run of the Apertures dialog keeps: the working copy, the current index, the edit
// aperture with its parameter table, the display unit and precision, the row map and the texts
// the parameter fields were last given (an edit whose text is unchanged is never read back, so
// a value shown at the display precision is not rounded to it).
#include <cstdint>
#include <vector>

#include "model/aperture_params.h"

class Aperture;
struct DcodeTable;
struct UiWindow;
struct Workspace;

namespace aptable {

// Control ids of the dialog's template.
enum : int {
    kFilterFirst = 1501, kFilterLast = 1503, kMil = 1001, kMm = 1002, kList = 1997, kShape = 1004,
    kNextUndefined = 1005, kCompress = 1006, kGoToCustom = 1007, kDcode = 1008, kName = 1601,
    kNameLabel = 1602, kAngleLabel = 1603, kAngle = 1604, kFrame = 1605, kEnter = 1606, kReset = 1607,
    kProjectLib = 1608, kExternalLib = 1609, kLibrary = 1610, kLibPath = 1611, kParamFirst = 1101,
    kLabelFirst = 1201, kVariantFirst = 1301, kOptionFirst = 1401, kOk = 1010, kCancel = 1011,
};


constexpr int kParamRows = 7;
constexpr int kFieldText = 40;
constexpr int kPathSize = 260;

enum Filter : int { kUsedOrDefined = 0, kUsedOnly = 1, kEntireTable = 2 };

struct State {
    Workspace* w = nullptr;
    UiWindow* d = nullptr;
    DcodeTable* work = nullptr;   // owned: the working copy
    int32_t current = 0;          // table index
    Aperture* edit = nullptr;     // owned (the shared null aperture when undefined)
    int32_t externalDef = 0;      // 1: the edit aperture names a definition of the external library
    ApParamDesc params{};
    int unit = 0;
    int precision = 10;
    std::vector<int32_t> rows;    // table index of each list row
    char shown[kParamRows][kFieldText] = {};
    char shownAngle[kFieldText] = "";
    int library = 0;              // 0 project, 1 external
    char libraryPath[kPathSize] = "";
    int filling = 0;              // controls are being filled: their notifications are not edits
    int filter = kUsedOrDefined;  // the list filter, kept by the workspace between openings
};

// Messages of catalogue module 324.
const char* text(int number);
void warn(State* s, int number, int focusId);

// The view: the row map, the list, the fields of the current aperture.
void buildRows(State* s);
void fillList(State* s);
void fillNames(State* s);
void showParams(State* s);
void showCurrent(State* s);
void refresh(State* s);           // the current index gets a row; list and fields shown again
void makeCurrent(State* s, int32_t index);

// The edit aperture and the working copy.
void replaceEdit(State* s, Aperture* ap);
void takeEditFromWork(State* s);
void selectCurrent(State* s, int filter);
bool isUndefined(const Aperture* ap);
int32_t typeOfBaseShape(int baseShape);

// Parameter fields: 0 applied (or nothing to do), otherwise the field was refused and warned.
int readParam(State* s, int row);
int readAngle(State* s);
int readChangedFields(State* s);
void changeShape(State* s, int row);
void chooseVariant(State* s, int index);
void toggleOption(State* s, int index);

// Enter: 1 applied, 0 refused. Commit: every difference from the workspace's table as a statement.
int applyEdit(State* s, int filter);
int commit(State* s);

} // namespace aptable
