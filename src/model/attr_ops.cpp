// The attribute operations of the macro language and the list they work on.
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/padstack.h"

namespace {

constexpr int kCmdComponentAttrs = 380;
constexpr int kCmdNetAttrs = 381;
constexpr int kCmdPanelAttrs = 385;
constexpr int kCmdBoardAttrs = 711;
constexpr int kCmdFootprintAttrs = 712;

struct KeyParts {
    char category[kAttrPartSize];
    char key[kAttrPartSize];
    bool valid;
};

KeyParts split(const char* keyText)
{
    KeyParts parts;
    Attr_SplitKey(keyText, parts.category, parts.key);
    parts.valid = parts.category[0] && parts.key[0];
    return parts;
}

// The entry becomes the workspace's selected one; a workspace that selected it before lets go.
void select(Workspace* w, AttrEntry* entry)
{
    Attr_ClearSelected(w);
    if (!w || !entry)
        return;
    if (entry->selectedBy)
        *entry->selectedBy = nullptr;
    w->selectedAttr = entry;
    entry->selectedBy = &w->selectedAttr;
}

int selectOrAdd(Workspace* w, AttrList* list, const char* keyText, bool add)
{
    Attr_ClearSelected(w);
    KeyParts parts = split(keyText);
    if (!parts.valid || !list)
        return 0;
    AttrEntry* entry = Attr_FindByKeys(list, parts.category, parts.key);
    if (!entry && add)
        entry = Attr_Add(list, parts.category, parts.key, "");
    select(w, entry);
    return entry ? 1 : 0;
}

int removeByKey(Workspace* w, AttrList* list, const char* keyText)
{
    Attr_ClearSelected(w);
    KeyParts parts = split(keyText);
    if (!parts.valid || !list)
        return 0;
    AttrEntry* entry = Attr_FindByKeys(list, parts.category, parts.key);
    if (!entry)
        return 0;
    Attr_Remove(list, entry);
    return 1;
}

// A negative index names no padstack.
AttrList* padstackList(Workspace* w, int index)
{
    Padstack* p = Pstk_GetByIndex(Pstk_Table(w), index);
    return p ? p->attrs : nullptr;
}

} // namespace

AttrEntry* Attr_SelectedEntry(const Workspace* w) { return w ? w->selectedAttr : nullptr; }

void Attr_ClearSelected(Workspace* w)
{
    if (!w || !w->selectedAttr)
        return;
    w->selectedAttr->selectedBy = nullptr;
    w->selectedAttr = nullptr;
}

void Attr_NoteTableCommand(Workspace* w, int32_t commandId)
{
    if (w)
        w->attrTableCommand = commandId;
}

AttrList* Attr_CurrentList(Workspace* w)
{
    if (!w || !w->command)
        return nullptr;
    DesignData* d = Dsn_Of(w);
    ModelServices& s = Model_Services();
    const int32_t running = w->command->commandId;
    switch (running ? running : w->attrTableCommand) {
    case kCmdComponentAttrs:
    case kCmdNetAttrs:
        return s.selectedAttributes(w);
    case kCmdBoardAttrs:
        return d ? d->boardAttrs : nullptr;
    case kCmdFootprintAttrs:
        return d ? Part_Attributes(d->editPart) : nullptr;
    case kCmdPanelAttrs:
        return s.panelAttributes(w);
    default:
        return nullptr;
    }
}

int Attr_AddOp(Workspace* w, const char* keyText) { return selectOrAdd(w, Attr_CurrentList(w), keyText, true); }
int Attr_DeleteOp(Workspace* w, const char* keyText) { return removeByKey(w, Attr_CurrentList(w), keyText); }
int Attr_EditOp(Workspace* w, const char* keyText) { return selectOrAdd(w, Attr_CurrentList(w), keyText, false); }

int Attr_ChangeValueOp(Workspace* w, const char* value)
{
    AttrEntry* selected = Attr_SelectedEntry(w);
    if (!selected)
        return 0;
    return Attr_SetValue(selected, value) == 0 ? 1 : 0;
}

int Attr_AddPadstackOp(Workspace* w, int index, const char* keyText)
{
    return selectOrAdd(w, padstackList(w, index), keyText, true);
}

int Attr_DeletePadstackOp(Workspace* w, int index, const char* keyText)
{
    return removeByKey(w, padstackList(w, index), keyText);
}

int Attr_EditPadstackOp(Workspace* w, int index, const char* keyText)
{
    return selectOrAdd(w, padstackList(w, index), keyText, false);
}

namespace {

constexpr int kKeyTextSize = 2 * 2 * kAttrPartSize + 2; // every backquote of both parts doubled

const char* textOf(const char* t) { return t ? t : ""; }

struct AttrStep {
    int32_t op;
    std::string keyText;
    const char* value; // of the edited copy, which the operations do not touch; null: none
};

std::string keyTextOf(const AttrEntry* e)
{
    char keyText[kKeyTextSize];
    Attr_JoinKey(keyText, textOf(e->category), textOf(e->key));
    return keyText;
}

uint8_t addOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Attr_AddOp(w, textOf(c.text))); }
uint8_t deleteOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Attr_DeleteOp(w, textOf(c.text))); }
uint8_t editOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Attr_EditOp(w, textOf(c.text))); }
uint8_t valueOp(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Attr_ChangeValueOp(w, textOf(c.text))); }
uint8_t padstackAddOp(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Attr_AddPadstackOp(w, c.a[0], textOf(c.text)));
}
uint8_t padstackDeleteOp(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Attr_DeletePadstackOp(w, c.a[0], textOf(c.text)));
}
uint8_t padstackEditOp(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Attr_EditPadstackOp(w, c.a[0], textOf(c.text)));
}

} // namespace

// The steps are planned before any runs: a delete frees the real entry.
void Attr_ApplyAsOps(Workspace* w, const AttrList* was, const AttrList* now, const AttrOpNumbers& ops, int32_t index)
{
    std::vector<AttrStep> steps;
    for (const AttrEntry* e = was ? was->first : nullptr; e; e = e->next) {
        const AttrEntry* kept = Attr_FindByKeys(now, textOf(e->category), textOf(e->key));
        if (!kept)
            steps.push_back({ops.remove, keyTextOf(e), nullptr});
        else if (std::strcmp(textOf(e->value), textOf(kept->value)) != 0)
            steps.push_back({ops.edit, keyTextOf(e), textOf(kept->value)});
    }
    for (const AttrEntry* e = now ? now->first : nullptr; e; e = e->next)
        if (!Attr_FindByKeys(was, textOf(e->category), textOf(e->key)))
            steps.push_back({ops.add, keyTextOf(e), textOf(e->value)});
    for (const AttrStep& step : steps) {
        Cmd_RunOp(w, step.op, index, 0, 0, 0, 0, step.keyText.c_str());
        if (step.value)
            Cmd_RunOp(w, ops.value, 0, 0, 0, 0, 0, step.value);
    }
}

void Attr_RegisterOps()
{
    Cmd_RegisterOp(kAttrListOps.add, addOp);
    Cmd_RegisterOp(kAttrListOps.remove, deleteOp);
    Cmd_RegisterOp(kAttrListOps.edit, editOp);
    Cmd_RegisterOp(kAttrListOps.value, valueOp);
    Cmd_RegisterOp(kAttrPadstackOps.add, padstackAddOp);
    Cmd_RegisterOp(kAttrPadstackOps.remove, padstackDeleteOp);
    Cmd_RegisterOp(kAttrPadstackOps.edit, padstackEditOp);
    Cmd_RegisterOp(kAttrPadstackOps.value, valueOp); // the same selected entry as 10851
}
