// The tool-bar layouts of the edit commands and the end-of-command reset.
#include "edit/select/edit_toolbar.h"

#include "core/app_workspace.h"
#include "picking/cur_cursor.h"
#include "picking/filt_filter.h"
#include "picking/snap_obj.h"
#include "edit/select/edit_options.h"
#include "edit/select/edit_select.h"
#include "model/comp.h"

namespace {

constexpr double kIndentFraction = 0.5833333333333334;
constexpr int32_t kOrthoField = 1106;
constexpr int32_t kCopiesField = 1112;
constexpr int32_t kRotationField = 1111;
constexpr int32_t kMirrorField = 1110;
constexpr int32_t kFilterButton = 1128;
constexpr int32_t kPreviousButton = 1127;
constexpr int32_t kSnapButton = 1153;

// Appends entries to an array the caller owns, in call order. The public adders return the object
// itself, so a chained call reads as the bar from its first entry to its last.
class Layout {
public:
    Layout(EditToolBarEntry* out, int size) : out_(out), size_(size) {}
    Layout& control(int32_t id) { return add(EditToolBarEntry{kEditTbControl, id, 0.0}); }
    Layout& space() { return add(EditToolBarEntry{kEditTbSpace, 10, 0.0}); }
    Layout& indent() { return add(EditToolBarEntry{kEditTbIndent, 0, kIndentFraction}); }
    int count() const { return count_; }

private:
    // A full array drops further entries silently, so count() never exceeds the size given. With
    // size 3, the chain space, 1106, space, 1114 keeps the first three entries and the count stays
    // 3.
    Layout& add(EditToolBarEntry e)
    {
        if (count_ < size_)
            out_[count_++] = e;
        return *this;
    }
    EditToolBarEntry* out_;
    int size_;
    int count_ = 0;
};

// A missing component list and one without a head both count as having no components.
bool hasComponents(Workspace* w)
{
    CompList* list = Comp_DesignList(w);
    return list && list->head;
}

// Adds the object-kind controls that the current editor offers, ending with the filter button. The
// CAM and panel editors get 1131 only while the design has components, and editors not named here
// get nothing. The ticks in these boxes are set later, by Edit_BuildToolBar, from the kind mask.
void kindsGroup(Workspace* w, Layout& l)
{
    switch (w->editorMode) {
    case kEditorCam:
    case kEditorPanel:
        if (hasComponents(w))
            l.control(1131);
        l.control(1125).control(1126).control(1193).control(1194).control(kFilterButton);
        return;
    case kEditorNc:
        l.control(1193).control(1194).control(kFilterButton);
        return;
    case kEditorPart:
    case kEditorSymbol:
        l.control(kFilterButton);
        return;
    default:
        return;
    }
}

// Indent, the kinds group, Add Previous and (except in the custom-aperture editor) object snap.
void tail(Workspace* w, Layout& l, bool aperture)
{
    l.indent();
    kindsGroup(w, l);
    l.control(kPreviousButton);
    if (!aperture)
        l.control(kSnapButton);
}

} // namespace

int Edit_ToolBarLayout(Workspace* w, int32_t command, EditToolBarEntry* out, int size)
{
    if (!w || !out || size <= 0)
        return 0;
    Layout l(out, size);
    // The custom-aperture editor has no object snap button, so each command that would show one
    // tests this flag, directly or through tail().
    const bool aperture = w->editorMode == kEditorCustomAperture;
    const bool probe = w->editorMode == kEditorFlyingProbe;
    switch (command) {
    case kEditCmdMoveVertex:
        l.space().control(kOrthoField);
        if (!aperture)
            l.indent().control(kSnapButton);
        break;
    case kEditCmdAddVertex:
        l.space().control(kOrthoField);
        break;
    case kEditCmdDeleteVertex:
        l.indent();
        if (!aperture)
            l.control(kSnapButton);
        break;
    case kEditCmdDeleteSegment:
        break;
    case kEditCmdMove:
        // In the flying-probe editor the layout stays empty: the count is 0, and Edit_BuildToolBar
        // still passes that empty layout on.
        if (probe)
            break;
        l.space().control(kOrthoField);
        if (!aperture)
            l.space().control(1114);
        tail(w, l, aperture);
        break;
    case kEditCmdCopy:
        l.space().control(kOrthoField).space().control(1107).control(kCopiesField);
        if (!aperture)
            l.control(1113);
        tail(w, l, aperture);
        break;
    case kEditCmdDelete:
        if (probe)
            break;
        // Delete spells out what tail() does for the other commands because control 1130, in the
        // CAM editor only, has to stand between the indent and the kinds group.
        l.indent();
        if (w->editorMode == kEditorCam)
            l.control(1130);
        kindsGroup(w, l);
        l.control(kPreviousButton);
        if (!aperture)
            l.control(kSnapButton);
        break;
    case kEditCmdRotate:
        l.space().control(1108).control(kRotationField);
        tail(w, l, aperture);
        break;
    case kEditCmdMirrorX:
    case kEditCmdMirrorY:
        l.space().control(1109).control(kMirrorField);
        tail(w, l, aperture);
        break;
    // A command without a layout of its own gets the single control 1105.
    default:
        l.control(1105);
        break;
    }
    return l.count();
}

void Edit_BuildToolBar(Workspace* w)
{
    if (!w || !w->command)
        return;
    const int32_t command = w->command->commandId;
    // The longest layout is Copy in the CAM or panel editor with components present: six entries
    // of its own and nine from tail(), 15 in all, so the array is never filled.
    EditToolBarEntry entries[kEditToolBarMax];
    const int count = Edit_ToolBarLayout(w, command, entries, kEditToolBarMax);
    EditServices& s = Edit_Services();
    s.buildToolBar(w, entries, count);
    // The refresh follows buildToolBar because the field belongs to the bar just laid out. Only
    // the commands whose layout holds an option field ask for one.
    if (command == kEditCmdCopy)
        s.refreshToolBarField(w, kCopiesField);
    else if (command == kEditCmdRotate)
        s.refreshToolBarField(w, kRotationField);
    else if (command == kEditCmdMirrorX || command == kEditCmdMirrorY)
        s.refreshToolBarField(w, kMirrorField);
    const int32_t mask = Edit_KindMask(w);
    // Each row pairs a check box id with its bit in the kind mask. An id used in kindsGroup or for
    // Delete needs its row here to be ticked correctly.
    const int32_t boxes[][2] = {{1130, kEditVias},  {1131, kEditComponents}, {1125, kEditDraws},
                                {1126, kEditFlashes}, {1193, kEditNcDrill},   {1194, kEditNcMill}};
    // All six boxes are set whatever the layout holds, so the service is also called for ids that
    // are not on the bar, as in the part editor. The masked bit is reduced to exactly 1 or 0.
    for (const auto& b : boxes)
        s.checkToolBarBox(w, b[0], (mask & b[1]) ? 1 : 0);
}

void Edit_ResetOptions(Workspace* w, PickFilter** editSlot, PickFilter** snapSlot, int32_t savedSnap)
{
    // Returning here leaves both filters and their slots untouched, so they still belong to the
    // caller.
    if (!w)
        return;
    SelList_ReleasePool();
    Snap_Enable(w, savedSnap);
    Edit_Services().restoreToolBar(w);
    Edit_ClearRangeTexts(w);
    Edit_SetKindMask(w, kEditKindDefault);
    Edit_SetNcMask(w, kEditNcDefault);
    // Either slot address may be null when the command has no such filter. Clearing the slot after
    // the free keeps a later reset from freeing the same filter again.
    for (PickFilter** slot : {editSlot, snapSlot})
        if (slot) {
            Filt_Free(w, *slot);
            *slot = nullptr;
        }
    EditSel_MultipleModeOff(w);
    EditSel_GroupModeOff(w);
    // The 0 says the change does not come from the menu, so the cursor handling and the immediate
    // finishing of a menu command do not apply during this reset.
    EditSel_SetInside(w, 0);
    Cur_SetDragList(w, nullptr);
    Cur_DragBoxOff(w);
}
