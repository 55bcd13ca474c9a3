/*
 * Builds the one table through which the command road calls the modules above it, giving each
 * entry a name and a default, so that the road can run before or without those modules. Callers
 * get the table from Cmd_Services and call an entry like a function. Most defaults do nothing, and
 * those that return a value report 0, which callers take as no or none. The two defaults with an
 * effect keep the prompt text in the settings block and write help requests to standard error.
 */
#include "dispatch/cmd_services.h"

#include <cstdio>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_blocks.h"

namespace {

// Without the status bar the prompt is kept in the settings block's prompt field.
void keepPrompt(Workspace* w, int prompt)
{
    // A call without a workspace or settings block is ignored. The size passed is that of the
    // prompt field itself, so the copy limit follows the field if its length is changed.
    if (w && w->settings)
        Str_CopyN(w->settings->prompt, Msg_GetPrompt(prompt), sizeof w->settings->prompt);
}

// Default of showHelp: makes a request visible when no help viewer is registered. The workspace is
// not used, so it may be null.
void logHelpRequest(Workspace*, const char* file, const char* topic)
{
    // Either text may be null, and printing a null pointer with %s is undefined, so an empty text
    // stands in. With a null file and the topic "x" the line has two spaces between "[help]" and
    // "x".
    std::fprintf(stderr, "[help] %s %s\n", file ? file : "", topic ? topic : "");
}

} // namespace

// The base table is built before the members, so each entry can attach itself to it through *this.
// Members are built in the order of their declaration in the class, whatever the order of this
// list, so a new service should take the same place in both. A default has to match its entry's
// signature, and one that returns 0 must be a harmless answer: for rubberBandEndPoint it makes
// Cmd_Point keep the cursor position.
CmdServices::CmdServices()
    : SvcTable("dispatch"),
      hideCursor(*this, "hideCursor", kSvcRequired, [](Workspace*) {}),
      showCursor(*this, "showCursor", kSvcRequired, [](Workspace*) {}),
      cursorFollowMouse(*this, "cursorFollowMouse", kSvcRequired, [](Workspace*) {}),
      snapCursorToObject(*this, "snapCursorToObject", kSvcRequired, [](Workspace*) {}),
      rubberBandEndPoint(*this, "rubberBandEndPoint", kSvcRequired, [](Workspace*, int32_t*, int32_t*) { return 0; }),
      rubberBandOff(*this, "rubberBandOff", kSvcRequired, [](Workspace*) {}),
      toggleDragBox(*this, "toggleDragBox", kSvcRequired, [](Workspace*) {}),
      stepCrosshair(*this, "stepCrosshair", kSvcRequired, [](Workspace*) {}),
      resetFindIteration(*this, "resetFindIteration", kSvcRequired, [](Workspace*) {}),
      recordPickedPoint(*this, "recordPickedPoint", kSvcRequired, [](Workspace*, int32_t, int32_t) {}),
      showPrompt(*this, "showPrompt", kSvcRequired, keepPrompt),
      showMacroLine(*this, "showMacroLine", kSvcRequired, [](Workspace*) {}),
      repeatPrompt(*this, "repeatPrompt", kSvcRequired, [](Workspace*) {}),
      setMenuItemEnabled(*this, "setMenuItemEnabled", kSvcRequired, [](Workspace*, int32_t, int) {}),
      setMenuCheck(*this, "setMenuCheck", kSvcRequired, [](Workspace*, int32_t, int) {}),
      refreshUndoItem(*this, "refreshUndoItem", kSvcRequired, [](Workspace*, int) {}),
      dcodeHighlightOn(*this, "dcodeHighlightOn", kSvcRequired, [](Workspace*) { return 0; }),
      activeLayerNegated(*this, "activeLayerNegated", kSvcRequired, [](Workspace*) { return 0; }),
      functionKeyMacro(*this, "functionKeyMacro", kSvcRequired, [](Workspace*, int, int*) { return 0; }),
      playFunctionKeyMacro(*this, "playFunctionKeyMacro", kSvcRequired, [](Workspace*, int) {}),
      refreshGridList(*this, "refreshGridList", kSvcRequired, [](Workspace*) {}),
      showToolBarWidth(*this, "showToolBarWidth", kSvcRequired, [](Workspace*) {}),
      showUnits(*this, "showUnits", kSvcRequired, [](Workspace*) {}),
      recomputeViewSize(*this, "recomputeViewSize", kSvcRequired, [](Workspace*) {}),
      helpTopicPath(*this, "helpTopicPath", kSvcRequired, [](int32_t, char*, int) { return 0; }),
      showHelp(*this, "showHelp", kSvcRequired, logHelpRequest)
{
}

namespace {

// Process-wide: the road's one services table, filled once at start-up.
CmdServices g_services;

} // namespace

// Hands out a reference to the shared table, so a service registered through it is seen by all
// callers. The table is an ordinary global object filled by its constructor, so it is meant to be
// used once start-up initialisation has run.
CmdServices& Cmd_Services() { return g_services; }
