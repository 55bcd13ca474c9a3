// "find_drcmakelayer@" recorded on one design and played headless on a second that holds the same
// violations: the replay fills a layer of the same name, type and contents, and a second play
// replaces them instead of adding to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "drc/drc_nav.h"
#include "drc/drc_ops.h"
#include "e2e/e2e_macro_session.h"
#include "model/design_data.h"
#include "model/drc_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net_node.h"
#include "platform/os/os_path.h"

namespace {

class DrcMakeLayerMacroSession : public E2eMacroSession {
protected:
    // A track-to-track violation between two rectangles on the top layer and a minimum-track one
    // on the bottom layer, which is hidden.
    static void addViolations(FixtureDesign& d)
    {
        DrcSettings* s = DrcData_Settings(d.w);
        if (!s->items)
            s->items = Node_NewList();
        DrawAttr attr{d.top, 3, 0, 254};
        auto side = [&](Layer* layer, int32_t x) {
            attr.layer = layer;
            DrcErrObject o;
            o.type = kDrcObjItem;
            o.layer = layer->number;
            o.item = Item_NewRect(s->items, x, 0, x + 1000, 500, &attr);
            return o;
        };
        DrcViolation a;
        a.type = 4;
        a.objects[0] = side(d.top, 0);
        a.objects[1] = side(d.top, 3000);
        DrcData_AddViolation(d.w, a);
        DrcViolation b;
        b.type = 16;
        b.objects[0] = side(d.bottom, 9000);
        DrcData_AddViolation(d.w, b);
        Layer_SetState(d.bottom, kLayerHidden);
    }
    // The boxes of the items on the layer named so, in list order; "none" without such a layer.
    static std::string onLayer(FixtureDesign& d, const char* name)
    {
        const Layer* layer = Layer_FindByName(d.w->layers, name);
        if (!layer)
            return "none";
        std::string out = "type " + std::to_string(Layer_GetType(layer)) + ":";
        for (const Item* i = Item_First(d.w->design->items); i; i = i->next)
            if (i->layer == layer)
                out += " " + std::to_string(i->box.xmin) + "," + std::to_string(i->box.ymin) + "-" +
                       std::to_string(i->box.xmax) + "," + std::to_string(i->box.ymax);
        return out;
    }
};

TEST_F(DrcMakeLayerMacroSession, RecordedMakeLayerReplaysToTheSameLayer)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    addViolations(first);
    const std::string macro = dir_.file("makelayer.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
    Cmd_RunOp(first.w, kOpDrcMakeLayer, 0, 0, 0, 0, 0, "VIOLS");
    Mac_CloseRecording(first.w);
    std::string text;
    Os_ReadFile(macro.c_str(), text);
    EXPECT_NE(text.find("find_drcmakelayer@"), std::string::npos) << text;
    const std::string made = onLayer(first, "VIOLS");
    EXPECT_EQ(made, "type 4: 0,0-1000,500 3000,0-4000,500") << "the hidden layer's violation stays out";

    FixtureDesign& second = newDesign();
    addViolations(second);
    second.w->interactive = 0;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_EQ(onLayer(second, "VIOLS"), made);
    const int32_t number = Layer_FindByName(second.w->layers, "VIOLS")->number;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(onLayer(second, "VIOLS"), made) << "played again: the layer's old copies go first";
    EXPECT_EQ(Layer_FindByName(second.w->layers, "VIOLS")->number, number);
}

} // namespace
