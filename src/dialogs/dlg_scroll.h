#pragma once
// The scroll-bar manager: position, page and total of each scroll bar of a dialog; scroll codes
// turned into clamped positions, the thumb moved, the dialog called back with the new position.
// 0 <= position <= total - page (not below 0). A dialog owns its list and frees it when it closes.
#include <cstdint>

#include "dialogs/dlg_template.h"

using UiScrollFn = void (*)(UiWindow* dialog, void* data, int kind, int position, int page);

struct UiScrollBar {
    UiScrollBar* next;
    UiWindow* dialog;
    UiWindow* bar;
    int id;
    int kind;
    int position;
    int page;
    int total;
    void* data;
    UiScrollFn callback;
    int changed;
};

struct UiScrollList {
    UiScrollBar* first;
    UiScrollBar* last;
};

int Ui_ScrollCreate(UiScrollList* list, UiWindow* dialog, int id, int kind, int position, int page, int total,
                    void* data, UiScrollFn callback);
int Ui_ScrollOnMessage(UiScrollList* list, UiWindow* dialog, uint32_t message, UiWParam wParam, UiWindow* bar);
int Ui_ScrollApply(UiScrollList* list, UiWindow* dialog, uint32_t message, UiWindow* bar, int code, int position);
int Ui_ScrollApplyQuiet(UiScrollList* list, UiWindow* dialog, uint32_t message, UiWindow* bar, int code,
                        int position, int* changed);
int Ui_ScrollGetPos(UiScrollList* list, int id); // -1 for an unknown id
int Ui_ScrollSetPos(UiScrollList* list, int id, int position); // the position asked for
void Ui_ScrollAddRange(UiScrollList* list, int id, int delta);
void Ui_ScrollSubRange(UiScrollList* list, int id, int delta);
void Ui_ScrollNotify(UiScrollList* list, int id);
void Ui_ScrollFreeAll(UiScrollList* list);
