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

UiWindow* mainWindowOf(Workspace* w) { return w && w->window ? w->window->mainWindow : nullptr; }

void setProgramTitle(Workspace* w)
{
    char title[64];
    Str_Format(title, sizeof title, "%s V %s", kAppProductName, App_VersionText());
    Ui_SetWindowText(mainWindowOf(w), title);
}

int keepPrompt(Workspace* w, const char* text)
{
    if (w && w->settings && w->drawAsYouGo)
        Str_CopyN(w->settings->prompt, text, kWsLineTextSize);
    return 0;
}

void warnMacroNotPlayed(Workspace* w)
{
    AppRun* run = app_state::RunOf(mainWindowOf(w));
    Msg_ReportMessage(kSevWarning, 333, 9, run ? run->commandLine.macro.c_str() : "");
}

int warnDesignNotOpened(Workspace*, const char* path)
{
    Msg_ReportMessage(kSevWarning, 333, 10, path);
    return 0;
}

void nothing(Workspace*) {}
int none(Workspace*) { return 0; }

} // namespace

AppShellServices::AppShellServices()
    : SvcTable("shell"),
      newMacroRequest(*this, "newMacroRequest", kSvcRequired, [](Workspace*) { return 1; }),
      loadEditorMenu(*this, "loadEditorMenu", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      setupPrinter(*this, "setupPrinter", kSvcRequired, nothing),
      createStatusBar(*this, "createStatusBar", kSvcRequired, nothing),
      loadRecentFiles(*this, "loadRecentFiles", kSvcRequired, nothing),
      setMenuCheck(*this, "setMenuCheck", kSvcRequired, [](Workspace*, int, int) {}),
      refreshToolBarButton(*this, "refreshToolBarButton", kSvcStandIn, [](Workspace*, int) {},
                           "the tool bar's button refresh is not built yet: the Auto Save button keeps its look"),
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
      confirmLibraryItem(*this, "confirmLibraryItem", kSvcStandIn, [](Workspace*, const char*) { return 1; },
                         "the library editors are not built yet: no library item asks to be saved"),
      confirmDesign(*this, "confirmDesign", kSvcRequired,
                    [](Workspace* w, const char* caption) { return File_AskSave(w, caption, kFileAskExit); }),
      saveRecentFiles(*this, "saveRecentFiles", kSvcRequired, nothing),
      freeMacroKeys(*this, "freeMacroKeys", kSvcRequired, nothing),
      freePrinter(*this, "freePrinter", kSvcRequired, nothing),
      freePanelContext(*this, "freePanelContext", kSvcRequired, nothing),
      destroyOtherMenus(*this, "destroyOtherMenus", kSvcRequired, nothing),
      freeMacroRequest(*this, "freeMacroRequest", kSvcRequired, nothing),
      hasTestPoints(*this, "hasTestPoints", kSvcStandIn, [](Workspace*) { return 0; },
                    "the test-point editors are not built yet: Info Status shows no test points"),
      panelSymbolCount(*this, "panelSymbolCount", kSvcStandIn, none,
                       "the panel is not built yet: Report Symbol stays greyed"),
      stepRepeatInUse(*this, "stepRepeatInUse", kSvcStandIn, none, "step and repeat is not built yet: it reads as unused"),
      ncEnteredFromPanel(*this, "ncEnteredFromPanel", kSvcStandIn, none,
                         "the NC editor state is not built yet: entered from CAM"),
      aoiFlagFilePresent(*this, "aoiFlagFilePresent", kSvcStandIn, none,
                         "the AOI job folder is not built yet: no flag file"),
      ncToolTableCount(*this, "ncToolTableCount", kSvcRequired, none),
      visibleExtents(*this, "visibleExtents", kSvcOwn, Ext_OfVisibleDesign),
      drawGrid(*this, "drawGrid", kSvcOwn, Disp_DrawGrid),
      setCloseSize(*this, "setCloseSize", kSvcStandIn, nothing,
                   "the close-up size is not built yet: the close-up keeps the view's size"),
      showGraphicsOffIndicator(*this, "showGraphicsOffIndicator", kSvcStandIn, [](Workspace*, int) {},
                               "the Graphics Off indicator is not built yet: graphics off shows nothing"),
      setRubberBand(*this, "setRubberBand", kSvcRequired, [](Workspace*, int, int32_t, int32_t) {}),
      toolBarCopies(*this, "toolBarCopies", kSvcStandIn, [](Workspace*) { return 1; },
                    "the copy count is kept by the editing commands, not built yet: the tool bar shows 1"),
      layerCopyToDialog(*this, "layerCopyToDialog", kSvcStandIn, none,
                        "the copy-to-layers dialog is not built yet: it comes with its subsystem"),
      layerListDialog(*this, "layerListDialog", kSvcStandIn, [](Workspace*, int*) { return 0; },
                      "the layer list dialog is not built yet: it comes with its subsystem"),
      refdesInUse(*this, "refdesInUse", kSvcRequired, [](Workspace*, const char*) { return 0; }),
      isPickEditCommand(*this, "isPickEditCommand", kSvcOwn, Cmd_IsSelectionCommand),
      renamePatternDialog(*this, "renamePatternDialog", kSvcStandIn, nothing,
                          "the pattern rename dialog is not built yet: it comes with its subsystem"),
      probeFilterDialog(*this, "probeFilterDialog", kSvcStandIn, none,
                        "the test point filter dialog is not built yet: it comes with its subsystem"),
      fixtureButton(*this, "fixtureButton", kSvcStandIn, [](Workspace*, int) {},
                    "the test fixture and probe editors' commands are not built yet: they come with their subsystem"),
      prepareFixture(*this, "prepareFixture", kSvcStandIn, [](Workspace*, int) { return 1; },
                     "the fixture editors are not built yet: their data is not prepared"),
      finishFixture(*this, "finishFixture", kSvcStandIn, [](Workspace*, int) {},
                    "the fixture editors are not built yet: their data is not finished"),
      closeErrorPanels(*this, "closeErrorPanels", kSvcStandIn, nothing,
                       "the error control panel is not built yet: nothing to close"),
      buildSymbolLayers(*this, "buildSymbolLayers", kSvcStandIn, nothing,
                        "the symbol library is not built yet: the symbol layers are not made"),
      refreshPanel(*this, "refreshPanel", kSvcStandIn, nothing, "the panel is not built yet: its data is not refreshed"),
      setNcEnteredFromPanel(*this, "setNcEnteredFromPanel", kSvcStandIn, [](Workspace*, int) {},
                            "the NC editor state is not built yet: where it was entered from is not kept")
{
}

namespace {

// Process-wide: the shell's one services table, filled once at start-up.
AppShellServices g_services;

} // namespace

AppShellServices& App_ShellServices() { return g_services; }
