#pragma once
// The layer list of the drill and mill analysis dialogs: the layers a check can run on, each with
// its label and tick, shown five rows at a time beside a scroll bar.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/ui_window.h"

struct Layer;
struct UiDlgTemplate;
struct Workspace;

struct NcAnaLayerEntry {
    std::string label; // "L%d:%s"
    int checked = 0;
};

struct NcAnaLayerList {
    std::vector<NcAnaLayerEntry> entries;
    int first = 0; // the first visible row
};

// The controls of one dialog's list: rows `row0` .. `row0` + 4, the scroll bar, Select All,
// Clear All, Cancel and Control Panel (which opens the Error Control Panel on `kind`).
struct NcAnaRows {
    int row0;
    int scroll;
    int selectAll, clearAll, cancel, controlPanel;
    int kind;
};

constexpr int kNcAnaRows = 5;

// What one analysis dialog runs with: its layer list, and the procedures of its own controls.
struct NcAnaDialog {
    Workspace* w;
    const NcAnaRows rows;
    void (*init)(UiWindow* dialog, NcAnaDialog& d);
    void (*command)(UiWindow* dialog, NcAnaDialog& d, int id, uint32_t code);
    NcAnaLayerList layers {};
    bool busy = false; // a check of a field runs: the dialog's other commands are ignored
};
// The dialog, or the warning box (module's caption and text) and 0 when no layer is accepted.
// The dialog's rows, scrolling and common buttons are handled here; the rest goes to its own
// procedures.
int32_t NcAna_RunDialog(NcAnaDialog& d, const UiDlgTemplate* t, bool (*accepts)(const Layer* layer), int module,
                        int caption, int warning);

// Every layer of the current layer list the predicate accepts, in list order, all unticked.
NcAnaLayerList NcAna_BuildLayerList(Workspace* w, bool (*accepts)(const Layer* layer));
// The scroll bar hidden below six entries, else shown with the range 0 to count - 5; the rows
// from the first visible one.
void NcAna_InitRows(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list);
void NcAna_ShowRows(UiWindow* dialog, const NcAnaRows& c, const NcAnaLayerList& list);
// A scroll-bar message: line steps of one row, page up six rows back, page down four on, the
// thumb to its position, kept within 0 and count - 5; the rows shown again.
void NcAna_Scroll(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list, UiWParam wParam);
// A row's check box into its entry; Select All / Clear All.
void NcAna_RowClicked(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list, int row);
void NcAna_TickAll(UiWindow* dialog, const NcAnaRows& c, NcAnaLayerList& list, int state);
// The layer numbers of the ticked entries, in list order (the label's number less 1).
std::vector<int32_t> NcAna_TickedLayers(const NcAnaLayerList& list);
