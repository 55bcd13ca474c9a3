// The acid-trap check recorded as macro statements on the fixture design with a planted trap and
// played headless on a fresh one: the same records, fixed, result; the design is marked changed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dispatch/cmd_command.h"
#include "e2e/e2e_macro_session.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/err_store.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"

namespace {

constexpr int32_t kMil = 12700;
constexpr int32_t kOpSetAcidTrapParms1 = 11007;
constexpr int32_t kOpAcidTrapLayer = 10702;

class DfmMacroSession : public E2eMacroSession {};

// A pad of 100 x 60 mils with a 30-degree V notch, alone on a new copper layer that is the only one
// shown.
void plant(Workspace* w)
{
    Layer* layer = Layer_GetOrCreate(w->layers, Layer_MaxNumber(w->layers) + 1);
    Layer_SetType(layer, 0);
    for (Layer* l = w->layers->head; l; l = l->next)
        Layer_SetState(l, l == layer ? 0 : 1);
    const int32_t half = int32_t(std::lround(40.0 * std::tan(15.0 * 3.141592653589793 / 180.0) * kMil));
    const int32_t x = 5000 * kMil, M = kMil;
    const std::vector<GeomPoint> corners{{x, 0},           {x + 100 * M, 0}, {x + 100 * M, 60 * M}, {x + 50 * M + half, 60 * M},
                                         {x + 50 * M, 20 * M}, {x + 50 * M - half, 60 * M}, {x, 60 * M}, {x, 0}};
    SList* outline = Node_NewList();
    for (const GeomPoint& c : corners)
        Vtx_Append(outline, c.x, c.y, 0);
    const DrawAttr attr{layer, -1, 1, 0};
    Item_CreatePolygon(w, Dsn_Items(w), outline, &attr, 0, kPolyPlain, nullptr, 1);
}

std::vector<int32_t> states(Workspace* w)
{
    std::vector<int32_t> out;
    for (const AnalysisResult& r : Err_List(w, kErrKindAcidTraps)->records)
        if (!r.deleted)
            out.push_back(r.fixState);
    return out;
}

TEST_F(DfmMacroSession, RecordedAcidTrapCheckReplaysHeadless)
{
    designs_.reserve(2);
    FixtureDesign& first = newDesign();
    plant(first.w);
    const std::string macro = dir_.file("traps.mac");
    ASSERT_EQ(Mac_OpenRecording(first.w, macro.c_str()), 1);
    Cmd_RunOp(first.w, kOpSetAcidTrapParms1, 5 * kMil, 45, 1, 1, 1, nullptr);
    Cmd_RunOp(first.w, kOpAcidTrapLayer, 0, 0, 0, 0, 0, nullptr);
    Mac_CloseRecording(first.w);
    std::string text;
    Os_ReadFile(macro.c_str(), text);
    EXPECT_NE(text.find("setacidtrapparms1@"), std::string::npos) << text;
    EXPECT_NE(text.find("acid_trap_layer@"), std::string::npos) << text;
    ASSERT_EQ(states(first.w), (std::vector<int32_t>{kErrFixDone}));

    FixtureDesign& second = newDesign();
    plant(second.w);
    second.w->interactive = 0;
    Bas_RunMacro(second.w, macro.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(Bas_LastError(second.w), -1);
    EXPECT_EQ(states(second.w), (std::vector<int32_t>{kErrFixDone}));
    EXPECT_EQ(Err_List(second.w, kErrKindAcidTraps)->records.back().box,
              Err_List(first.w, kErrKindAcidTraps)->records.back().box);
}

} // namespace
