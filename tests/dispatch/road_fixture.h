#pragma once
// A workspace with the blocks the command road reads, a headless window whose procedure hands its
// keys, buttons and menu commands to the input router, stub handlers that log every event they
// receive, and a journal that writes the lines a macro recorder would write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_services.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/cmd_router.h"
#include "dispatch/mac_journal.h"
#include "dispatch/mac_tokens.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_window.h"

namespace road {

inline std::vector<std::string>& journal()
{
    static std::vector<std::string> lines;
    return lines;
}

inline std::vector<std::string>& events()
{
    static std::vector<std::string> lines;
    return lines;
}

inline void log(std::vector<std::string>& to, const std::string& line) { to.push_back(line); }

// The recorder's lines: a command's statement at its start (nothing for a command without one),
// "axy@ x y" for a point, the pseudo statements for the other events, an operation's statement
// with its arguments.
inline void recordEvent(Workspace* w, int32_t x, int32_t y, int32_t event)
{
    switch (event) {
    case kCmdEventStart: {
        int32_t token = Mac_TokenOfCommand(w->command->commandId);
        if (token)
            log(journal(), Mac_TokenName(token));
        break;
    }
    case kCmdEventPoint: log(journal(), "axy@ " + std::to_string(x) + " " + std::to_string(y)); break;
    case kCmdEventEnd: log(journal(), "end@"); break;
    case kCmdEventBack: log(journal(), "back@"); break;
    case kCmdEventUndo: log(journal(), "cmd_undo@"); break;
    case kCmdEventRedo: log(journal(), "cmd_redo@"); break;
    default: log(journal(), "unexpected event " + std::to_string(event)); break;
    }
}

inline void recordOp(Workspace*, int32_t op, int32_t a1, int32_t, int32_t, int32_t, int32_t, const char*)
{
    int32_t token = Mac_TokenOfOp(op);
    log(journal(), std::string(token ? Mac_TokenName(token) : "#" + std::to_string(op)) + " " + std::to_string(a1));
}

inline std::string eventName(int32_t event)
{
    static const char* names[] = {"start", "point", "?", "end", "back", "suspend", "resume", "undo", "redo"};
    return event >= 0 && event <= 8 ? names[event] : "?";
}

// Built like the interactive commands of the shell: the start event clears done, end and back set
// it; a point is counted and the first one kept; once a point is held the command offers step
// undo, and the undo event takes the last point back.
inline void pointCommand(Workspace* w, int32_t x, int32_t y, int32_t event, const CmdRoute& route)
{
    log(events(), std::to_string(route.id) + ":" + eventName(event));
    WsCommandState* c = w->command;
    switch (event) {
    case kCmdEventStart: c->done = 0; c->step = 0; break;
    case kCmdEventPoint:
        if (++c->step == 1)
            c->point1 = WsXY {x, y};
        Cmd_OfferStepUndo(w);
        break;
    case kCmdEventUndo: --c->step; break;
    case kCmdEventEnd:
    case kCmdEventBack: c->done = 1; break;
    default: break;
    }
}

// The zoom commands finish on their end event only; a point does their work.
inline void zoomCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute& route)
{
    log(events(), std::to_string(route.id) + ":" + eventName(event));
    if (event == kCmdEventStart)
        w->command->done = 0;
    else if (event == kCmdEventEnd || event == kCmdEventBack)
        w->command->done = 1;
}

// Immediate commands; the selection toggles flip their bit of the cursor-mode byte and, being
// transparent, set done themselves.
inline int32_t immediateCommand(Workspace* w, int32_t, int32_t, const CmdRoute& route)
{
    log(events(), std::to_string(route.id) + ":run");
    if (route.id == 350)
        w->view->cursorMode = static_cast<uint8_t>((w->view->cursorMode ^ 0x80) & ~0x40);
    else if (route.id == 351)
        w->view->cursorMode ^= 0x40;
    w->command->done = 1;
    return 1;
}

// Undo and Redo are interactive commands that finish on their start event.
inline void undoCommand(Workspace* w, int32_t, int32_t, int32_t event, const CmdRoute& route)
{
    log(events(), std::to_string(route.id) + ":" + eventName(event));
    w->command->done = 1;
}

inline UiResult routerProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam);

class RoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        Cmd_ResetRoad();
        Cmd_ResetHandlers();
        Cmd_Services().resetAll();
        Cmd_ResetNotImplementedCount();
        journal().clear();
        events().clear();
        ws.settings = &settings;
        ws.view = &view;
        ws.command = &command;
        ws.window = &windowBlock;
        command.done = 1;
        view.cursorMode = 1;
        view.cursorX = 100;
        view.cursorY = 200;
        MacJournal j {};
        j.recordEvent = recordEvent;
        j.recordOp = recordOp;
        Cmd_MacSetJournal(&j);
        for (int32_t id : {211, 302, 401, 402, 403, 404})
            Cmd_RegisterInteractive(id, id >= 401 ? zoomCommand : pointCommand);
        for (int32_t id : {300, 301})
            Cmd_RegisterInteractive(id, undoCommand);
        for (int32_t id : {350, 351, 405, 400, 910, 415})
            Cmd_RegisterImmediate(id, immediateCommand);
        UiClass cls {"RoadTestWindow", routerProc, 0, 1, kUiNoBackground};
        Ui_RegisterClass(&cls);
        main = Ui_CreateWindow("RoadTestWindow", "road", kWsOverlappedWindow | kWsVisible, 0, 0, 200, 200, nullptr,
                               0, nullptr);
        Ui_SetWindowData(main, 0, reinterpret_cast<intptr_t>(&ws));
        windowBlock.mainWindow = main;
        Ui_SetFocus(main);
    }

    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        Cmd_Services().resetAll();
        Cmd_ResetRoad();
        Ui_Shutdown();
        Ui_InputReset();
        UiResponder_Clear();
    }

    void pump()
    {
        UiMsg msg {};
        while (Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove))
            Ui_DispatchMessage(&msg);
    }
    void key(uint32_t k)
    {
        Ui_InputKeyPress(main, k);
        pump();
    }
    void keyDown(uint32_t k)
    {
        Ui_InputKey(main, k, true, false, 0, 0);
        pump();
    }
    void keyUp(uint32_t k)
    {
        Ui_InputKey(main, k, false, false, 0, 0);
        pump();
    }
    void click(uint32_t button)
    {
        Ui_InputClick(main, button, 5, 5);
        pump();
    }
    void menu(int32_t id)
    {
        Ui_PostMessage(main, kWmCommand, static_cast<UiWParam>(id), 0);
        pump();
    }

    WsSettings settings {};
    WsView view {};
    WsCommandState command {};
    WsWindowBlock windowBlock {};
    Workspace ws {};
    UiWindow* main = nullptr;
};

inline UiResult routerProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* w = reinterpret_cast<Workspace*>(Ui_GetWindowData(window, 0));
    switch (message) {
    case kWmKeyDown:
    case kWmKeyUp:
    case kWmCommand:
    case kWmLButtonDown:
    case kWmLButtonUp:
    case kWmRButtonDown:
    case kWmRButtonUp:
    case kWmMButtonDown:
    case kWmMButtonUp:
        if (w)
            Cmd_OnInputEvent(w, message, wParam);
        return 0;
    default:
        return Ui_DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace road
