// The DRC histogram run over a board built in code: each close pair of pads lands on the result
// layer of the first enabled band holding its distance, the result layers themselves and hidden
// layers are not checked, old result layers are emptied or hidden, and the summary lists each
// enabled band. The DRCHISTO_DLG dialog stores its rows only through "drchisto_setdata@".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/ana_board.h"
#include "apertures/dcode_ops.h"
#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "drc/drc_check.h"
#include "drc/drc_histo.h"
#include "drc/drc_ops.h"
#include "drc/err_panel_services.h"
#include "model/design_data.h"
#include "model/drc_pass.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/spat_index.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"

namespace {

// The journal hook is a plain function with no fixture to write to, so its strings go into this
// one static list. It lives as long as the process; SetUp empties it so that a test starts without
// the rows of the one before.
std::vector<std::string>& histoRecorded()
{
    static std::vector<std::string> ops;
    return ops;
}

// Turns one recorded operation into a single string: the op number, its five arguments, then the
// text if there is one. A null text adds nothing, not even a space, so the strings can be compared
// whole with the expected ones.
void histoRecordOp(Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, const char* text)
{
    histoRecorded().push_back(std::to_string(op) + " " + std::to_string(a1) + " " + std::to_string(a2) + " " +
                         std::to_string(a3) + " " + std::to_string(a4) + " " + std::to_string(a5) +
                         (text ? std::string(" ") + text : std::string()));
}

class DrcHistoTest : public AnaBoardTest {
protected:
    void SetUp() override
    {
        Spat_RegisterService();
        AnaBoardTest::SetUp();
        // The reset comes before DrcOps_Register; the other way round it would throw away the
        // handlers the tests reach through Cmd_RunOp.
        Cmd_ResetHandlers();
        DrcOps_Register();
        DrcData_InitSettings(w);
        UiResponder_Clear();
        histoRecorded().clear();
        // Value-initialised, so that recordOp is the only hook given here and the others hold
        // their defaults.
        MacJournal journal{};
        journal.recordOp = histoRecordOp;
        Cmd_MacSetJournal(&journal);
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        UiResponder_Clear();
        Gdi_Shutdown(); // the dialogs' fonts
        // Works on the board in w, so it comes before the base class takes that board down.
        DrcData_ClearViolations(w);
        Cmd_ResetHandlers();
        AnaBoardTest::TearDown();
    }
    Net* net(const std::string& name) { return Net_Create(w, Net_DesignList(w), name.c_str()); }
    // Two 60 mil pads of two nets on the layer, the gap between their edges in mils, on a row.
    void pair(Layer* layer, int32_t gap)
    {
        // The rows are 200 mil apart and the pads 60 mil, which leaves 140 mil between rows. That
        // is far beyond the bands used here, so a pad is only ever close to its own partner. The
        // row number also makes the net names unique, so the two pads of a pair are always on
        // different nets.
        row_ += 200;
        const std::string n = std::to_string(row_);
        Net* a = net("A" + n);
        Net* b = net("B" + n);
        // The centres lie 60 + gap apart and each pad reaches 30 mil from its centre. With gap 7
        // the edges are at 30 and 37; with gap -10 they are at 30 and 20, so the pads overlap.
        Node_Create(w, a->nodes, 0, row_ * M, layer, pad, a, 1);
        Node_Create(w, b->nodes, (60 + gap) * M, row_ * M, layer, pad, b, 1);
    }
    // Counts the live flashes on the named layer. A name without a layer gives 0, the same as an
    // empty layer, so a test that must tell the two apart looks the layer up itself. Deleted nodes
    // can still be met in the list and are skipped.
    int flashesOn(const char* layerName)
    {
        const Layer* l = Layer_FindByName(w->layers, layerName);
        int n = 0;
        for (NetNode* node = Node_First(Node_DesignList(w)); l && node; node = Node_Next(node))
            n += node->layer == l && !Node_IsDeleted(node);
        return n;
    }
    // Fills the bands from index 0. Bands after the last given row keep the values of
    // DrcData_InitSettings, which leave them disabled. There is no bounds check: rows must not be
    // longer than the histo array.
    void bands(std::vector<DrcHistoRow> rows)
    {
        for (size_t i = 0; i < rows.size(); ++i)
            DrcData_Settings(w)->histo[i] = rows[i];
    }
    int32_t row_ = 0;
};

TEST_F(DrcHistoTest, EachPairLandsOnTheFirstEnabledBandHoldingItsDistance)
{
    for (int32_t gap : {3, 5, 7, 12, 20, -10, 30})
        pair(top, gap);
    // The first two bands share the bound 5 mil, so the 5 mil pair fits both and shows which of
    // them wins.
    bands({{1, 0, 5 * M, 2}, {1, 5 * M, 10 * M, 3}, {0, 10 * M, 15 * M, 4}, {1, 15 * M, 25 * M, 5}});
    w->interactive = 0;
    DrcHisto_RunOp(w);
    // A pair counts once but both its pads are copied to the result layer, so the flashes are
    // twice the count: 3 pairs give 6.
    const struct {
        int band;
        int32_t count;
        const char* layer;
        int flashes;
    } rows[] = {
        {0, 3, "Histo_1", 6}, // 3 and 5 mil (bounds included, the first band wins) and the overlap
        {1, 1, "Histo_2", 2}, // 7 mil
        {2, 0, "Histo_3", 0}, // disabled: the 12 mil pair is dropped
        {3, 1, "Histo_4", 2}, // 20 mil; 30 mil is beyond every band
    };
    for (const auto& r : rows) {
        EXPECT_EQ(DrcHisto_GetCount(w, r.band), r.count) << r.layer;
        EXPECT_EQ(flashesOn(r.layer), r.flashes) << r.layer;
    }
    // flashesOn gave 0 for this band either way; the lookup shows that a disabled band does not
    // even get a layer.
    EXPECT_EQ(Layer_FindByName(w->layers, "Histo_3"), nullptr);
    const Layer* band1 = Layer_FindByName(w->layers, "Histo_1");
    ASSERT_NE(band1, nullptr);
    // Type 4 is also the type of ordinary layers that are checked, such as "Notes" in
    // LayersThatQualify, so it is the name and not the type that keeps a result layer out of the
    // next run.
    EXPECT_EQ(Layer_GetType(band1), 4);
    EXPECT_EQ(band1->colour, 2);
    EXPECT_TRUE(DrcData_Settings(w)->violations.empty()) << "no violation in histogram mode";
}

TEST_F(DrcHistoTest, ARerunEmptiesTheOldResultLayersAndChecksNeitherThemNorHiddenLayers)
{
    pair(top, 3);
    // At 4 mil this pair would fit the band too, so a count of 2 would mean that the hidden layer
    // had been checked.
    pair(bottom, 4);
    Layer_SetState(bottom, kLayerHidden);
    bands({{1, 0, 5 * M, 2}});
    w->interactive = 0;
    DrcHisto_RunOp(w);
    EXPECT_EQ(DrcHisto_GetCount(w, 0), 1) << "the hidden bottom layer is not checked";
    EXPECT_EQ(flashesOn("Histo_1"), 2);
    // Histo_1 now holds two copies 3 mil apart. Checking them would raise the count to 2, and
    // keeping them would leave 4 flashes.
    DrcHisto_RunOp(w);
    EXPECT_EQ(DrcHisto_GetCount(w, 0), 1) << "the result layer's own close pads are not checked";
    EXPECT_EQ(flashesOn("Histo_1"), 2) << "the old copies went before the run";
}

TEST_F(DrcHistoTest, NoValidBandChecksNothing)
{
    pair(top, 3);
    // The first band is enabled but its minimum is above its maximum; the second has a good range
    // that would hold the 3 mil pair but is disabled. Neither counts as valid, so the run ends
    // before it makes a layer or shows a summary.
    bands({{1, 6 * M, 5 * M, 2}, {0, 0, 5 * M, 3}});
    DrcHisto_RunOp(w);
    EXPECT_EQ(DrcHisto_GetCount(w, 0), 0);
    EXPECT_EQ(Layer_FindByName(w->layers, "Histo_1"), nullptr);
    EXPECT_TRUE(UiResponder_Boxes().empty()) << "no summary";
}

TEST_F(DrcHistoTest, LayersThatQualify)
{
    Layer* plain = Layer_GetOrCreate(w->layers, 30);
    Layer_SetType(plain, 4);
    // One layer is changed into each row in turn. Types 0, 1, 3, 4 and 14 are checked when shown,
    // 2 and 6 are not. Among type 4 layers the name decides: "Histogram" is refused like
    // "Histo_2", so the match is on the leading "Histo" and not on a band number.
    const struct {
        int32_t type;
        const char* name;
        int state;
        bool checked;
    } rows[] = {
        {0, "Top", kLayerShown, true},     {1, "Inner", kLayerShown, true},  {3, "Bottom", kLayerShown, true},
        {14, "Mid", kLayerShown, true},    {2, "Plane", kLayerShown, false}, {0, "Top", kLayerHidden, false},
        {4, "Notes", kLayerShown, true},   {4, "Histo_2", kLayerShown, false}, {4, "Histogram", kLayerShown, false},
        {6, "Outline", kLayerShown, false},
    };
    for (const auto& r : rows) {
        Layer_SetType(plain, r.type);
        Layer_SetName(plain, r.name);
        Layer_SetState(plain, r.state);
        EXPECT_EQ(DrcHisto_LayerQualifies(plain), r.checked) << r.type << " " << r.name;
    }
}

TEST_F(DrcHistoTest, TheSummaryHasALinePerEnabledBandAndADisabledBandsLayerIsHidden)
{
    pair(top, 3);
    pair(top, 12);
    bands({{1, 0, 5 * M, 2}, {1, 10 * M, 15 * M, 3}});
    w->interactive = 0;
    DrcHisto_RunOp(w); // makes both result layers
    // The 12 mil pair now falls in the third band, 10 to 20 mil, while Histo_2 still holds its two
    // copies from the first run. Being hidden, that layer adds nothing to the counts of the second
    // run.
    DrcData_Settings(w)->histo[1].enabled = 0;
    DrcData_Settings(w)->histo[2] = DrcHistoRow{1, 10 * M, 20 * M, 4};
    // Only the second run is interactive, so the single box expected below also shows that the
    // first run raised none.
    w->interactive = 1;
    DrcHisto_RunOp(w);
    const Layer* band2 = Layer_FindByName(w->layers, "Histo_2");
    ASSERT_NE(band2, nullptr);
    EXPECT_EQ(Layer_GetState(band2), kLayerHidden);
    EXPECT_EQ(flashesOn("Histo_2"), 2) << "a disabled band's layer is not emptied";
    char summary[1024];
    DrcHisto_Summary(w, summary, sizeof summary);
    const std::string s = summary;
    // Drops the heading line. What remains is one line per enabled band: layer name, minimum and
    // maximum in mils with one decimal, and count, separated by tabs. Without a newline find gives
    // npos, npos + 1 wraps to 0 and the whole text is compared.
    const std::string body = s.substr(s.find('\n') + 1);
    EXPECT_EQ(body, "Histo_1\t0.0\t5.0\t1\nHisto_3\t10.0\t20.0\t1\n") << s;
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("Histo_3"), std::string::npos);
}

TEST_F(DrcHistoTest, SetDataIgnoresABandOutOfRange)
{
    // The arguments are band index, enabled, minimum, maximum and colour. Index 3 is the last
    // band; 4 and -1 lie just outside on either side.
    Cmd_RunOp(w, kOpDrcHistoSetData, 3, 1, 2 * M, 9 * M, 7, nullptr);
    Cmd_RunOp(w, kOpDrcHistoSetData, 4, 1, 2 * M, 9 * M, 7, nullptr);
    Cmd_RunOp(w, kOpDrcHistoSetData, -1, 1, 2 * M, 9 * M, 7, nullptr);
    const DrcHistoRow& r = DrcData_Settings(w)->histo[3];
    EXPECT_EQ(r.enabled, 1);
    EXPECT_EQ(r.minimum, 2 * M);
    EXPECT_EQ(r.maximum, 9 * M);
    EXPECT_EQ(r.colour, 7);
}

TEST_F(DrcHistoTest, DialogOpensOnTheNewDesignDefaultsAndOkSendsEachRow)
{
    // The answers are queued first, because DrcHisto_Dialog returns only once the dialog has been
    // closed by one of the presses.
    const int a = UiResponder_AnswerDialog("DRCHISTO_DLG");
    UiResponder_SetCheck(a, 1001, 1);
    UiResponder_SetText(a, 1011, "12");
    UiResponder_SetText(a, 1007, "");
    UiResponder_Press(a, 1998);
    EXPECT_EQ(DrcHisto_Dialog(w), 0);
    // Each string is the op, band index, enabled, minimum, maximum and colour, and disabled bands
    // are sent too. The 12 typed as the maximum of histo[1] turns up as the minimum of histo[2] as
    // well. Default bands start one unit above the maximum before them, as 15 * M + 1 does, so no
    // distance falls in two of them.
    const std::vector<std::string> want = {
        "10147 0 0 1 " + std::to_string(5 * M) + " 2",
        "10147 1 1 " + std::to_string(5 * M + 1) + " " + std::to_string(12 * M) + " 3",
        // an emptied minimum sends the value taken before
        "10147 2 0 " + std::to_string(12 * M) + " " + std::to_string(15 * M) + " 4",
        "10147 3 0 " + std::to_string(15 * M + 1) + " " + std::to_string(20 * M) + " 5",
    };
    EXPECT_EQ(histoRecorded(), want);
    // The journal shows that the op was sent, this that its handler also stored the row.
    EXPECT_EQ(DrcData_Settings(w)->histo[1].maximum, 12 * M);
}

TEST_F(DrcHistoTest, DialogCancelStoresNothingAndRunAnswersOne)
{
    // Stands in for the colour picker and answers 9 whatever it is asked, a colour no default row
    // has.
    ErrPanel_Services().chooseColor = [](Workspace*, UiWindow*, const char*) { return 9; };
    int a = UiResponder_AnswerDialog("DRCHISTO_DLG");
    UiResponder_Press(a, 1015); // band 1's swatch
    UiResponder_Press(a, 1999);
    EXPECT_EQ(DrcHisto_Dialog(w), 0);
    EXPECT_TRUE(histoRecorded().empty());
    // The picked 9 stayed in the dialog: without an op the settings keep the default 2.
    EXPECT_EQ(DrcData_Settings(w)->histo[0].colour, 2);

    a = UiResponder_AnswerDialog("DRCHISTO_DLG");
    UiResponder_Press(a, 1015);
    UiResponder_Press(a, 1025);
    // Run stores the four rows just as OK does, but returns 1 where OK and Cancel return 0, which
    // tells the caller to go on with the check.
    EXPECT_EQ(DrcHisto_Dialog(w), 1);
    ASSERT_EQ(histoRecorded().size(), 4u);
    EXPECT_EQ(DrcData_Settings(w)->histo[0].colour, 9);
    EXPECT_EQ(DrcData_Settings(w)->histo[1].colour, 3);
    // ErrPanel_Services takes no workspace, so a hook left here would still be set for later
    // tests.
    ErrPanel_Services().chooseColor = nullptr;
}

} // namespace
