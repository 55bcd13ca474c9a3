#pragma once
// What the tests of the aperture module's commands and dialogs share: the fixture design with
// recording off, the responder emptied, and every operation that the code runs through the macro
// road noted as "<op> <a1> <a2>[ <text>]".
#include <string>
#include <vector>

#include "apertures/aplist_test_env.h"
#include "dispatch/mac_journal.h"
#include "journal/undo_journal.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"

class ApListUiTest : public ApListTest {
protected:
    void SetUp() override
    {
        ApListTest::SetUp();
        Undo_SetTag(f.w, 0);
        ops.clear();
        UiResponder_Clear();
        MacJournal journal{};
        journal.recordOp = [](Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t, int32_t, int32_t,
                              const char* text) {
            ops.push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) +
                          (text ? std::string(" ") + text : std::string()));
        };
        Cmd_MacSetJournal(&journal);
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        UiResponder_Clear();
        Undo_SetTag(f.w, 1);
        Gdi_Shutdown(); // the boxes and dialogs load the fonts
        ApListTest::TearDown();
    }

    static inline std::vector<std::string> ops;
};
