// The rename operations and the journal kind of an old name.
#include "edit/change/chg_rename.h"

#include <new>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "picking/sel_current.h"
#include "picking/sel_list.h"
#include "edit/xform/xf_edit.h"
#include "edit/xform/xf_transform.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/comp.h"
#include "model/net.h"
#include "model/sel_item.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// Renames the first selected component or net and keeps the old name for undo and redo. The three
// operations lead to renameComponent or renameNet, which look for another holder of the name,
// close the open undo step, record the old name and only then set the new one. A journal entry
// owns an OldName, and exchangeName trades it with the record's present name in both directions.
// With a workspace, both paths end in finish even when nothing was renamed, so the selection is
// always used up.
constexpr int kMsgRename = 335;
// Operation 4 entries whose object is a component or a net and whose first link is an OldName.
constexpr int kUndoKindChgName = 63; // 61 and 62 are the transform engine's and the vertex editor's

// Also tells what an untyped record pointer is: Net means a Net, the other two a PlacedComp. A
// wrong pairing would cast to the wrong type.
enum class NameField { Refdes, Devname, Net };

// A component's own name field may be unset (null), which is kept apart from an empty name.
struct OldName {
    NameField field;
    bool present;
    std::string text;
};

const char* nameField(void* record, NameField field)
{
    if (field == NameField::Net)
        return static_cast<Net*>(record)->name;
    auto* c = static_cast<PlacedComp*>(record);
    return field == NameField::Refdes ? c->refdes : c->devname;
}

void setName(void* record, NameField field, const char* text)
{
    if (field == NameField::Net)
        Net_SetName(static_cast<Net*>(record), text);
    else if (field == NameField::Refdes)
        Comp_SetRefdes(static_cast<PlacedComp*>(record), text);
    else
        Comp_SetDevname(static_cast<PlacedComp*>(record), text);
}

// Serves undo and redo alike. After R1 became R2 the entry holds R1; undo sets R1 and leaves R2 in
// the entry, and redo swaps them again.
void exchangeName(Workspace*, UndoEntry* e)
{
    auto* old = static_cast<OldName*>(e->first);
    if (!old || !e->object)
        return;
    const char* current = nameField(e->object, old->field);
    // The present name is copied before setName runs, because setting the name may overwrite or
    // free the text that current points to.
    OldName now{old->field, current != nullptr, current ? current : ""};
    setName(e->object, old->field, old->present ? old->text.c_str() : nullptr);
    *old = std::move(now);
}

// Keeps the record's name before it changes; without memory the change is made unrecorded.
void recordName(Workspace* w, void* record, NameField field)
{
    const char* name = nameField(record, field);
    auto* old = new (std::nothrow) OldName{field, name != nullptr, name ? name : ""};
    // The journal takes over the OldName only when the entry is accepted; otherwise it is still
    // ours to delete.
    if (old && !Undo_Record(w, kUndoOpChanged, kUndoKindChgName, nullptr, record, old, nullptr))
        delete old;
}

// Looks at the head of the list alone: a net behind a selected component is not found.
const SelItem* firstSelected(Workspace* w, int32_t kind)
{
    const SelList* sel = Sel_CurrentList(w);
    const SelItem* s = sel ? sel->first : nullptr;
    return s && s->kind == kind ? s : nullptr;
}

void finish(Workspace* w)
{
    SelList* sel = Sel_CurrentList(w);
    // Drawing and unhighlighting need the items, so the list is cleared last.
    Xf_EditListQuiet(w, sel, Edit_CurrentTransform(w), kXfDrawNormal, kXfNothing);
    Sel_UnhighlightAll(sel);
    SelList_Clear(sel);
}

int renameComponent(Workspace* w, const char* text, NameField field)
{
    const SelItem* s = w ? firstSelected(w, kSelComponent) : nullptr;
    auto* c = s ? static_cast<PlacedComp*>(s->data[0]) : nullptr;
    const char* name = text ? text : "";
    int done = 0;
    if (c) {
        // Only reference designators must be unique; components may share a device name, so no
        // holder is looked up for it. Finding the component itself is no clash.
        PlacedComp* holder = field == NameField::Refdes ? Comp_FindByRefdes(w, Comp_DesignList(w), name) : nullptr;
        if (holder && holder != c) {
            if (w->interactive) {
                char message[256];
                Str_FormatChecked(message, sizeof message, Msg_GetText(kMsgRename, 12), name);
                Ui_WarningBox(w, message, Msg_GetText(kMsgRename, 13));
            }
        } else {
            // Closing the open step first gives the rename a step of its own.
            Undo_EndStep(w);
            recordName(w, c, field);
            setName(c, field, name);
            App_SetModified(w);
            done = 1;
        }
    }
    if (w)
        finish(w);
    return done;
}

int renameNet(Workspace* w, const char* text)
{
    const SelItem* s = w ? firstSelected(w, kSelNet) : nullptr;
    auto* net = s ? static_cast<Net*>(s->data[0]) : nullptr;
    int done = 0;
    // The comparison ignores case, so renaming "GND" to "gnd" stops here and makes no undo step.
    if (net && text && text[0] && Str_CompareNoCase(net->name, text) != 0) {
        Net* holder = Net_FindByName(w, text);
        if (holder && holder != net) {
            char message[256];
            Str_FormatChecked(message, sizeof message, Msg_GetText(kMsgRename, 10), text);
            if (Ui_MessageBoxFlags(w, message, Msg_GetText(kMsgRename, 11), kMbYesNo | kMbIconQuestion) == kIdYes) {
                Undo_EndStep(w);
                // The selected net goes into the one that already has the name, so no old name is
                // recorded here; net is not used after this call.
                Net_Merge(w, net, holder);
                done = 1;
            }
        } else {
            Undo_EndStep(w);
            recordName(w, net, NameField::Net);
            Net_SetName(net, text);
            done = 1;
        }
        if (done)
            App_SetModified(w);
    }
    if (w)
        finish(w);
    return done;
}

uint8_t refdesOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_RenameRefdes(w, call.text)); }
uint8_t devnameOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_RenameDevname(w, call.text)); }
uint8_t netnameOp(Workspace* w, const CmdOpCall& call) { return static_cast<uint8_t>(Chg_RenameNet(w, call.text)); }

} // namespace

int Chg_RenameRefdes(Workspace* w, const char* text) { return renameComponent(w, text, NameField::Refdes); }

int Chg_RenameDevname(Workspace* w, const char* text) { return renameComponent(w, text, NameField::Devname); }

int Chg_RenameNet(Workspace* w, const char* text) { return renameNet(w, text); }

void Chg_RegisterRenameOps()
{
    UndoKindOps ops = {};
    ops.exchange = exchangeName;
    // Releases the OldName when the journal drops an entry. recordName stores one only under
    // kUndoOpChanged, so the first link of other operations must not be deleted as one.
    ops.freeSaved = [](Workspace*, const UndoEntry* e) {
        if (e->operation == kUndoOpChanged)
            delete static_cast<OldName*>(e->first);
    };
    Undo_RegisterKind(kUndoKindChgName, ops);
    Cmd_RegisterOp(kOpRenameRefdes, refdesOp);
    Cmd_RegisterOp(kOpRenameDevname, devnameOp);
    Cmd_RegisterOp(kOpRenameNet, netnameOp);
}
