#pragma once
// The small dialogs of the layer set-up: "Change Learn Type" (one of the allowed values of a
// learn type chosen from a list), "Change Learn Type Value" (a value typed within the learn
// type's range) and "Change camtek default settings" (the chosen values of the edited set-up
// stored as the Camtek defaults, or the built-in defaults restored). Headless each is answered
// by its default button: the first allowed value, the value as it stands, every value stored.
#include <cstdint>

struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

enum AoiLearnDlgId {
    kAoiLearnList = 201, kAoiLearnOk = 202, kAoiLearnCancel = 203, kAoiLearnName = 204,
    kAoiLearnRange = 301, kAoiLearnValue = 302, kAoiLearnValueOk = 303, kAoiLearnValueCancel = 304,
    kAoiDefView = 403, kAoiDefPolarity = 404, kAoiDefRotation = 405, kAoiDefEtch = 406, kAoiDefXStretch = 407,
    kAoiDefYStretch = 408, kAoiDefThick = 409, kAoiDefResolution = 410, kAoiDefCalib = 411, kAoiDefAlign = 412,
    kAoiDefAll = 413, kAoiDefNone = 414, kAoiDefOk = 415, kAoiDefCancel = 416, kAoiDefSave = 417,
    kAoiDefRestore = 418,
};

// Whether a typed value lies in a learn type's range text: "NORANGE" takes any number; "lo..hi"
// takes the numbers whose whole part lies from lo to hi, both included. An empty range, an empty
// value or a value that is no number is refused.
bool AoiLearnParam_ValueInRange(const char* range, const char* value);

// The learn-type edit of the layer set-up's current learn line: the value chosen or typed goes to
// the work copy's parameter of that name, the list is filled again and the next line made
// current (the first after the last).
void AoiDlg_EditLearn(Workspace* w, UiWindow* layerDialog);
// 1 when a new value was stored in the set-up's learn edit, 0 on Cancel.
int AoiDlg_ChangeLearnType(Workspace* w, UiWindow* owner);
int AoiDlg_ChangeLearnValue(Workspace* w, UiWindow* owner);
int AoiDlg_ChangeDefaults(Workspace* w, UiWindow* owner);

const UiDlgTemplate* AoiDlg_LearnTypeTemplate();
const UiDlgTemplate* AoiDlg_LearnValueTemplate();
const UiDlgTemplate* AoiDlg_DefaultsTemplate();
