#pragma once
// The fixture design with the note operations registered, and the lines of a note by name: shared
// by the note file tests and the Notes dialog tests.
#include <string>
#include <vector>

#include "dispatch/cmd_registry.h"
#include "model/design_test_fixture.h"
#include "model/note.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/os/os_clock.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_window.h"
#include "support/temp_dir.h"

class NoteTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        Note_FreeAll(w_);
        Note_RegisterOps();
    }
    void TearDown() override
    {
        Note_FreeAll(w_);
        UiResponder_Clear();
        Cmd_ResetHandlers();
        Clock_UseSystem();
        Ui_Shutdown();
        Gdi_Shutdown();
        DesignTest::TearDown();
    }
    std::vector<std::string> lines(const char* name)
    {
        std::vector<std::string> out;
        const Note* n = Note_FindNoCase(w_, name, nullptr);
        for (const NoteLine* l = n ? n->first : nullptr; l; l = l->next)
            out.push_back(l->text ? l->text : "");
        return out;
    }
    TempDir dir_;
};
