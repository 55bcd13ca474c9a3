// The panel dialogs answered headless: what Setup, Create and Vent hand to the panel's operations
// on OK, exactly and in order, through the command road (so the macro journal records it), and
// that replaying the recorded operations on a second panel gives the same panel records.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "designfile/dsn_file.h"
#include "designfile/dsn_panel_files.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "journal/undo_journal.h"
#include "journal/undo_registry.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/vertex.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/part_def.h"
#include "model/workspace.h"
#include "ncdata/nc_data.h"
#include "panel/internal/pnl_sheet.h"
#include "ncdata/nc_data.h"
#include "panel/pnl_dialogs.h"
#include "panel/pnl_dlg_ops.h"
#include "panel/pnl_ops.h"
#include "panel/pnl_preview.h"
#include "panel/pnl_symbol_library.h"
#include "dialogs/dlg_file.h"
#include "paneldata/pnl_data.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"
#include "dialogs/dlg_template.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/ui/headless/ui_responder.h"
#include "platform/ui/ui_msgbox.h"
#include "platform/ui/ui_window.h"
#include "platform/os/os_path.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace pnl_dialogs_test {

constexpr int32_t kInch = 12700000;

struct Op {
    int32_t op;
    int32_t a[5];
    std::string text;
    bool operator==(const Op& o) const
    {
        return op == o.op && std::memcmp(a, o.a, sizeof a) == 0 && text == o.text;
    }
};
std::vector<Op>* g_ops = nullptr;

std::string show(const std::vector<Op>& ops)
{
    std::string out;
    for (const Op& o : ops)
        out += std::to_string(o.op) + "(" + std::to_string(o.a[0]) + "," + std::to_string(o.a[1]) + "," +
               std::to_string(o.a[2]) + "," + std::to_string(o.a[3]) + "," + std::to_string(o.a[4]) + "," + o.text +
               ") ";
    return out;
}

class PanelDialogsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The settings file (the panel library folder, the vent defaults) lives in a folder of the test.
        if (const char* env = getenv(kPrefEnvironment))
            savedEnv_ = env, hadEnv_ = true;
        setenv(kPrefEnvironment, root_.path().c_str(), 1);
        Pref_InitStartup((root_.path() + "/trazel32").c_str());
        Mem_Init();
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        Model_Services().resetAll();
        Undo_ClearKinds();
        NcData_AddModelServices();
        PnlData_AddModelServices();
        NcData_RegisterServices();
        PnlData_RegisterServices();
        Cmd_ResetHandlers();
        PnlOps_Register();
        w_ = make();
        g_ops = &ops_;
        MacJournal journal {};
        journal.recordOp = [](Workspace*, int32_t op, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                              const char* text) { g_ops->push_back(Op {op, {a1, a2, a3, a4, a5}, text ? text : ""}); };
        Cmd_MacSetJournal(&journal);
    }
    void TearDown() override
    {
        Cmd_MacSetJournal(nullptr);
        g_ops = nullptr;
        UiResponder_Clear();
        for (Workspace* w : {w_, replay_})
            if (w) {
                Font_FreeAll(w); // the labels' font: the library's slot is not registered here
                Undo_ResetJournals(w);
                Ws_Destroy(w);
            }
        Cmd_ResetHandlers();
        Ui_Shutdown();
        Gdi_Shutdown();
        Model_Services().resetAll();
        Ws_ClearRegistry();
        Undo_ClearKinds();
        Msg_CloseCatalog();
        if (hadEnv_)
            setenv(kPrefEnvironment, savedEnv_.c_str(), 1);
        else
            unsetenv(kPrefEnvironment);
        Pref_ResetStartup();
    }
    // A design with a top layer, a coupon in the panel symbol library and a panel 20 x 10 inches.
    static Workspace* make()
    {
        Workspace* w = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w);
        Layer_GetOrCreate(w->layers, 0);
        SymbolLib* lib = Dsn_Of(w)->symbolLibs[0];
        SymbolDef* coupon = Sym_NewNamed("COUPON", 0, 0);
        Sym_SetBox(coupon, -10, 20, 10, -20);
        lib->first = lib->last = coupon;
        PanelSettings* s = Pnl_Of(w)->settings;
        s->width = 20 * kInch, s->height = 10 * kInch;
        s->border = s->left = s->right = s->top = s->bottom = kInch / 2;
        s->minSpacingX = s->minSpacingY = kInch / 10;
        s->imageBox = {0, 2 * kInch, 3 * kInch, 0};
        s->imageWidth = 3 * kInch, s->imageHeight = 2 * kInch;
        s->defaultsDone = 1;
        return w;
    }
    // The recorded operations run on a second, fresh design.
    void replay()
    {
        replay_ = make();
        for (const Op& o : ops_)
            Cmd_DispatchOp(replay_, o.op, o.a[0], o.a[1], o.a[2], o.a[3], o.a[4], o.text.c_str());
    }
    static std::string records(Workspace* w)
    {
        PanelContext* p = Pnl_Of(w);
        std::string out = Dsn_PanelSettingsText(p->settings, p->symbolPlacements, "now");
        for (const VentPattern* v = p->firstVent; v; v = v->next)
            out += std::string(v->name) + "\n" + Dsn_VentFileText(v, "now");
        for (const PanelImage* i = p->images.first; i; i = i->next)
            out += std::to_string(i->id) + " " + std::to_string(i->x) + " " + std::to_string(i->y) + "\n";
        return out;
    }
    PanelSettings& settings() { return *Pnl_Of(w_)->settings; }
    std::vector<int32_t> numbers() const
    {
        std::vector<int32_t> out;
        for (const Op& o : ops_)
            out.push_back(o.op);
        return out;
    }

    Workspace* w_ = nullptr;
    Workspace* replay_ = nullptr;
    std::vector<Op> ops_;
    TempDir root_;
    std::string savedEnv_;
    bool hadEnv_ = false;
};

// A panel never set up proposes the film box size; OK with nothing changed still sends the three
// set-up operations (the uniform border four times) and no symbol operation.
TEST_F(PanelDialogsTest, SetupOkSendsTheSetUpAndMakesTheOutlineTheFilmBox)
{
    int32_t* film = w_->settings->filmBox;
    film[0] = 0, film[1] = 8 * kInch, film[2] = 12 * kInch, film[3] = 0;
    UiResponder_Press(UiResponder_AnswerDialog("Panel Setup"), 1998);
    EXPECT_EQ(PnlOps_SetupCommand(w_), 1);
    const int32_t b = kInch / 2, m = kInch / 10;
    const std::vector<Op> want {{11024, {12 * kInch, 8 * kInch, 0, 0, 0}, ""},
                                {11025, {b, b, b, b, 0}, ""},
                                {11026, {m, m, 0, 0, 0}, ""}};
    EXPECT_EQ(ops_, want) << show(ops_);
    EXPECT_EQ(settings().setupDone, 1);
    EXPECT_EQ(film[2] - film[0], 12 * kInch);
    replay();
    Pnl_Of(replay_)->settings->setupDone = 1;
    EXPECT_EQ(records(replay_), records(w_));
}

TEST_F(PanelDialogsTest, SetupCancelKeepsTheFilmBoxProposalAndSendsNothing)
{
    int32_t* film = w_->settings->filmBox;
    film[0] = 0, film[1] = 8 * kInch, film[2] = 12 * kInch, film[3] = 0;
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(a, 1999);
    EXPECT_EQ(PnlOps_SetupCommand(w_), 0);
    EXPECT_TRUE(ops_.empty());
    EXPECT_EQ(settings().width, 12 * kInch);
}

// A new workspace keeps its film box's lower corner first: the proposal is still its size (a
// negative height left the preview blank).
TEST_F(PanelDialogsTest, SetupProposesTheFilmBoxSizeWhicheverWayItsCornersLie)
{
    int32_t* film = w_->settings->filmBox;
    film[0] = 0, film[1] = 0, film[2] = 24 * kInch, film[3] = 20 * kInch;
    UiResponder_Press(UiResponder_AnswerDialog("Panel Setup"), 1999);
    EXPECT_EQ(PnlOps_SetupCommand(w_), 0);
    EXPECT_EQ(settings().width, 24 * kInch);
    EXPECT_EQ(settings().height, 20 * kInch);
}

// The border field: below half the smaller side is taken (and set on every side), half is refused;
// the width takes 1,429,999,999 but not one more.
TEST_F(PanelDialogsTest, SetupFieldsTakeOnlyValuesInTheirRange)
{
    settings().setupDone = 1;
    struct Row {
        const char* width;
        const char* border;
        int32_t wantWidth;
        int32_t wantBorder;
    } rows[] = {
        {"20", "4.999", 20 * kInch, 63487300}, // the height is 10 in: 5 in is half
        {"20", "5", 20 * kInch, kInch / 2},
        {"112.598", "1", 1429994600, kInch},
        {"112.6", "1", 20 * kInch, kInch},
    };
    for (const Row& row : rows) {
        settings().width = 20 * kInch;
        settings().border = settings().left = settings().right = settings().top = settings().bottom = kInch / 2;
        ops_.clear();
        const int a = UiResponder_AnswerDialog("Panel Setup");
        UiResponder_Press(a, 1202); // inches
        UiResponder_SetText(a, 1102, row.border);
        UiResponder_SetText(a, 1100, row.width);
        UiResponder_Press(a, 1998);
        ASSERT_EQ(PnlOps_SetupCommand(w_), 1) << row.width;
        ASSERT_EQ(ops_.size(), 3u);
        EXPECT_EQ(ops_[0].a[0], row.wantWidth) << row.width;
        EXPECT_EQ(ops_[1].a[0], row.wantBorder) << row.border;
        EXPECT_EQ(ops_[1].a[3], row.wantBorder) << "the uniform border goes to every side";
    }
}

// With a placement relative to the panel edges, a new width re-sends it (edit and its three
// settings); an absolute one is left alone; a placement gone from the lists is deleted.
TEST_F(PanelDialogsTest, SetupResendsRelativePlacementsWhenTheSizeChanges)
{
    settings().setupDone = 1;
    PanelSymbolList* list = Pnl_Of(w_)->symbolPlacements;
    for (int32_t id : {4, 9}) {
        auto* p = new PanelSymbolPlacement();
        p->id = id;
        p->symbol = Dsn_Of(w_)->symbolLibs[0]->first;
        p->absolute = id == 9;
        p->x = 100, p->y = 200, p->xRef = 2, p->angle = 90.5;
        list->Append(p);
    }
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(a, 1202);
    UiResponder_SetText(a, 1100, "18");
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
    const std::vector<Op> tail(ops_.begin() + 3, ops_.end());
    const std::vector<Op> want {{11030, {4, 0, 0, 0, 0}, ""},
                                {11031, {100, 200, 2, 0, 0}, ""},
                                {11032, {9050, 0, 0, 0, 0}, ""},
                                {11185, {0, 0, 0, 0, 0}, ""}};
    EXPECT_EQ(tail, want) << show(ops_);
    EXPECT_EQ(list->FindById(4)->changed, 1);

    PanelSymbolList wanted;
    wanted.Append(new PanelSymbolPlacement(*list->FindById(9)));
    ops_.clear();
    PnlOps_SyncSymbolPlacements(w_, list, wanted);
    EXPECT_EQ(show(ops_), "11028(4,0,0,0,0,) ");
    EXPECT_EQ(list->count, 1);

    // A new id is added by the symbol's name, then given its settings.
    auto* fresh = new PanelSymbolPlacement(*list->FindById(9));
    fresh->id = 12;
    wanted.Append(fresh);
    ops_.clear();
    PnlOps_SyncSymbolPlacements(w_, list, wanted);
    EXPECT_EQ(show(ops_), "11027(12,0,0,0,0,COUPON) 11031(100,200,-1,-1,0,) 11032(9050,0,0,0,0,) "
                          "11185(0,0,0,0,0,) ");
    EXPECT_EQ(list->count, 2);
}

// A failed settings save says so instead of passing in silence.
TEST_F(PanelDialogsTest, SetupSaveAsDefaultIntoAMissingFolderShowsTheFailure)
{
    ASSERT_EQ(Pref_WriteString("Preferences", "Panel_Settings_Lib_Path", "/nonexistent/panel/lib"), 1);
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(a, 1209);
    UiResponder_Press(a, 1999);
    PnlOps_SetupCommand(w_);
    bool told = false;
    for (const std::string& box : UiResponder_Boxes())
        told = told || box.find("/nonexistent/panel/lib/Defaults.pan") != std::string::npos;
    EXPECT_TRUE(told);
    // Into a folder that is there the file is written and the box says so.
    ASSERT_EQ(Pref_WriteString("Preferences", "Panel_Settings_Lib_Path", root_.path().c_str()), 1);
    const int b = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(b, 1209);
    UiResponder_Press(b, 1999);
    PnlOps_SetupCommand(w_);
    PanelSettings back;
    PanelSymbolList symbols;
    EXPECT_TRUE(Dsn_ReadPanelSettingsFile(w_, (root_.path() + "/Defaults.pan").c_str(), &back, &symbols));
    EXPECT_EQ(back.width, settings().width);
}

TEST_F(PanelDialogsTest, CreateBeforeSetupWarnsAndSendsNothing)
{
    EXPECT_EQ(PnlOps_CreateCommand(w_), 0);
    EXPECT_TRUE(ops_.empty());
    ASSERT_FALSE(UiResponder_Boxes().empty());
}

// Automatic layout: the parameters, the images anew by "do_panel_autocalc@", the symbols placed.
TEST_F(PanelDialogsTest, CreateAutomaticSendsTheParametersAndTheAutomaticLayout)
{
    settings().setupDone = 1;
    settings().rotation = 1;
    settings().spacingX = kInch / 5, settings().spacingY = kInch / 4;
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    const std::vector<Op> want {{11039, {1, 0, 0, 0, 0}, ""},          {11034, {1, 0, 0, 0, 0}, ""},
                                {11038, {1, 0, 0, 0, 0}, ""},          {11037, {1, 0, 0, 0, 0}, ""},
                                {11035, {kInch / 5, kInch / 4, 0, 0, 0}, ""}, {11044, {0, 0, 0, 0, 0}, ""},
                                {11040, {0, 0, 0, 0, 0}, ""},          {11041, {0, 0, 0, 0, 0}, ""}};
    EXPECT_EQ(ops_, want) << show(ops_);
    replay();
    Pnl_Of(replay_)->settings->setupDone = 1;
    EXPECT_EQ(records(replay_), records(w_));
}

// Computing the spacing from the copies sends the copies instead of the spacing.
TEST_F(PanelDialogsTest, CreateWithGivenCopiesSendsTheCopies)
{
    settings().setupDone = 1;
    settings().computeCopies = 0;
    settings().copiesX = 2, settings().copiesY = 3;
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    const std::vector<int32_t> want {11039, 11034, 11038, 11036, 11044, 11040, 11041};
    EXPECT_EQ(numbers(), want) << show(ops_);
    EXPECT_EQ(ops_[3].a[0], 2);
    EXPECT_EQ(ops_[3].a[1], 3);
}

// Copies given with Compute Spacing that the panel cannot hold were laid over each other at a
// negative spacing (-52.58 mm): Create refuses them, says why, and the dialog stays up.
TEST_F(PanelDialogsTest, CreateWithCopiesThePanelCannotHoldRefusesThem)
{
    settings().setupDone = 1;
    settings().computeCopies = 0;
    settings().copiesX = 40, settings().copiesY = 40;
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1998); // Create: refused, the dialog stays
    UiResponder_Press(a, 1999); // Cancel
    EXPECT_EQ(PnlOps_CreateCommand(w_), 0);
    EXPECT_TRUE(numbers().empty()) << show(ops_);
    bool said = false;
    for (const std::string& b : UiResponder_Boxes())
        said = said || b.find("would overlap") != std::string::npos;
    EXPECT_TRUE(said) << "the refusal is said";
}

// The spread sheet: one "add_panel_image@" per image, ids 1..n in list order, then the rendering.
TEST_F(PanelDialogsTest, CreateBySpreadSheetSendsEveryImageInListOrder)
{
    settings().setupDone = 1;
    PanelContext* p = Pnl_Of(w_);
    Pnl_AddImage(p, 5 * kInch, kInch, 90.257);
    Pnl_AddImage(p, kInch, kInch, 0.0);
    p->images.first->id = 7;
    settings().manualImages = 1; // the sheet of the panel's own images
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    const std::vector<Op> want {{11039, {0, 0, 0, 0, 0}, ""},
                                {11044, {0, 0, 0, 0, 0}, ""},
                                {11042, {1, 5 * kInch, kInch, 9025, 0}, ""},
                                {11042, {2, kInch, kInch, 0, 0}, ""},
                                {11184, {0, 0, 0, 0, 0}, ""},
                                {11041, {0, 0, 0, 0, 0}, ""}};
    EXPECT_EQ(ops_, want) << show(ops_);
}

TEST_F(PanelDialogsTest, CreateSpreadSheetAnsweredNoKeepsTheAutomaticLayout)
{
    settings().setupDone = 1;
    UiResponder_AnswerBox("Panel Layout", kIdNo);
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1300);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    EXPECT_EQ(ops_.front().a[0], 1);
    EXPECT_EQ(ops_[ops_.size() - 2].op, 11040);
}

// Add names the new pattern after the count, skipping a name the list holds, so that OK does
// not merge two patterns into one.
TEST_F(PanelDialogsTest, VentAddSkipsTakenNamesAndOkReplaysEveryPattern)
{
    PanelContext* p = Pnl_Of(w_);
    VentPattern* v = Pnl_AddVentPattern(p);
    Vent_SetName(v, "Vent_002");
    Vent_SetRowDefaults(v);
    v->kind = kVentDots;
    v->polarity = 1;
    v->dots[1].enabled = 0;
    v->panelOffset = 11, v->imageOffset = 12, v->symbolOffset = 13, v->galvanicWidth = 14;
    Vent_AddLayer(v, Layer_Find(w_->layers, 0));
    const int a = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(a, 1001);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    const std::vector<Op> head {{11048, {0, 0, 0, 0, 0}, ""},
                                {11046, {0, 0, 0, 0, 0}, "Vent_002"},
                                {11053, {11, 0, 0, 0, 0}, ""},
                                {11054, {12, 0, 0, 0, 0}, ""},
                                {11055, {13, 0, 0, 0, 0}, ""},
                                {11179, {14, 0, 0, 0, 0}, ""},
                                {11182, {0, 0, 0, 0, 0}, ""},
                                {11056, {0, 0, 0, 0, 0}, ""},
                                {11057, {0, 0, 0, 0, 0}, ""},
                                {11180, {0, 0, 0, 0, 0}, ""},
                                {11181, {0, 0, 0, 0, 0}, ""},
                                {11058, {2, 0, 0, 0, 0}, ""},
                                {11059, {1, 0, 0, 0, 0}, ""},
                                {11060, {0, 1, 762000, 1524000, 0}, ""},
                                {11061, {0, 1, 0, 0, 0}, ""},
                                {11060, {1, 0, 0, 0, 0}, ""},
                                {11061, {1, 0, 0, 0, 0}, ""},
                                {11062, {1524000, 0, 0, 0, 0}, ""},
                                {11050, {0, 0, 0, 0, 0}, ""}};
    ASSERT_GT(ops_.size(), head.size() + 2);
    EXPECT_EQ(std::vector<Op>(ops_.begin(), ops_.begin() + static_cast<long>(head.size())), head) << show(ops_);
    EXPECT_EQ(ops_[head.size()].op, 11046);
    EXPECT_EQ(ops_[head.size()].text, "Vent_003");
    EXPECT_EQ(ops_.back().op, 11183);
    EXPECT_EQ(Pnl_VentPatternCount(p), 2);
    replay();
    EXPECT_EQ(records(replay_), records(w_));
}

// What the view held when Redraw repainted it.
struct RedrawSeen {
    int calls = 0;
    int patterns = 0;
    bool areas = false;
};
RedrawSeen g_redrawSeen; // test-only: the hook is a plain function

TEST_F(PanelDialogsTest, VentRedrawShowsTheDialogsPatternsAndPutsThePanelsOwnBack)
{
    PanelContext* p = Pnl_Of(w_);
    p->settings->width = p->settings->height = 2 * kInch;
    VentPattern* own = Pnl_AddVentPattern(p);
    Vent_SetName(own, "Vent_001");
    g_redrawSeen = RedrawSeen{};
    Model_Services().redrawAll = [](Workspace* w) {
        ++g_redrawSeen.calls;
        g_redrawSeen.patterns = Pnl_VentPatternCount(Pnl_Of(w));
        g_redrawSeen.areas = Pnl_Of(w)->firstVent && Pnl_Of(w)->firstVent->ventItems &&
                             Pnl_Of(w)->firstVent->ventItems->head;
    };
    const int a = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(a, 1001); // a second pattern, in the dialog's copy only
    UiResponder_Press(a, 1015);
    UiResponder_Press(a, 1999);
    EXPECT_EQ(PnlOps_VentCommand(w_), 0);
    Model_Services().redrawAll = nullptr;
    EXPECT_EQ(g_redrawSeen.calls, 1);
    EXPECT_EQ(g_redrawSeen.patterns, 2) << "the view showed the dialog's patterns";
    EXPECT_TRUE(g_redrawSeen.areas) << "with their areas made";
    EXPECT_EQ(p->firstVent, own);
    EXPECT_EQ(Pnl_VentPatternCount(p), 1) << "Cancel keeps the panel's own list";
    EXPECT_TRUE(ops_.empty());
}

TEST_F(PanelDialogsTest, VentNamesSkipEveryTakenNumber)
{
    PanelContext* p = Pnl_Of(w_);
    for (const char* name : {"Vent_003", "Vent_004", "Vent_006"})
        Vent_SetName(Pnl_AddVentPattern(p), name);
    struct Row {
        int count;
        const char* want;
    } rows[] = {{1, "Vent_001"}, {3, "Vent_005"}, {6, "Vent_007"}, {0, "Vent_001"}};
    for (const Row& row : rows) {
        char name[kVentNameSize];
        PnlOps_NextVentName(p->firstVent, row.count, name, sizeof name);
        EXPECT_STREQ(name, row.want) << row.count;
    }
}

// Hatch lines: each line's width, step and angle in hundredths (cut toward zero), zeros when off.
TEST_F(PanelDialogsTest, VentHatchLinesGoOutAsTheirOperations)
{
    VentPattern v {nullptr, nullptr, nullptr, nullptr};
    Vent_SetName(&v, "H");
    Vent_SetRowDefaults(&v);
    v.kind = kVentHatch;
    v.hatch[1].angle = 45.678;
    v.hatch[2].enabled = 0;
    PnlOps_EmitVentPatternOps(w_, &v);
    std::vector<Op> hatch;
    for (const Op& o : ops_)
        if (o.op == 11063)
            hatch.push_back(o);
    const std::vector<Op> want {{11063, {0, 1, 127000, 6350000, 0}, ""},
                                {11063, {1, 1, 127000, 6350000, 4567}, ""},
                                {11063, {2, 0, 0, 0, 0}, ""}};
    EXPECT_EQ(hatch, want) << show(ops_);
}

TEST_F(PanelDialogsTest, VentCancelSendsNothing)
{
    Vent_SetName(Pnl_AddVentPattern(Pnl_Of(w_)), "Vent_001");
    const int a = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(a, 1001);
    UiResponder_Press(a, 1999);
    EXPECT_EQ(PnlOps_VentCommand(w_), 0);
    EXPECT_TRUE(ops_.empty());
    EXPECT_EQ(Pnl_VentPatternCount(Pnl_Of(w_)), 1);
}

// The preview's mapping: the panel's centre at the control's centre, a 60 x 20 inch panel (centred
// outline) without offsets, nothing mapped for a panel without width.
TEST_F(PanelDialogsTest, PreviewMapsThePanelCentreToTheControlCentre)
{
    struct Row {
        int32_t width, height;
        bool mapped;
        int32_t offX;
    } rows[] = {{20 * kInch, 10 * kInch, true, 1000}, {60 * kInch, 20 * kInch, true, 0}, {0, 10 * kInch, false, 0}};
    for (const Row& row : rows) {
        PanelPreview preview(nullptr, 0, 0, 200, 100);
        preview.SetPanelMapping(row.width, row.height);
        EXPECT_EQ(preview.Mapped(), row.mapped) << row.width;
        if (!row.mapped)
            continue;
        PanelSettings s;
        s.width = row.width, s.height = row.height;
        const Box o = s.Outline();
        const int32_t cx = (preview.LogicalX(o.xmin) + preview.LogicalX(o.xmax)) / 2;
        EXPECT_EQ(preview.DeviceX(cx), 100) << row.width;
        EXPECT_EQ(preview.LogicalX(0), -row.offX) << row.width;
    }
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// Typed values reach the operations when Create (or OK) is pressed in the field; a spacing below
// the minimum and a minimum spacing at the coordinate limit are refused.
TEST_F(PanelDialogsTest, TypedSpacingsReachTheOperations)
{
    settings().setupDone = 1;
    struct Row {
        const char* typed;
        int32_t want;
    } rows[] = {{"0.3", 3810000}, {"0.05", 0}};
    for (const Row& row : rows) {
        settings().spacingX = 0;
        ops_.clear();
        const int a = UiResponder_AnswerDialog("Parameters");
        UiResponder_Press(a, 1202);
        UiResponder_SetText(a, 1406, row.typed);
        UiResponder_Press(a, 1998);
        ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
        ASSERT_EQ(ops_[4].op, 11035) << show(ops_);
        EXPECT_EQ(ops_[4].a[0], row.want) << row.typed;
    }
    const char* minimum[] = {"0.25", "56.3"};
    const int32_t want[] = {3175000, 3175000}; // the refused value leaves the one taken before
    for (int i = 0; i < 2; ++i) {
        ops_.clear();
        const int a = UiResponder_AnswerDialog("Panel Setup");
        UiResponder_Press(a, 1202);
        UiResponder_SetText(a, 1109, minimum[i]);
        UiResponder_Press(a, 1998);
        ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
        EXPECT_EQ(ops_[2].a[1], want[i]) << minimum[i];
    }
}

TEST_F(PanelDialogsTest, AbsolutePlacementsGoOutWithoutReferences)
{
    PanelSymbolPlacement p;
    p.absolute = 1, p.x = 5, p.y = 6, p.xRef = 2, p.angle = -45.009, p.ncRank = 1;
    PnlOps_EmitSymbolPlacementOps(w_, &p);
    EXPECT_EQ(show(ops_), "11031(5,6,-1,-1,0,) 11032(-4500,0,0,0,0,) 11185(1,0,0,0,0,) ");
}

// Remove (answered Yes) drops the current pattern, the first one, from what OK replays; removing a
// layer takes it off the current pattern.
TEST_F(PanelDialogsTest, VentRemoveDropsThePatternAndItsLayer)
{
    PanelContext* p = Pnl_Of(w_);
    for (const char* name : {"A", "B"}) {
        VentPattern* v = Pnl_AddVentPattern(p);
        Vent_SetName(v, name);
        Vent_AddLayer(v, Layer_Find(w_->layers, 0));
    }
    UiResponder_AnswerBox("*", kIdYes);
    const int a = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(a, 1002);
    UiResponder_Send(a, 1003, kLbSetCurSel, 0, 0);
    UiResponder_Press(a, 1005);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    std::vector<std::string> names;
    int layers = 0;
    for (const Op& o : ops_) {
        if (o.op == 11046)
            names.push_back(o.text);
        layers += o.op == 11050;
    }
    EXPECT_EQ(names, std::vector<std::string>{"B"}) << show(ops_);
    EXPECT_EQ(layers, 0);
    EXPECT_EQ(Pnl_VentPatternCount(p), 1);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// Add (layers) takes the chosen layers; one the pattern already has is not added twice.
TEST_F(PanelDialogsTest, VentAddLayersTakesEveryChosenLayerOnce)
{
    Layer_GetOrCreate(w_->layers, 1);
    VentPattern* v = Pnl_AddVentPattern(Pnl_Of(w_));
    Vent_SetName(v, "A");
    Vent_AddLayer(v, Layer_Find(w_->layers, 0));
    const int a = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(a, 1004);
    UiResponder_Press(a, 1998);
    const int c = UiResponder_AnswerDialog("LAYERMULTISELECT_DLG");
    UiResponder_Send(c, 1997, kLbSetSel, 1, -1);
    UiResponder_Press(c, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    std::vector<int32_t> layers;
    for (const Op& o : ops_)
        if (o.op == 11050)
            layers.push_back(o.a[0]);
    EXPECT_EQ(layers, (std::vector<int32_t>{0, 1})) << show(ops_);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// The rows of the pattern's kind: a hatch angle typed as 225 is kept as 45, a width typed in the
// unit is taken, a width of 0 is refused; turning the second dot row off sends it as zeros.
TEST_F(PanelDialogsTest, VentRowsTakeWhatIsTypedForTheKind)
{
    PanelContext* p = Pnl_Of(w_);
    VentPattern* h = Pnl_AddVentPattern(p);
    Vent_SetName(h, "H");
    Vent_SetRowDefaults(h);
    h->kind = kVentHatch;
    const int a = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(a, 1202);
    UiResponder_SetText(a, 1710, "225");
    UiResponder_SetText(a, 1703, "0.02");
    UiResponder_SetText(a, 1704, "0");
    UiResponder_SetText(a, 1707, "0.3");
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    std::vector<Op> lines;
    for (const Op& o : ops_)
        if (o.op == 11063)
            lines.push_back(o);
    const std::vector<Op> want {{11063, {0, 1, 254000, 6350000, 0}, ""},
                                {11063, {1, 1, 127000, 3810000, 4500}, ""},
                                {11063, {2, 1, 127000, 6350000, 9000}, ""}};
    EXPECT_EQ(lines, want) << show(ops_);

    // The operations send the rows of the kind only: the dot rows come back from their defaults.
    Vent_SetRowDefaults(p->firstVent);
    Vent_SetKind(p->firstVent, kVentDots);
    ops_.clear();
    const int b = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(b, 1601);
    UiResponder_Press(b, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    std::vector<Op> rows;
    for (const Op& o : ops_)
        if (o.op == 11060 || o.op == 11061)
            rows.push_back(o);
    const std::vector<Op> dots {{11060, {0, 1, 762000, 1524000, 0}, ""},
                                {11061, {0, 1, 0, 0, 0}, ""},
                                {11060, {1, 0, 0, 0, 0}, ""},
                                {11061, {1, 0, 0, 0, 0}, ""}};
    EXPECT_EQ(rows, dots) << show(ops_);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// "Panel Setup..." runs the set-up in full and comes back to the layout with the new panel size.
TEST_F(PanelDialogsTest, CreateGoesToSetupAndComesBack)
{
    settings().setupDone = 1;
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1301);
    const int s = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(s, 1202);
    UiResponder_SetText(s, 1100, "18");
    UiResponder_Press(s, 1998);
    const int b = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(b, 1202);
    UiResponder_Press(b, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    const std::vector<int32_t> want {11024, 11025, 11026, 11039, 11034, 11038, 11037, 11035, 11044, 11040, 11041};
    EXPECT_EQ(numbers(), want) << show(ops_);
    EXPECT_EQ(ops_[0].a[0], 18 * kInch);
    EXPECT_EQ(settings().width, 18 * kInch);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// Enter in a field moves on instead of accepting: a dialog left with Enter alone ends by its
// close box, sending nothing.
TEST_F(PanelDialogsTest, EnterDoesNotCloseThePanelDialogs)
{
    settings().setupDone = 1;
    for (const char* name : {"Panel Setup", "Parameters", "Vent"})
        UiResponder_Press(UiResponder_AnswerDialog(name), kIdOk);
    EXPECT_EQ(PnlOps_SetupCommand(w_), 0);
    EXPECT_EQ(PnlOps_CreateCommand(w_), 0);
    EXPECT_EQ(PnlOps_VentCommand(w_), 0);
    EXPECT_TRUE(ops_.empty()) << show(ops_);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// The offsets typed in inches reach their operations; with Robber Bar the second field is the
// bar's width. Turning the third hatch line off sends it as zeros; a width typed for the second dot
// row is taken with it.
TEST_F(PanelDialogsTest, VentTypedOffsetsAndRowsReachTheirOperations)
{
    PanelContext* p = Pnl_Of(w_);
    VentPattern* v = Pnl_AddVentPattern(p);
    Vent_SetName(v, "S");
    Vent_SetRowDefaults(v);
    const int a = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(a, 1202);
    UiResponder_SetText(a, 1006, "0.1");
    UiResponder_SetText(a, 1007, "0.2");
    UiResponder_SetText(a, 1008, "0.3");
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    auto argOf = [&](int32_t op) {
        for (const Op& o : ops_)
            if (o.op == op)
                return o.a[0];
        return -1;
    };
    EXPECT_EQ(argOf(11053), 1270000);
    EXPECT_EQ(argOf(11054), 2540000);
    EXPECT_EQ(argOf(11055), 3810000);
    EXPECT_EQ(argOf(11179), 0);

    ops_.clear();
    const int b = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(b, 1202);
    UiResponder_Press(b, 1012); // Robber Bar
    UiResponder_SetText(b, 1007, "0.4");
    UiResponder_Press(b, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    EXPECT_EQ(argOf(11179), 5080000);
    EXPECT_EQ(argOf(11054), 2540000);
    EXPECT_EQ(argOf(11056), 1);

    Vent_SetRowDefaults(p->firstVent);
    Vent_SetKind(p->firstVent, kVentHatch);
    ops_.clear();
    const int c = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(c, 1702);
    UiResponder_Press(c, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    EXPECT_EQ(show(std::vector<Op>(ops_.end() - 2, ops_.end() - 1)), "11063(2,0,0,0,0,) ");

    Vent_SetRowDefaults(p->firstVent);
    Vent_SetKind(p->firstVent, kVentDots);
    ops_.clear();
    const int d = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(d, 1202);
    UiResponder_SetText(d, 1604, "0.07");
    UiResponder_Press(d, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    bool seen = false;
    for (const Op& o : ops_)
        seen = seen || (o.op == 11060 && o.a[0] == 1 && o.a[2] == 889000);
    EXPECT_TRUE(seen) << show(ops_);
}

// A layout never set up before starts from the minimum spacing.
TEST_F(PanelDialogsTest, CreateStartsTheLayoutFromTheMinimumSpacing)
{
    settings().setupDone = 1;
    settings().defaultsDone = 0;
    settings().spacingX = settings().spacingY = 0;
    UiResponder_Press(UiResponder_AnswerDialog("Parameters"), 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    ASSERT_EQ(ops_[4].op, 11035) << show(ops_);
    EXPECT_EQ(ops_[4].a[0], kInch / 10);
    EXPECT_EQ(ops_[4].a[1], kInch / 10);
}

// Both axes: the panel's centre lands on the control's centre, also for a panel taller than wide.
TEST_F(PanelDialogsTest, PreviewCentresBothAxes)
{
    PanelPreview preview(nullptr, 0, 0, 300, 100);
    preview.SetPanelMapping(10 * kInch, 30 * kInch);
    PanelSettings s;
    s.width = 10 * kInch, s.height = 30 * kInch;
    const Box o = s.Outline();
    EXPECT_EQ(preview.DeviceY(preview.LogicalY(o.ymax)), 0);
    EXPECT_EQ(preview.DeviceY(preview.LogicalY(o.ymin)), 100);
    EXPECT_EQ(preview.DeviceX(preview.LogicalX(o.xmin)), 150 - 17) << "the same scale on both axes";
}

// Each image is drawn as its label's outline placed on the panel: its edge is lit, its inside not.
TEST_F(PanelDialogsTest, PreviewDrawsEachImagesOutline)
{
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* bitmap = Gdi_CreateBitmap(200, 200, 32);
    GdiBitmap* old = Gdi_SelectBitmap(dc, bitmap);
    PanelImage* image = Pnl_AddImage(Pnl_Of(w_), 4 * kInch, 4 * kInch, 0.0);
    Pnl_ImageSetBBox(w_, image, Box{0, 4 * kInch / 5, 4 * kInch / 5, 0}); // below an inch: no id text
    PanelSettings s;
    s.width = s.height = 10 * kInch;
    {
        PanelPreview preview(dc, 0, 0, 199, 199);
        preview.DrawPanel(s);
        preview.DrawImages(w_, image);
        const int32_t edgeX = preview.DeviceX(preview.LogicalX(4 * kInch));
        const int32_t midX = preview.DeviceX(preview.LogicalX(44 * kInch / 10));
        const int32_t midY = preview.DeviceY(preview.LogicalY(44 * kInch / 10));
        EXPECT_NE(Gdi_GetPixel(dc, edgeX, midY), Gdi_GetPixel(dc, midX, midY)) << "no outline at the image's edge";
    }
    Gdi_SelectBitmap(dc, old);
    Gdi_DeleteBitmap(bitmap);
    Gdi_DeleteDC(dc);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// With placements but no layer stackup, No to making one ends the command before the dialog.
TEST_F(PanelDialogsTest, CreateWithPlacementsAndNoStackupAsksFirst)
{
    settings().setupDone = 1;
    auto* placement = new PanelSymbolPlacement();
    placement->symbol = Dsn_Of(w_)->symbolLibs[0]->first;
    Pnl_Of(w_)->symbolPlacements->Append(placement);
    UiResponder_AnswerBox("*", kIdNo);
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1998);
    EXPECT_EQ(PnlOps_CreateCommand(w_), 0);
    EXPECT_TRUE(ops_.empty()) << show(ops_);
    EXPECT_EQ(UiResponder_Pending(), 1) << "the dialog was not opened";
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// The spread sheet: a typed location, Add Image, a sort by x and Delete Image(s) reach Create's
// operations as the sheet shows the images, ids kept.
TEST_F(PanelDialogsTest, SpreadSheetRowsAddSortAndDeleteReachTheOperations)
{
    settings().setupDone = 1;
    PanelContext* p = Pnl_Of(w_);
    Pnl_AddImage(p, 5 * kInch, kInch, 90.257);
    Pnl_AddImage(p, kInch, kInch, 0.0);
    settings().manualImages = 1; // the sheet of the panel's own images
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1202);
    UiResponder_SetText(a, 1513, "2"); // row 2's x
    UiResponder_SetText(a, 1509, "45");  // row 2's rotation
    UiResponder_Press(a, 1520);          // image 3, at the origin
    UiResponder_Press(a, 1502);          // by x: 3, 2, 1
    UiResponder_Press(a, 1521);
    const int d = UiResponder_AnswerDialog("Delete Image(s)");
    UiResponder_Send(d, 1000, kLbSetSel, 1, 1);
    UiResponder_Press(d, 1998);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    const std::vector<Op> want {{11039, {0, 0, 0, 0, 0}, ""},
                                {11044, {0, 0, 0, 0, 0}, ""},
                                {11042, {3, 0, 0, 0, 0}, ""},
                                {11042, {1, 5 * kInch, kInch, 9025, 0}, ""},
                                {11184, {0, 0, 0, 0, 0}, ""},
                                {11041, {0, 0, 0, 0, 0}, ""}};
    EXPECT_EQ(ops_, want) << show(ops_);
    replay();
    Pnl_Of(replay_)->settings->setupDone = 1; // Setup's own operations are not part of this run
    EXPECT_EQ(records(replay_), records(w_));
}

// Image Id puts the sheet back in id order after a sort by another column.
TEST_F(PanelDialogsTest, SpreadSheetSortsBackById)
{
    settings().setupDone = 1;
    PanelContext* p = Pnl_Of(w_);
    Pnl_AddImage(p, 5 * kInch, 0, 0.0);
    Pnl_AddImage(p, kInch, 0, 90.0);
    settings().manualImages = 1; // the sheet of the panel's own images
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1502); // by x: 2, 1
    UiResponder_Press(a, 1500); // by id: 1, 2
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    ASSERT_EQ(ops_.size(), 6u) << show(ops_);
    EXPECT_EQ(ops_[2].a[0], 1);
    EXPECT_EQ(ops_[3].a[0], 2);
}

// A typed row is taken when another button is pressed; Cancel in Delete Image(s) removes nothing.
TEST_F(PanelDialogsTest, SpreadSheetDeleteCancelledKeepsEveryImage)
{
    settings().setupDone = 1;
    PanelContext* p = Pnl_Of(w_);
    Pnl_AddImage(p, kInch, kInch, 0.0);
    settings().manualImages = 1; // the sheet of the panel's own images
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1202);
    UiResponder_SetText(a, 1516, "3.5");
    UiResponder_Press(a, 1521);
    const int d = UiResponder_AnswerDialog("Delete Image(s)");
    UiResponder_Send(d, 1000, kLbSetSel, 1, 0);
    UiResponder_Press(d, 1999);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    ASSERT_EQ(ops_.size(), 5u) << show(ops_);
    EXPECT_EQ(ops_[2], (Op {11042, {1, kInch, 35 * kInch / 10, 0, 0}, ""})) << show(ops_);
}

// Images added to an empty sheet take the ids 1, 2, ... at the origin.
TEST_F(PanelDialogsTest, SpreadSheetImagesAddedToAnEmptySheetTakeTheNextIds)
{
    settings().setupDone = 1;
    settings().manualImages = 1; // the sheet of the panel's own images
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1520);
    UiResponder_Press(a, 1520);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    ASSERT_EQ(ops_.size(), 6u) << show(ops_);
    EXPECT_EQ(ops_[2], (Op {11042, {1, 0, 0, 0, 0}, ""}));
    EXPECT_EQ(ops_[3], (Op {11042, {2, 0, 0, 0, 0}, ""}));
}

TEST(PanelSheetSort, EachImageGoesBeforeTheFirstGreaterKey)
{
    struct Case {
        int key;
        std::vector<double> angles;
        std::vector<int32_t> xs;
        std::vector<int32_t> ids;
        std::vector<int> want; // positions of the input in sorted order
    } cases[] = {
        // Angles compare by whole degrees of their difference: 10.5, 10.2 and 9.9 are alike.
        {1, {10.5, 10.2, 9.9, 0.0}, {0, 0, 0, 0}, {1, 2, 3, 4}, {3, 0, 1, 2}},
        {1, {359.0, 1.0, 180.0}, {0, 0, 0}, {1, 2, 3}, {1, 2, 0}},
        {2, {0, 0, 0, 0}, {30, -5, 30, 10}, {1, 2, 3, 4}, {1, 3, 0, 2}},
        {0, {0, 0, 0}, {0, 0, 0}, {3, 1, 3}, {1, 0, 2}},
    };
    for (const Case& c : cases) {
        std::vector<PanelImage> images(c.angles.size());
        std::vector<PanelImage*> list;
        for (size_t i = 0; i < images.size(); ++i) {
            images[i].angle = c.angles[i];
            images[i].x = c.xs[i];
            images[i].y = -c.xs[i];
            images[i].id = c.ids[i];
            list.push_back(&images[i]);
        }
        PnlOps_SortSheetImages(&list, c.key);
        std::vector<int> got;
        for (const PanelImage* i : list)
            got.push_back(static_cast<int>(i - images.data()));
        EXPECT_EQ(got, c.want) << "key " << c.key;
        if (c.key == 2) {
            PnlOps_SortSheetImages(&list, 3); // by y: the reverse of x, equal keys in order
            got.clear();
            for (const PanelImage* i : list)
                got.push_back(static_cast<int>(i - images.data()));
            EXPECT_EQ(got, (std::vector<int> {0, 2, 3, 1}));
        }
    }
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// Save... writes the symbol library beside the settings file; Load... in another design reads it
// first, so the placements of the file find their symbols.
TEST_F(PanelDialogsTest, SetupSavesAndLoadsTheSymbolLibraryBesideTheSettingsFile)
{
    ASSERT_EQ(Pref_WriteString("Preferences", "Panel_Settings_Lib_Path", root_.path().c_str()), 1);
    SymbolDef* fiducial = Sym_Add(Dsn_Of(w_)->symbolLibs[0], "FIDUCIAL");
    ASSERT_NE(fiducial, nullptr);
    Sym_SetBox(fiducial, -5, 5, 5, -5);
    const std::string file = root_.path() + "/mine.pan";
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(a, 1201);
    const int f = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(f, kFileName, file.c_str());
    UiResponder_Press(f, kIdOk);
    UiResponder_Press(a, 1999);
    PnlOps_SetupCommand(w_);
    const std::string library = PnlOps_SymbolLibraryPath(w_, root_.path());
    std::string text;
    ASSERT_TRUE(Os_ReadFile(library.c_str(), text)) << library;
    EXPECT_NE(text.find("FIDUCIAL"), std::string::npos);
    ASSERT_TRUE(Os_ReadFile(file.c_str(), text));

    replay_ = make();
    ASSERT_EQ(Sym_Find(Dsn_Of(replay_)->symbolLibs[0], "FIDUCIAL"), nullptr);
    const int b = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(b, 1200);
    const int g = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(g, kFileName, file.c_str());
    UiResponder_Press(g, kIdOk);
    UiResponder_Press(b, 1999);
    PnlOps_SetupCommand(replay_);
    EXPECT_NE(Sym_Find(Dsn_Of(replay_)->symbolLibs[0], "FIDUCIAL"), nullptr);
    EXPECT_EQ(PnlOps_LoadSymbolLibrary(replay_, root_.path()), 1) << "read again";
    EXPECT_NE(Sym_Find(Dsn_Of(replay_)->symbolLibs[0], "COUPON"), nullptr);
}

// A library that is not one is refused whole: the list stays as it was.
TEST_F(PanelDialogsTest, ARefusedPanelSymbolLibraryLeavesTheListAsItWas)
{
    const std::string library = PnlOps_SymbolLibraryPath(w_, root_.path());
    const std::string junk = "*SYMBOL_LIBRARY\n*SYMBOL FID\nnot a record\n";
    ASSERT_TRUE(Os_WriteFileAtomic(library.c_str(), junk.data(), junk.size()));
    UiResponder_AnswerBox("*", kIdOk);
    EXPECT_EQ(PnlOps_LoadSymbolLibrary(w_, root_.path()), 0);
    EXPECT_EQ(Sym_Find(Dsn_Of(w_)->symbolLibs[0], "FID"), nullptr);
    EXPECT_NE(Sym_Find(Dsn_Of(w_)->symbolLibs[0], "COUPON"), nullptr);
    EXPECT_EQ(PnlOps_LoadSymbolLibrary(w_, root_.path() + "/missing"), 0);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// Two NC layers with drill data (one primary, one secondary), placements of a drilled coupon of
// each rank.
struct NcMapScene {
    Layer* primary;
    Layer* secondary;
    PanelSymbolList placements;
};

void ncLayers(Workspace* w, NcMapScene* s, bool withSecondary)
{
    SymbolDef* coupon = Dsn_Of(w)->symbolLibs[0]->first;
    Nc_AddSymbolDrill(&coupon->drillFirst, &coupon->drillLast, 0, 0);
    s->primary = Layer_GetOrCreate(w->layers, 5);
    Layer_SetType(s->primary, kLayerTypeNc);
    Nc_AppendElement(s->primary, Nc_NewElement(kNcPlatedDrill, 1, 0));
    s->secondary = nullptr;
    if (withSecondary) {
        s->secondary = Layer_GetOrCreate(w->layers, 6);
        Layer_SetType(s->secondary, kLayerTypeNc);
        Layer_SetNcKind(s->secondary, 1);
        Nc_AppendElement(s->secondary, Nc_NewElement(kNcPlatedDrill, 1, 0));
    }
    for (int rank = 0; rank < 2; ++rank) {
        auto* p = new PanelSymbolPlacement();
        p->symbol = coupon;
        p->ncRank = rank;
        s->placements.Append(p);
    }
}

TEST_F(PanelDialogsTest, NcSupportIsOfferedForASecondaryLayerWhichSecondaryPlacementsTake)
{
    NcMapScene s;
    ncLayers(w_, &s, true);
    EXPECT_EQ(PnlOps_HasNcSymbols(w_, &s.placements), 1);
    EXPECT_EQ(s.placements.first->ncLayer, nullptr) << "a primary placement keeps its choice";
    EXPECT_EQ(s.placements.last->ncLayer, s.secondary);
    // One primary NC layer and no secondary: nothing to choose.
    NcMapScene one;
    replay_ = make();
    ncLayers(replay_, &one, false);
    EXPECT_EQ(PnlOps_HasNcSymbols(replay_, &one.placements), 0);
    PanelSymbolList none;
    EXPECT_EQ(PnlOps_HasNcSymbols(w_, &none), 0);
}

// The map's rows choose among their rank's layers; OK hands the choices back by id, Cancel drops
// them.
TEST_F(PanelDialogsTest, NcMapChoosesTheLayerOfEachPlacement)
{
    NcMapScene s;
    ncLayers(w_, &s, true);
    for (int answer : {1998, 1999}) {
        s.placements.first->ncLayer = s.placements.last->ncLayer = nullptr;
        const int d = UiResponder_AnswerDialog("PANEL_NC_MAP");
        UiResponder_Send(d, 1015, kCbSetCurSel, 1, 0);
        UiResponder_Send(d, 1021, kCbSetCurSel, 1, 0);
        UiResponder_Press(d, answer);
        EXPECT_EQ(PnlOps_RunNcMapDialog(w_, &s.placements), answer == 1998 ? 1 : 0);
        EXPECT_EQ(s.placements.first->ncLayer, answer == 1998 ? s.primary : nullptr) << answer;
        EXPECT_EQ(s.placements.last->ncLayer, answer == 1998 ? s.secondary : nullptr) << answer;
    }
}

// The rows show the layers the placements hold (none as the first entry): OK without a change
// keeps them.
TEST_F(PanelDialogsTest, NcMapOkWithoutAChangeKeepsEveryChoice)
{
    NcMapScene s;
    ncLayers(w_, &s, true);
    s.placements.first->ncLayer = s.primary;
    const int d = UiResponder_AnswerDialog("PANEL_NC_MAP");
    UiResponder_Press(d, 1998);
    EXPECT_EQ(PnlOps_RunNcMapDialog(w_, &s.placements), 1);
    EXPECT_EQ(s.placements.first->ncLayer, s.primary);
    EXPECT_EQ(s.placements.last->ncLayer, nullptr);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// A target beside the fixture's coupon in the panel symbol library.
SymbolDef* addTarget(Workspace* w)
{
    SymbolLib* lib = Dsn_Of(w)->symbolLibs[0];
    lib->first->type = 1;
    SymbolDef* target = Sym_NewNamed("TARGET", 0, 0);
    Sym_SetBox(target, -5, 5, 5, -5);
    target->type = 2;
    lib->last->next = target;
    lib->last = target;
    return target;
}

// The symbol pages: a coupon added on its page, placed absolutely, turned; a target added on its
// page relative to the centre and the top. OK sends each by its name and settings, and the
// replay on a second design gives the same panel records.
TEST_F(PanelDialogsTest, SetupSymbolPagesAddPlacementsThatReplayToTheSameRecords)
{
    settings().setupDone = 1;
    addTarget(w_);
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(a, 1202); // inches
    UiResponder_Send(a, 1208, kCbSetCurSel, 1, 0); // the coupons
    UiResponder_Press(a, 1208);
    const int pickCoupon = UiResponder_AnswerDialog("SYMBOL_DLG");
    UiResponder_Send(pickCoupon, 1000, kLbSetCurSel, 0, 0);
    UiResponder_Press(pickCoupon, 1000);
    UiResponder_Press(pickCoupon, 1998);
    UiResponder_Press(a, 1001);
    UiResponder_Press(a, 1003); // absolute
    UiResponder_Send(a, 1012, kCbSetCurSel, 3, 0);
    UiResponder_Press(a, 1012);
    UiResponder_SetText(a, 1009, "2"); // still typed in when the page is left: taken all the same
    UiResponder_Send(a, 1208, kCbSetCurSel, 2, 0); // the targets: a new page, new placements relative
    UiResponder_Press(a, 1208);
    const int pickTarget = UiResponder_AnswerDialog("SYMBOL_DLG");
    UiResponder_SetText(pickTarget, 1002, "TARGET");
    UiResponder_Press(pickTarget, 1998);
    UiResponder_Press(a, 1001);
    UiResponder_Send(a, 1008, kCbSetCurSel, 1, 0); // x centred: its offset is not read
    UiResponder_Press(a, 1008);
    UiResponder_Send(a, 1010, kCbSetCurSel, 2, 0); // y from the top
    UiResponder_Press(a, 1010);
    UiResponder_SetText(a, 1009, "5");
    UiResponder_SetText(a, 1011, "-0.25");
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    ASSERT_GE(ops_.size(), 3u);
    const std::vector<Op> tail(ops_.begin() + 3, ops_.end());
    const std::vector<Op> want {{11027, {1, 0, 0, 0, 0}, "COUPON"},
                                {11031, {2 * kInch, 0, -1, -1, 0}, ""},
                                {11032, {27000, 0, 0, 0, 0}, ""},
                                {11185, {0, 0, 0, 0, 0}, ""},
                                {11027, {2, 0, 0, 0, 0}, "TARGET"},
                                {11031, {0, -kInch / 4, 1, 2, 0}, ""},
                                {11032, {0, 0, 0, 0, 0}, ""},
                                {11185, {0, 0, 0, 0, 0}, ""}};
    EXPECT_EQ(tail, want) << show(ops_);
    EXPECT_EQ(Pnl_Of(w_)->symbolPlacements->count, 2);
    replay_ = make();
    addTarget(replay_);
    for (const Op& o : ops_)
        Cmd_DispatchOp(replay_, o.op, o.a[0], o.a[1], o.a[2], o.a[3], o.a[4], o.text.c_str());
    EXPECT_EQ(records(replay_), records(w_));
}

// Delete on a page takes the current placement away; OK sends its deletion by id. A new
// placement is numbered past every page's ids, so that it is added and not taken for another.
TEST_F(PanelDialogsTest, SetupSymbolPageDeleteSendsTheIdAndNewIdsNeverRepeatAnother)
{
    settings().setupDone = 1;
    SymbolDef* target = addTarget(w_);
    PanelSymbolList* list = Pnl_Of(w_)->symbolPlacements;
    for (SymbolDef* symbol : {Dsn_Of(w_)->symbolLibs[0]->first, target}) {
        auto* p = new PanelSymbolPlacement();
        p->symbol = symbol;
        list->Append(p); // ids 1 and 2
    }
    {
        const int a = UiResponder_AnswerDialog("Panel Setup");
        UiResponder_Send(a, 1208, kCbSetCurSel, 2, 0);
        UiResponder_Press(a, 1208);
        UiResponder_Send(a, 1000, kLbSetCurSel, 0, 0);
        UiResponder_Press(a, 1000);
        UiResponder_Press(a, 1002);
        UiResponder_Press(a, 1998);
        ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
        const std::vector<Op> tail(ops_.begin() + 3, ops_.end());
        EXPECT_EQ(show(tail), "11028(2,0,0,0,0,) ");
        EXPECT_EQ(list->count, 1);
    }
    ops_.clear();
    {
        // The target page's own list is empty: its numbering alone would start at 1 again.
        const int a = UiResponder_AnswerDialog("Panel Setup");
        UiResponder_Send(a, 1208, kCbSetCurSel, 2, 0);
        UiResponder_Press(a, 1208);
        const int pick = UiResponder_AnswerDialog("SYMBOL_DLG");
        UiResponder_SetText(pick, 1002, "TARGET");
        UiResponder_Press(pick, 1998);
        UiResponder_Press(a, 1001);
        UiResponder_Press(a, 1998);
        ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
        ASSERT_GE(ops_.size(), 4u);
        EXPECT_EQ(ops_[3].op, 11027);
        EXPECT_EQ(ops_[3].a[0], 3);
        EXPECT_EQ(ops_[3].text, "TARGET");
        EXPECT_EQ(list->count, 2);
    }
}

// Add on a page whose kind the library lacks says so and adds nothing.
TEST_F(PanelDialogsTest, SetupSymbolPageAddWithoutASymbolOfTheKindSaysSo)
{
    settings().setupDone = 1;
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Send(a, 1208, kCbSetCurSel, 3, 0); // tooling: none in the library
    UiResponder_Press(a, 1208);
    UiResponder_Press(a, 1001);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
    EXPECT_EQ(ops_.size(), 3u) << show(ops_);
    ASSERT_EQ(UiResponder_Boxes().size(), 1u);
    EXPECT_NE(UiResponder_Boxes()[0].find("holds no"), std::string::npos) << UiResponder_Boxes()[0];
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// In the automatic mode the dialog's images are the layout's, made anew on each change: the
// spread sheet chosen after a quarter turn starts from the turned layout (the panel's own image
// gone), numbered 1, 2, ... as the automatic Create on a second design places them.
TEST_F(PanelDialogsTest, CreateAutomaticImagesFollowTheLayoutIntoTheSpreadSheet)
{
    settings().setupDone = 1;
    Pnl_AddImage(Pnl_Of(w_), 7 * kInch, 7 * kInch, 0.0);
    UiResponder_AnswerBox("Panel Layout", kIdYes);
    const int a = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(a, 1401); // a quarter turn
    UiResponder_Press(a, 1300);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    std::vector<Op> sheet;
    for (const Op& o : ops_)
        if (o.op == 11042)
            sheet.push_back(o);
    ASSERT_GT(sheet.size(), 1u) << show(ops_);

    replay_ = make();
    Pnl_Of(replay_)->settings->setupDone = 1;
    ops_.clear();
    const int b = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(b, 1401);
    UiResponder_Press(b, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(replay_), 1);
    std::vector<Op> placed;
    for (const PanelImage* i = Pnl_Of(replay_)->images.first; i; i = i->next)
        placed.push_back(Op {11042, {i->id, i->x, i->y, static_cast<int32_t>(i->angle * 100), 0}, ""});
    EXPECT_EQ(show(sheet), show(placed));
    EXPECT_EQ(sheet.front().a[0], 1);
    EXPECT_EQ(sheet.front().a[3], 9000);
}

} // namespace pnl_dialogs_test

#include "dialogs/dlg_support.h"
#include "panel/internal/pnl_setup_dlg.h"

namespace pnl_dialogs_test {

void command(UiWindow* dialog, int id, uint32_t code = kBnClicked)
{
    Ui_SendMessage(dialog, kWmCommand, static_cast<UiWParam>(Ui_MakeParam(static_cast<uint32_t>(id), code)),
                   reinterpret_cast<UiLParam>(Ui_GetDlgItem(dialog, id)));
}

// What a symbol page shows: the size fields only on the size page (and for a page choice that is
// none); without a current placement its fields are off; an absolute placement shows x: and y: in
// place of the reference choices; a centred reference has no offset to type.
TEST_F(PanelDialogsTest, SetupSymbolPageShowsTheFieldsOfTheCurrentPlacement)
{
    Dsn_Of(w_)->symbolLibs[0]->first->type = 1;
    PanelSymbolList* list = Pnl_Of(w_)->symbolPlacements;
    auto* p = new PanelSymbolPlacement();
    p->symbol = Dsn_Of(w_)->symbolLibs[0]->first;
    p->xRef = 1;
    p->y = kInch;
    list->Append(p);
    PanelSetupDialog d(w_, settings(), *list);
    ASSERT_NE(d.Create(), nullptr);
    UiWindow* dialog = d.Window();
    auto visible = [&](int id) { return Ui_IsWindowVisible(Ui_GetDlgItem(dialog, id)); };
    auto enabled = [&](int id) { return Ui_IsWindowEnabled(Ui_GetDlgItem(dialog, id)); };
    auto text = [&](int id) {
        char buffer[80] = {};
        Ui_GetDlgItemText(dialog, id, buffer, sizeof buffer);
        return std::string(buffer);
    };
    EXPECT_TRUE(visible(1100));
    EXPECT_FALSE(visible(1000));
    Ui_SendDlgItem(dialog, 1208, kCbSetCurSel, 1, 0);
    command(dialog, 1208);
    EXPECT_FALSE(visible(1100));
    EXPECT_FALSE(visible(1150)) << "the size page's labels go with it";
    EXPECT_TRUE(visible(1000));
    EXPECT_TRUE(visible(1020));
    EXPECT_FALSE(enabled(1002)) << "no placement current";
    EXPECT_FALSE(enabled(1009));
    EXPECT_FALSE(visible(1014));
    EXPECT_FALSE(visible(1017)) << "no NC controls without a placement";

    Ui_SendDlgItem(dialog, 1000, kLbSetCurSel, 0, 0);
    command(dialog, 1000, kLbnSelChange);
    EXPECT_TRUE(enabled(1002));
    EXPECT_TRUE(visible(1008));
    EXPECT_FALSE(visible(1014));
    EXPECT_FALSE(enabled(1009)) << "a centred x has no offset";
    EXPECT_EQ(text(1009), "");
    EXPECT_TRUE(enabled(1011));
    EXPECT_FALSE(visible(1017)) << "a symbol without NC data";
    EXPECT_EQ(Ui_SendDlgItem(dialog, 1012, kCbGetCurSel, 0, 0), 0);

    command(dialog, 1003); // absolute
    EXPECT_EQ(p->absolute, 0) << "the page edits the dialog's copy";
    EXPECT_FALSE(visible(1008));
    EXPECT_FALSE(visible(1010));
    EXPECT_TRUE(visible(1014));
    EXPECT_TRUE(visible(1015));

    command(dialog, 1002); // delete
    EXPECT_EQ(Ui_SendDlgItem(dialog, 1000, kLbGetCount, 0, 0), 0);
    EXPECT_FALSE(enabled(1002));

    Ui_SendDlgItem(dialog, 1208, kCbSetCurSel, static_cast<UiWParam>(-1), 0); // no page chosen: the size page
    command(dialog, 1208);
    EXPECT_TRUE(visible(1100));
    EXPECT_FALSE(visible(1000));
    d.Destroy();
}

// The chooser takes the list's selection when no name was typed, and Cancel chooses nothing.
TEST_F(PanelDialogsTest, SymbolChooserTakesTheSelectionOrNothingOnCancel)
{
    SymbolDef* target = addTarget(w_);
    for (int answer : {1998, 1999}) {
        const int a = UiResponder_AnswerDialog("SYMBOL_DLG");
        UiResponder_Send(a, 1000, kLbSetCurSel, 0, 0);
        UiResponder_Press(a, answer);
        EXPECT_EQ(PnlOps_ChooseLibrarySymbol(w_, nullptr, 2), answer == 1998 ? target : nullptr) << answer;
    }
    EXPECT_EQ(UiResponder_DefaultCount(), 0);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// Load on a symbol page replaces its list: the placement shown goes with it, and the page shows
// the file's placements.
TEST_F(PanelDialogsTest, SetupLoadOnASymbolPageLeavesNoPlacementCurrent)
{
    ASSERT_EQ(Pref_WriteString("Preferences", "Panel_Settings_Lib_Path", root_.path().c_str()), 1);
    Dsn_Of(w_)->symbolLibs[0]->first->type = 1;
    PanelSymbolList* list = Pnl_Of(w_)->symbolPlacements;
    auto* p = new PanelSymbolPlacement();
    p->symbol = Dsn_Of(w_)->symbolLibs[0]->first;
    list->Append(p);
    const std::string file = root_.path() + "/one.pan";
    ASSERT_EQ(Dsn_WritePanelSettingsFile(file.c_str(), &settings(), list), 0);
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Send(a, 1208, kCbSetCurSel, 1, 0);
    UiResponder_Press(a, 1208);
    UiResponder_Send(a, 1000, kLbSetCurSel, 0, 0);
    UiResponder_Press(a, 1000);
    UiResponder_Press(a, 1200);
    const int f = UiResponder_AnswerDialog("FILE_DLG");
    UiResponder_SetText(f, kFileName, file.c_str());
    UiResponder_Press(f, kIdOk);
    UiResponder_Press(a, 1003); // nothing current: changes nothing
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
    EXPECT_EQ(list->count, 1);
    EXPECT_EQ(list->first->absolute, 0);
    EXPECT_EQ(UiResponder_Pending(), 0);
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// The symbol preview (1013) as the dialog draws it into a bitmap of its size: how many pixels
// differ from its top left corner.
int drawnPixels(UiWindow* dialog)
{
    constexpr int kSide = 64;
    GdiDC* dc = Gdi_CreateMemoryDC(nullptr);
    GdiBitmap* bitmap = Gdi_CreateBitmap(kSide, kSide, 32);
    GdiBitmap* old = Gdi_SelectBitmap(dc, bitmap);
    UiDrawItem item{1013, -1, 0, Ui_GetDlgItem(dialog, 1013), dc, UiRect{0, 0, kSide, kSide}};
    Ui_SendMessage(dialog, kWmDrawItem, 1013, reinterpret_cast<UiLParam>(&item));
    const GdiColor ground = Gdi_GetPixel(dc, 0, 0);
    int drawn = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            drawn += Gdi_GetPixel(dc, x, y) != ground;
    Gdi_SelectBitmap(dc, old);
    Gdi_DeleteBitmap(bitmap);
    Gdi_DeleteDC(dc);
    return drawn;
}

// The coupon with a filled bar on the top layer, placed once on the coupons' page.
PanelSymbolPlacement* couponWithBar(Workspace* w)
{
    SymbolDef* coupon = Dsn_Of(w)->symbolLibs[0]->first;
    coupon->type = 1;
    Sym_SetBox(coupon, -kInch, kInch / 2, kInch, -kInch / 2);
    const DrawAttr filled{Layer_Find(w->layers, 0), -1, kFillFilled, 0};
    Item_AddPolygon(coupon->graphics, Vtx_ListFromBox(Box{-kInch, kInch / 2, kInch, -kInch / 2}), &filled, 0,
                    kPolyPlain);
    auto* p = new PanelSymbolPlacement();
    p->symbol = coupon;
    Pnl_Of(w)->symbolPlacements->Append(p);
    return p;
}

// The preview shows the current placement's symbol, drawn by the editor's engine: the bar fills
// most of it; with no placement current (or on the size page) it stays empty.
TEST_F(PanelDialogsTest, SetupSymbolPreviewDrawsTheCurrentPlacementsSymbol)
{
    couponWithBar(w_);
    PanelSetupDialog d(w_, settings(), *Pnl_Of(w_)->symbolPlacements);
    ASSERT_NE(d.Create(), nullptr);
    UiWindow* dialog = d.Window();
    EXPECT_EQ(drawnPixels(dialog), 0) << "the size page has no symbol";
    Ui_SendDlgItem(dialog, 1208, kCbSetCurSel, 1, 0);
    command(dialog, 1208);
    EXPECT_EQ(drawnPixels(dialog), 0) << "no placement current";
    Ui_SendDlgItem(dialog, 1000, kLbSetCurSel, 0, 0);
    command(dialog, 1000, kLbnSelChange);
    EXPECT_GT(drawnPixels(dialog), 64 * 64 / 4) << "the coupon's bar";
    command(dialog, 1002); // delete: nothing current again
    EXPECT_EQ(drawnPixels(dialog), 0);
    d.Destroy();
}

// The coupons' page with its first placement current.
void showFirstCoupon(UiWindow* dialog)
{
    Ui_SendDlgItem(dialog, 1208, kCbSetCurSel, 1, 0);
    command(dialog, 1208);
    Ui_SendDlgItem(dialog, 1000, kLbSetCurSel, 0, 0);
    command(dialog, 1000, kLbnSelChange);
}

// The NC rank radios: shown only for a symbol with drills; they store the rank of the current
// placement and check the button, and OK sends it (11185). A symbol without drills hides them and
// goes out as primary.
TEST_F(PanelDialogsTest, SetupNcRankRadiosStoreTheRankOfTheCurrentPlacement)
{
    settings().setupDone = 1;
    PanelSymbolPlacement* p = couponWithBar(w_);
    Nc_AddSymbolDrill(&p->symbol->drillFirst, &p->symbol->drillLast, 0, 0);
    {
        PanelSetupDialog d(w_, settings(), *Pnl_Of(w_)->symbolPlacements);
        ASSERT_NE(d.Create(), nullptr);
        UiWindow* dialog = d.Window();
        showFirstCoupon(dialog);
        EXPECT_TRUE(Ui_IsWindowVisible(Ui_GetDlgItem(dialog, 1017)));
        EXPECT_TRUE(Ui_IsWindowVisible(Ui_GetDlgItem(dialog, 1018)));
        EXPECT_EQ(Ui_IsDlgButtonChecked(dialog, 1017), 1) << "a new placement is primary";
        command(dialog, 1018);
        EXPECT_EQ(Ui_IsDlgButtonChecked(dialog, 1018), 1);
        EXPECT_EQ(Ui_IsDlgButtonChecked(dialog, 1017), 0);
        PanelSymbolList gathered;
        d.Gather(&gathered);
        ASSERT_EQ(gathered.count, 1);
        EXPECT_EQ(gathered.first->ncRank, 1);
        EXPECT_EQ(p->ncRank, 0) << "the dialog edits its copy";
        command(dialog, 1017);
        PanelSymbolList again;
        d.Gather(&again);
        EXPECT_EQ(again.first->ncRank, 0);
        d.Destroy();
    }
    // Through OK: the secondary rank goes out after the placement's other operations.
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Send(a, 1208, kCbSetCurSel, 1, 0);
    UiResponder_Press(a, 1208);
    UiResponder_Send(a, 1000, kLbSetCurSel, 0, 0);
    UiResponder_Press(a, 1000);
    UiResponder_Press(a, 1018);
    UiResponder_Press(a, 1998);
    ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
    ASSERT_FALSE(ops_.empty());
    EXPECT_EQ(ops_.back(), (Op{11185, {1, 0, 0, 0, 0}, ""})) << show(ops_);
    EXPECT_EQ(p->ncRank, 1) << "the panel's placement took it";

    // Without drills the radios are hidden and the rank is primary.
    Nc_FreeSymbolDrills(&p->symbol->drillFirst, &p->symbol->drillLast);
    PanelSetupDialog d(w_, settings(), *Pnl_Of(w_)->symbolPlacements);
    ASSERT_NE(d.Create(), nullptr);
    UiWindow* dialog = d.Window();
    showFirstCoupon(dialog);
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(dialog, 1017)));
    EXPECT_FALSE(Ui_IsWindowVisible(Ui_GetDlgItem(dialog, 1018)));
    PanelSymbolList gathered;
    d.Gather(&gathered);
    EXPECT_EQ(gathered.first->ncRank, 0);
    d.Destroy();
}

} // namespace pnl_dialogs_test

namespace pnl_dialogs_test {

// The whole design as the design file holds it; without the film box's lines (filmBox false)
// when asked.
std::string designFile(Workspace* w, bool filmBox = true)
{
    DsnOut out;
    EXPECT_EQ(Dsn_Write(w, &out, "panel.cam"), 0);
    if (filmBox)
        return out.text;
    std::istringstream in(out.text);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("FILMBOX", 0) != 0 && line.rfind("VIEWFILMBOX", 0) != 0)
            kept += line + "\n";
    return kept;
}

// Setup, Create and Vent answered OK in turn record their operations; replayed on a second design
// they give the same design file, panel section and film box (which the set-up operations make the
// panel's outline) and all. Only the view's film-box switch, which Create turns on, stays as it
// was.
TEST_F(PanelDialogsTest, SetupCreateAndVentReplayToTheSameDesignFile)
{
    const int setup = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(setup, 1202); // inches
    UiResponder_SetText(setup, 1100, "16");
    UiResponder_SetText(setup, 1101, "12");
    UiResponder_Press(setup, 1998);
    ASSERT_EQ(PnlOps_SetupCommand(w_), 1);
    const size_t afterSetup = ops_.size();
    const int create = UiResponder_AnswerDialog("Parameters");
    UiResponder_Press(create, 1998);
    ASSERT_EQ(PnlOps_CreateCommand(w_), 1);
    const size_t afterCreate = ops_.size();
    const int vent = UiResponder_AnswerDialog("Vent");
    UiResponder_Press(vent, 1001);
    UiResponder_Press(vent, 1998);
    ASSERT_EQ(PnlOps_VentCommand(w_), 1);
    EXPECT_EQ(UiResponder_Pending(), 0);
    ASSERT_GT(afterSetup, 0u);
    ASSERT_GT(afterCreate, afterSetup);
    ASSERT_GT(ops_.size(), afterCreate);
    EXPECT_EQ(ops_[0], (Op{11024, {16 * kInch, 12 * kInch, 0, 0, 0}, ""})) << show(ops_);
    EXPECT_EQ(ops_[afterCreate - 1].op, 11041) << show(ops_);
    EXPECT_EQ(ops_.back().op, 11183) << show(ops_);
    EXPECT_GT(Pnl_ImageCount(Pnl_Of(w_)), 1);
    replay();
    EXPECT_EQ(designFile(replay_, false), designFile(w_, false));
    const auto filmBox = [](const std::string& file) {
        std::istringstream in(file);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("FILMBOX", 0) == 0)
                return line;
        return std::string();
    };
    EXPECT_FALSE(filmBox(designFile(w_)).empty());
    EXPECT_EQ(filmBox(designFile(replay_)), filmBox(designFile(w_)));
}

// "Defaults.pan" as Save As Default writes it reads back into the panel and writes again to the
// same bytes.
TEST_F(PanelDialogsTest, DefaultsFileReadsBackToTheSameBytes)
{
    ASSERT_EQ(Pref_WriteString("Preferences", "Panel_Settings_Lib_Path", root_.path().c_str()), 1);
    settings().rotation = 1;
    auto* p = new PanelSymbolPlacement();
    p->symbol = Dsn_Of(w_)->symbolLibs[0]->first;
    p->absolute = 1, p->x = kInch, p->y = 2 * kInch, p->angle = 90.0;
    Pnl_Of(w_)->symbolPlacements->Append(p);
    const int a = UiResponder_AnswerDialog("Panel Setup");
    UiResponder_Press(a, 1209);
    UiResponder_Press(a, 1999);
    PnlOps_SetupCommand(w_);
    const std::string path = root_.path() + "/Defaults.pan";
    std::string written;
    ASSERT_TRUE(Os_ReadFile(path.c_str(), written));
    const size_t created = written.find("CREATED ");
    ASSERT_NE(created, std::string::npos);
    const std::string stamp = written.substr(created + 8, written.find('\n', created) - created - 8);
    replay_ = make();
    Pnl_Of(replay_)->settings->width = 1;
    ASSERT_TRUE(Dsn_LoadPanelDefaults(replay_));
    PanelContext* back = Pnl_Of(replay_);
    EXPECT_EQ(back->settings->width, settings().width);
    ASSERT_EQ(back->symbolPlacements->count, 1);
    EXPECT_EQ(Dsn_PanelSettingsText(back->settings, back->symbolPlacements, stamp.c_str()), written);
}

// Add on a symbol page chooses in the symbol form of the library dialog (SYMBOL_DLG, the page's
// kind only) and leaves the editor's mode as it was, whatever the answer.
TEST_F(PanelDialogsTest, SetupAddChoosesInTheSymbolFormAndKeepsTheEditorsMode)
{
    addTarget(w_);
    w_->editorMode = kEditorPanel;
    for (int answer : {1998, 1999}) {
        const int a = UiResponder_AnswerDialog("Panel Setup");
        UiResponder_Send(a, 1208, kCbSetCurSel, 2, 0); // the targets
        UiResponder_Press(a, 1208);
        UiResponder_Press(a, 1001);
        const int pick = UiResponder_AnswerDialog("SYMBOL_DLG");
        UiResponder_Send(pick, 1000, kLbSetCurSel, 0, 0);
        UiResponder_Press(pick, 1000);
        UiResponder_Press(pick, answer);
        UiResponder_Press(a, 1999);
        PnlOps_SetupCommand(w_);
        EXPECT_EQ(UiResponder_Pending(), 0) << answer;
        EXPECT_EQ(w_->editorMode, kEditorPanel) << answer;
    }
    // The chooser lists the page's kind alone.
    PanelSymbolList none;
    const int pick = UiResponder_AnswerDialog("SYMBOL_DLG");
    UiResponder_SetText(pick, 1002, "COUPON"); // a coupon: not of the targets' kind
    UiResponder_Press(pick, 1998);
    EXPECT_EQ(PnlOps_ChooseLibrarySymbol(w_, nullptr, 2), nullptr);
    EXPECT_EQ(w_->editorMode, kEditorPanel);
}

} // namespace pnl_dialogs_test
