// The attribute operations of the macro language and the list they work on.
#include "core/app_workspace.h"
#include "model/attr.h"
#include "model/design_data.h"
#include "model/model_services.h"
#include "model/padstack.h"

namespace {

// The one selected entry of all the operations; it refers into the list the last select used.
AttrEntry* g_selected = nullptr;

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

int selectOrAdd(AttrList* list, const char* keyText, bool add)
{
    g_selected = nullptr;
    KeyParts parts = split(keyText);
    if (!parts.valid || !list)
        return 0;
    AttrEntry* entry = Attr_FindByKeys(list, parts.category, parts.key);
    if (!entry && add)
        entry = Attr_Add(list, parts.category, parts.key, "");
    g_selected = entry;
    return entry ? 1 : 0;
}

int removeByKey(AttrList* list, const char* keyText)
{
    g_selected = nullptr;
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

AttrEntry* Attr_SelectedEntry() { return g_selected; }
void Attr_ClearSelected() { g_selected = nullptr; }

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

int Attr_AddOp(Workspace* w, const char* keyText) { return selectOrAdd(Attr_CurrentList(w), keyText, true); }
int Attr_DeleteOp(Workspace* w, const char* keyText) { return removeByKey(Attr_CurrentList(w), keyText); }
int Attr_EditOp(Workspace* w, const char* keyText) { return selectOrAdd(Attr_CurrentList(w), keyText, false); }

int Attr_ChangeValueOp(Workspace*, const char* value)
{
    if (!g_selected)
        return 0;
    return Attr_SetValue(g_selected, value) == 0 ? 1 : 0;
}

int Attr_AddPadstackOp(Workspace* w, int index, const char* keyText)
{
    return selectOrAdd(padstackList(w, index), keyText, true);
}

int Attr_DeletePadstackOp(Workspace* w, int index, const char* keyText)
{
    return removeByKey(padstackList(w, index), keyText);
}

int Attr_EditPadstackOp(Workspace* w, int index, const char* keyText)
{
    return selectOrAdd(padstackList(w, index), keyText, false);
}
