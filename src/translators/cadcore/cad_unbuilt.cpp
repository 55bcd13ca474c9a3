// STAND-IN: the Norrel-Corrin import is not built yet. Its entries say so
// in a warning box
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

int Corrin_ImportViaTessel(Workspace* w, const char*) { return notBuilt(w, "Norrel-Corrin import"); }

