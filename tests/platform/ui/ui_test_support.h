#pragma once
// A window class that records every message its windows get, and a fixture that starts each test
// on the test clock with a clean window system.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input.h"
#include "platform/ui/ui_queue.h"
#include "platform/ui/ui_services.h"
#include "platform/ui/ui_window.h"

struct Seen {
    UiWindow* window;
    uint32_t message;
    UiWParam wParam;
    UiLParam lParam;
};

inline std::vector<Seen> g_seen;
// A test's own reaction to a message; set `handled` to answer instead of the default procedure.
inline std::function<UiResult(UiWindow*, uint32_t, UiWParam, UiLParam, bool& handled)> g_react;

inline UiResult recordingProc(UiWindow* window, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    g_seen.push_back(Seen {window, message, wParam, lParam});
    if (g_react) {
        bool handled = false;
        UiResult result = g_react(window, message, wParam, lParam, handled);
        if (handled)
            return result;
    }
    return Ui_DefWindowProc(window, message, wParam, lParam);
}

constexpr uint32_t kBackground = 0x102030;
constexpr uint32_t kBackgroundPixel = 0xFF102030;

class UiTest : public testing::Test {
protected:
    void SetUp() override
    {
        Clock_SetTest(1700000000, 0);
        UiClass record {"REC", recordingProc, kCsHRedraw | kCsVRedraw, 2, kBackground};
        ASSERT_TRUE(Ui_RegisterClass(&record));
        UiClass doubles {"RECDBL", recordingProc, kCsDblClks, 0, kUiNoBackground};
        ASSERT_TRUE(Ui_RegisterClass(&doubles));
    }

    void TearDown() override
    {
        g_react = nullptr;
        Ui_Shutdown();
        UiResponder_Clear();
        Ui_InputReset();
        Ui_Services().resetAll();
        g_seen.clear();
        Clock_UseSystem();
    }

    // A visible top-level window of the recording class at 100, 50 (outer 400 x 300).
    static UiWindow* top(uint32_t style = kWsOverlappedWindow)
    {
        return Ui_CreateWindow("REC", "top", style | kWsVisible, 100, 50, 400, 300, nullptr, 0, nullptr);
    }

    static UiWindow* child(UiWindow* parent, int id, int32_t x = 10, int32_t y = 20)
    {
        return Ui_CreateWindow("REC", "", kWsChild | kWsVisible | kWsTabStop, x, y, 50, 40, parent, id, nullptr);
    }

    // Takes and dispatches everything that waits (paint included); returns how many.
    static int pump()
    {
        UiMsg msg {};
        int count = 0;
        while (count < 1000 && Ui_PeekMessage(&msg, nullptr, 0, 0, kPmRemove)) {
            Ui_TranslateMessage(&msg);
            Ui_DispatchMessage(&msg);
            ++count;
        }
        return count;
    }

    // The messages seen so far that are among `wanted`, in order.
    static std::vector<uint32_t> seen(std::initializer_list<uint32_t> wanted)
    {
        std::vector<uint32_t> out;
        for (const Seen& s : g_seen) {
            if (std::find(wanted.begin(), wanted.end(), s.message) != wanted.end())
                out.push_back(s.message);
        }
        return out;
    }

    // Empties the queue without handling anything and forgets what was seen.
    static void settle()
    {
        pump();
        g_seen.clear();
    }
};
