// STAND-IN: the Voltrace ASCII export (its writer) and the Norrel-Corrin import (with its Vorlax
// export) are not built yet. Each entry says so in a warning box
// and on standard error and answers 0; the design and the file are left as they were.
#include <cstdio>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "translators/cadcore/cad_translators.h"

namespace {

constexpr int kMsgCadCommands = 332;

int notBuilt(Workspace* w, const char* translator)
{
    char text[kMsgBufferSize];
    Str_FormatChecked(text, sizeof text, Msg_GetText(kMsgCadCommands, 40), translator);
    std::fprintf(stderr, "[not built] %s\n", text);
    Ui_WarningBox(w, text, Msg_GetText(kMsgCadCommands, 41));
    return 0;
}

} // namespace

int Vtr_ExportFile(Workspace* w, int flavour, const char*)
{
    static constexpr const char* kFlavours[] = {"Brevik export", "Voltrace 2.0 export", "Voltrace 2.1 export",
                                                "Voltrace 3.0 export"};
    return notBuilt(w, flavour >= 0 && flavour <= 3 ? kFlavours[flavour] : "Voltrace ASCII export");
}

int Corrin_ImportViaTessel(Workspace* w, const char*) { return notBuilt(w, "Norrel-Corrin import"); }
int Vorlax_ExportFile(Workspace* w, const char*) { return notBuilt(w, "Vorlax 4.0 export"); }

