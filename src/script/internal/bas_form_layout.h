#pragma once
// The form dialog of DISPLAYFORM: the template laid out from a script form, and its run.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "dialogs/dlg_template.h"
#include "script/internal/bas_state.h"

// Options of the script's file dialogs.
constexpr uint32_t kBasFileNoFileMustExist = 0x01;
constexpr uint32_t kBasFileNoPathMustExist = 0x02;
constexpr uint32_t kBasFileNoChangeDir = 0x04;
constexpr uint32_t kBasFileNoOverwritePrompt = 0x08;
constexpr uint32_t kBasFilePathMustExist = 0x10;

// Form buttons: their control ids, which are also the results they end the form with (OK and
// Cancel end it with 1 and 2).
constexpr int kFormOk = 1998;
constexpr int kFormCancel = 1999;
constexpr int kFormYes = 6;
constexpr int kFormNo = 7;
constexpr int kFormPrevious = 1988;
constexpr int kFormNext = 1989;
constexpr int kFormFinish = 1990;

// A laid-out form: the template's controls and the texts they point at (kept alive with it).
struct BasFormLayout {
    std::vector<UiDlgItem> items;
    std::deque<std::string> texts; // items point into it: a deque keeps them in place as it grows
    int32_t width = 0;              // client size in pixels
    int32_t height = 0;
    int defaultId = 0;
    UiDlgTemplate dialog {};
};

// The control ids an item takes: one per choice, two for a file item (edit and Browse), else one.
int Bas_FormItemIds(const BasFormItem& item);
// Lays the form out (the button row of its set at the bottom). Pure: no window is made.
void Bas_LayOutForm(const BasForm& form, BasFormLayout* layout);
// The buttons of a set, left to right (at most 4); their count.
int Bas_FormButtons(int set, int ids[4]);
// Runs the form modally: the end result (1 OK, 2 Cancel, else the button's id), with the values
// stored into the items' variables for a storing button; -1 when it does not fit the main window.
int Bas_RunFormDialog(BasInterp* s, BasForm* form, int position);
