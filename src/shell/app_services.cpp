// The shell's services table: what each step does while its entry is unfilled.
#include "shell/app_services.h"

#include "shell/app_file_menu.h"
#include "shell/app_version.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_command.h"
#include "display/disp_pass.h"
#include "model/workspace.h"
#include "shell/internal/app_state.h"
#include "walk/ext_design.h"

namespace {

// Gives each shell service a default action, so that a step nobody has filled in still returns a
// usable answer. The constructor ties the entries to these defaults, and App_ShellServices hands
// out the single table, in which the shell's parts replace entries by plain assignment. Many
// defaults do nothing or return a fixed number; others warn the user, keep a little state in the
// workspace, or call the real function of another module.
constexpr int kMsgStartUp = 333;

// Null while the workspace or its window block is absent, so the defaults below can run without
// testing for either.
UiWindow* mainWindowOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

void setProgramTitle(Workspace* w)
{
    char title[64];
    // The buffer size goes along with the buffer, which bounds the title to 64 bytes including its
    // end.
    Str_Format(title, sizeof title, "%s V %s", kAppProductName, App_VersionText());
    Ui_SetWindowText(mainWindowOf(w), title);
}

// Stores the prompt without showing it, and returns 0 whether or not it was stored.
int keepPrompt(Workspace* w, const char* text)
{
    // Without a settings block there is nowhere to keep the text, and with draw-as-you-go off the
    // previous prompt stays as it was.
    if (w && w->settings && w->drawAsYouGo)
        Str_CopyN(w->settings->prompt, text, kWsLineTextSize);
    return 0;
}

void warnMacroNotPlayed(Workspace* w)
{
    // The macro's name comes from the run record reached through the main window; with no record
    // the warning is still given, with an empty name.
    AppRun* run = app_state::RunOf(mainWindowOf(w));
    Msg_ReportMessage(kSevWarning, kMsgStartUp, 9, run ? run->commandLine.macro.c_str() : "");
}

// The 0 tells the caller that no design was opened; the path appears only in the warning.
int warnDesignNotOpened(Workspace*, const char* path)
{
    Msg_ReportMessage(kSevWarning, kMsgStartUp, 10, path);
    return 0;
}

// Shared by the entries that take just a workspace and return nothing; entries with other
// parameters need a lambda of their own signature.
void nothing(Workspace*) {}
// The counterpart for questions about a workspace: 0 reads as no, none or not confirmed, depending
// on the entry.
int none(Workspace*) { return 0; }

} // namespace

// The base is built first, so each entry can register with it under the name given, which should
// match the member's own name because reports show it. Members are initialised in the order the
// struct declares them, so a new entry belongs at the same place in both lists. The fixed answers
// are chosen to let the program go on: newMacroRequest and loadDefaultFont return 1 because 0
// would end start-up, and confirmLibraryItem returns 1 because 0 would refuse the close. kSvcOwn
// marks entries whose default is the normal behaviour, such as drawGrid, and kSvcRequired those
// expected to be filled.
AppShellServices::AppShellServices()
    : SvcTable("shell"),
      newMacroRequest(*this, "newMacroRequest", kSvcRequired, [](Workspace*) { return 1; }),
      loadEditorMenu(*this, "loadEditorMenu", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      setupPrinter(*this, "setupPrinter", kSvcRequired, nothing),
      createStatusBar(*this, "createStatusBar", kSvcRequired, nothing),
      loadRecentFiles(*this, "loadRecentFiles", kSvcRequired, nothing),
      setMenuCheck(*this, "setMenuCheck", kSvcRequired, [](Workspace*, int, int) {}),
      refreshToolBarButton(*this, "refreshToolBarButton", kSvcOwn, [](Workspace*, int) {}),
      loadMacroAssignments(*this, "loadMacroAssignments", kSvcRequired, nothing),
      showCursorPosition(*this, "showCursorPosition", kSvcRequired, nothing),
      setWindowTitle(*this, "setWindowTitle", kSvcRequired, setProgramTitle),
      loadViewPreferences(*this, "loadViewPreferences", kSvcRequired, nothing),
      loadDesignDefaults(*this, "loadDesignDefaults", kSvcRequired, nothing),
      refillToolBarLists(*this, "refillToolBarLists", kSvcRequired, nothing),
      loadDefaultFont(*this, "loadDefaultFont", kSvcRequired, [](Workspace*) { return 1; }),
      setPrompt(*this, "setPrompt", kSvcRequired, keepPrompt),
      queueMacroPlay(*this, "queueMacroPlay", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      runMacroRequest(*this, "runMacroRequest", kSvcRequired, warnMacroNotPlayed),
      openDesignFile(*this, "openDesignFile", kSvcRequired, warnDesignNotOpened),
      routeInput(*this, "routeInput", kSvcRequired, [](Workspace*, uint32_t, UiWParam) {}),
      requestMacroInterrupt(*this, "requestMacroInterrupt", kSvcRequired, nothing),
      textEntryChar(*this, "textEntryChar", kSvcRequired, [](Workspace*, int, uint32_t) {}),
      moveCursorByArrowKey(*this, "moveCursorByArrowKey", kSvcRequired, [](Workspace*, uint32_t, int) {}),
      cursorFollowMouse(*this, "cursorFollowMouse", kSvcRequired, [](Workspace*, int32_t, int32_t) {}),
      destroyModeless(*this, "destroyModeless", kSvcRequired, [](Workspace*, UiWindow*) { return 0; }),
      showHelp(*this, "showHelp", kSvcOwn, Cmd_HelpOfContext),
      autosaveDesign(*this, "autosaveDesign", kSvcRequired, [](Workspace*) { return 0; }),
      rubberBandOff(*this, "rubberBandOff", kSvcRequired, nothing),
      hideCursor(*this, "hideCursor", kSvcRequired, nothing),
      showCursorAtViewCentre(*this, "showCursorAtViewCentre", kSvcRequired, nothing),
      stopMacroRecording(*this, "stopMacroRecording", kSvcRequired, nothing),
      confirmLibraryItem(*this, "confirmLibraryItem", kSvcRequired, [](Workspace*, const char*) { return 1; }),
      confirmDesign(*this, "confirmDesign", kSvcRequired,
                    [](Workspace* w, const char* caption) { return File_AskSaveDesign(w, caption, kFileAskExit); }),
      saveRecentFiles(*this, "saveRecentFiles", kSvcRequired, nothing),
      freeMacroKeys(*this, "freeMacroKeys", kSvcRequired, nothing),
      freePrinter(*this, "freePrinter", kSvcRequired, nothing),
      freePanelContext(*this, "freePanelContext", kSvcRequired, nothing),
      destroyOtherMenus(*this, "destroyOtherMenus", kSvcRequired, nothing),
      freeMacroRequest(*this, "freeMacroRequest", kSvcRequired, nothing),
      hasTestPoints(*this, "hasTestPoints", kSvcRequired, [](Workspace*) { return 0; }),
      panelSymbolCount(*this, "panelSymbolCount", kSvcRequired, none),
      stepRepeatInUse(*this, "stepRepeatInUse", kSvcRequired, none),
      ncEnteredFromPanel(*this, "ncEnteredFromPanel", kSvcRequired, none),
      aoiFlagFilePresent(*this, "aoiFlagFilePresent", kSvcRequired, none),
      ncToolTableCount(*this, "ncToolTableCount", kSvcRequired, none),
      visibleExtents(*this, "visibleExtents", kSvcOwn, Ext_OfVisibleDesign),
      drawGrid(*this, "drawGrid", kSvcOwn, Disp_DrawGrid),
      setCloseSize(*this, "setCloseSize", kSvcRequired, nothing),
      showGraphicsOffIndicator(*this, "showGraphicsOffIndicator", kSvcRequired, [](Workspace*, int) {}),
      setRubberBand(*this, "setRubberBand", kSvcRequired, [](Workspace*, int, int32_t, int32_t) {}),
      toolBarCopies(*this, "toolBarCopies", kSvcRequired, [](Workspace*) { return 1; }),
      layerCopyToDialog(*this, "layerCopyToDialog", kSvcRequired, none),
      layerListDialog(*this, "layerListDialog", kSvcRequired, [](Workspace*, int*) { return 0; }),
      refdesInUse(*this, "refdesInUse", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      isPickEditCommand(*this, "isPickEditCommand", kSvcOwn, Cmd_IsSelectionCommand),
      renamePatternDialog(*this, "renamePatternDialog", kSvcRequired, nothing),
      probeFilterDialog(*this, "probeFilterDialog", kSvcRequired, none),
      fixtureButton(*this, "fixtureButton", kSvcRequired, [](Workspace*, int) {}),
      prepareFixture(*this, "prepareFixture", kSvcRequired, [](Workspace*, int) { return 1; }),
      finishFixture(*this, "finishFixture", kSvcRequired, [](Workspace*, int) {}),
      closeErrorPanels(*this, "closeErrorPanels", kSvcRequired, nothing),
      refreshPanel(*this, "refreshPanel", kSvcRequired, nothing),
      setNcEnteredFromPanel(*this, "setNcEnteredFromPanel", kSvcRequired, [](Workspace*, int) {})
{
}

namespace {

// Process-wide: the shell's one services table, filled once at start-up.
AppShellServices g_services;

} // namespace

// Returns the table itself, not a copy, so an assignment through the reference takes effect for
// every later caller. The table is built during static initialisation, so initialisers of globals
// in other source files must not rely on it.
AppShellServices& App_ShellServices() { return g_services; }
