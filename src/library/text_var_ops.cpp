// The text-variable operations of the design's table.
#include "library/text_var_ops.h"

#include <initializer_list>

#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "model/design_data.h"
#include "model/text_style.h"
#include "model/workspace.h"

namespace {

// Applies the four text-variable operations to the design's table through one handler, registered
// for each of them. Add and edit leave a selection behind, change needs that selection, and delete
// clears it when it names the removed variable. The selection is held as a name in the workspace's
// settings and looked up afresh on each use.
constexpr int32_t kOpAdd = kTextVarOpAdd;
constexpr int32_t kOpEdit = kTextVarOpEdit;
constexpr int32_t kOpChange = kTextVarOpChange;
constexpr int32_t kOpDelete = kTextVarOpDelete;

void select(Workspace* w, const TextVar* v)
{
    // An empty name stands for no selection.
    Str_CopyN(w->settings->textVarSelected, v ? v->name : "", kWsTextVarNameSize);
}

uint8_t variableOp(Workspace* w, const CmdOpCall& call)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !w->settings)
        return 1;
    const char* text = call.text ? call.text : "";
    TextVar* named = TextVar_Find(&d->textVars, text);
    switch (call.op) {
    case kOpAdd:
        // An existing name is only selected and does not mark the design modified; a failed add
        // leaves none selected.
        if (!named && (named = TextVar_AddUnique(&d->textVars, text)) != nullptr)
            App_SetModified(w);
        select(w, named);
        break;
    case kOpEdit:
        select(w, named);
        break;
    case kOpChange:
        if (TextVar* selected = Library_TextVarSelected(w)) {
            TextVar_SetValue(selected, text);
            App_SetModified(w);
        }
        break;
    case kOpDelete:
        if (named) {
            // Compared before the removal, while named is still valid.
            if (named == Library_TextVarSelected(w))
                select(w, nullptr);
            TextVar_Remove(&d->textVars, named);
            App_SetModified(w);
        }
        break;
    default:
        break;
    }
    return 1;
}

} // namespace

TextVar* Library_TextVarSelected(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    if (!d || !w->settings || !w->settings->textVarSelected[0])
        return nullptr;
    return TextVar_Find(&d->textVars, w->settings->textVarSelected);
}

void Library_TextVarRegisterOps()
{
    for (int32_t op : {kOpAdd, kOpEdit, kOpChange, kOpDelete})
        Cmd_RegisterOp(op, variableOp);
}
