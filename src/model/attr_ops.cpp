// The attribute operations of the macro language and the list they work on.
#include "core/app_workspace.h"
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

AttrList* Attr_CurrentList(Workspace* w)
{
    if (!w || !w->command)
        return nullptr;
    DesignData* d = Dsn_Of(w);
    ModelServices& s = Model_Services();
    switch (w->command->commandId) {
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
