/*
 * Rebuilds the changing tail of the NC editor's Tables pop-up from the design's tool tables. Each
 * rebuild first strips what the last one appended, recognised by its command ids, then appends a
 * fresh separator and entries. Nothing is remembered between calls: the menu itself is the only
 * record.
 */
#include "shell/app_nc_table_menu.h"

#include <cstdint>
#include <vector>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "model/list.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "platform/ui/ui_menu.h"
#include "shell/app_menus.h"

namespace {

constexpr int kMsgNcToolTables = 736;

constexpr int kTablesPopup = 7; // the eighth pop-up of the NC editor's menu bar
constexpr int32_t kFirstEntry = 1242;
constexpr int32_t kMoreEntry = 1248;
constexpr int kEntries = 6;

// The entries and the separator in front of them, as a previous rebuild appended them.
void removeEntries(UiMenu* popup)
{
    // The separator has no id of its own, so it is found through the first entry below it. This
    // must come before the entries are deleted.
    for (int p = 1; p < Ui_GetMenuItemCount(popup); ++p) {
        const int32_t id = Ui_GetMenuItemId(popup, p);
        if (id < kFirstEntry || id > kMoreEntry)
            continue;
        if (Ui_GetMenuState(popup, static_cast<uint32_t>(p - 1), kMfByPosition) & kMfSeparator)
            Ui_DeleteMenu(popup, static_cast<uint32_t>(p - 1), kMfByPosition);
        break;
    }
    for (int32_t id = kFirstEntry; id <= kMoreEntry; ++id)
        Ui_DeleteMenu(popup, static_cast<uint32_t>(id), kMfByCommand);
}

} // namespace

void NcTblMenu_Rebuild(Workspace* w)
{
    UiMenu* bar = App_MenuOfEditor(w, kEditorNc);
    UiMenu* popup = bar ? Ui_GetSubMenu(bar, kTablesPopup) : nullptr;
    if (!popup)
        return;
    removeEntries(popup);
    std::vector<const NcToolTable*> numbered;
    const SList* list = NcTool_GetTableList(w);
    // Tables numbered 0 are skipped and take no command: with tables 0, 3 and 5, command 1242
    // stands for table 3 and 1243 for table 5.
    for (auto* t = static_cast<const NcToolTable*>(list ? list->head : nullptr); t; t = t->next)
        if (t->number != 0)
            numbered.push_back(t);
    if (!numbered.empty())
        Ui_AppendMenu(popup, kMfSeparator, 0, nullptr);
    for (size_t i = 0; i < numbered.size() && i < kEntries; ++i) {
        char label[300];
        NcTool_FormatTableLabel(numbered[i], label, sizeof label);
        Ui_AppendMenu(popup, kMfEnabled, static_cast<uintptr_t>(kFirstEntry + static_cast<int32_t>(i)), label);
    }
    // Six tables fit without this entry; a seventh brings it in.
    if (numbered.size() > kEntries) {
        const char* more = Msg_GetText(kMsgNcToolTables, 20);
        Ui_AppendMenu(popup, kMfEnabled, kMoreEntry, more ? more : "More Tables...");
    }
    if (w->editorMode == kEditorNc && w->window && w->window->mainWindow)
        Ui_DrawMenuBar(w->window->mainWindow);
}
