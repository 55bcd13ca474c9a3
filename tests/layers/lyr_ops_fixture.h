#pragma once
// The fixture of the layer editing operations' tests: the editing fixture with the layer
// operations (removal, scaled copies, align) and their dialogs' commands registered as well.
#include "edit/edit_ops_fixture.h"
#include "layers/lyr_align.h"
#include "layers/lyr_dialogs.h"
#include "layers/lyr_remove.h"
#include "layers/lyr_scale.h"

class LayerOpsTest : public EditOpsTest {
protected:
    void registerCommands() override
    {
        EditOpsTest::registerCommands();
        Lyr_RegisterAll();
    }
};
