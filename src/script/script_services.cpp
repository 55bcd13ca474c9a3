/*
 * Gives each entry of the script module's services table its name, its kind and a default
 * callable, and holds the process-wide table that callers reach through one accessor. Code in the
 * script module calls the entries, and the shell changes what happens by assigning to them. The
 * kSvcRequired entries mostly fall back to a neutral answer such as 0, -1, nullptr or doing
 * nothing, while the kSvcOwn ones open real boxes by default.
 */
#include "script/script_services.h"

#include "core/app_workspace.h"
#include "core/ws_blocks.h"
#include "dialogs/dlg_modeless.h"
#include "dialogs/dlg_msgbox.h"
#include "dialogs/dlg_services.h"
#include "script/internal/bas_state.h"

// The SvcTable base is built before the members, so *this can be passed to each entry as its table
// during construction. Members are initialised in the order the header declares them, so a new
// entry belongs at the same place in both lists.
ScriptServices::ScriptServices()
    : SvcTable("script"),
      chooseMacroFile(*this, "chooseMacroFile", kSvcRequired, [](Workspace*, int, char*, int) { return 0; }),
      originRubberBand(*this, "originRubberBand", kSvcRequired, [](Workspace*, int, int32_t, int32_t) {}),
      commentBox(*this, "commentBox", kSvcRequired, [](Workspace*, char*, int) { return 0; }),
      chooseFromList(*this, "chooseFromList", kSvcRequired, [](Workspace*, const char* const*, int, int) { return -1; }),
      showMenuMacros(*this, "showMenuMacros", kSvcRequired, [](Workspace*) {}),
      recentMacroAdded(*this, "recentMacroAdded", kSvcRequired, [](Workspace*, const char*) {}),
      editorTitle(*this, "editorTitle", kSvcRequired, [](Workspace*) { return "Trazel"; }),
      versionText(*this, "versionText", kSvcRequired, [] { return "0"; }),
      buildNumber(*this, "buildNumber", kSvcRequired, [] { return 0; }),
      currentFont(*this, "currentFont", kSvcRequired, [](Workspace*, std::string*, std::string*) { return 0; }),
      statementFailed(*this, "statementFailed", kSvcRequired, [](Workspace*, const char*) {}),
      pumpMessages(*this, "pumpMessages", kSvcRequired, Ui_PumpWaiting),
      messageBox(*this, "messageBox", kSvcOwn,
                 [](Workspace* w, const char* text, const char* caption, uint32_t type, int* escaped) {
                     return Ui_ScriptMessageBox(w, text, caption, type, escaped);
                 }),
      noteBox(*this, "noteBox", kSvcOwn,
              [](Workspace* w, const char* text, const char* caption, uint32_t type, int* showAgain) {
                  // A null workspace, or one without a window record, gives the box no owner
                  // instead of dereferencing null.
                  return Ui_ShowAgainBox(w && w->window ? w->window->mainWindow : nullptr, text, caption, type,
                                         showAgain);
              }),
      suspendBox(*this, "suspendBox", kSvcOwn, Ui_SuspendMacro),
      debugCommand(*this, "debugCommand", kSvcOwn, Bas_DebugWindow),
      findOrAddFreeLayer(*this, "findOrAddFreeLayer", kSvcRequired, [](Workspace*) -> Layer* { return nullptr; }),
      showLayerOfType(*this, "showLayerOfType", kSvcRequired, [](Workspace*, int32_t) { return -1; })
{
}

namespace {

// Process-wide: the script module's one services table, filled once at start-up.
ScriptServices g_services;

} // namespace

ScriptServices& Script_Services() { return g_services; }
