#pragma once
// The design of the netlist tests, in mil: two layers (top and bottom), a via padstack, two
// resistors (RES R1 at (100, 0) and R2 at (100, 100)), an IC U1 with four pins at (200, 0) and a
// capacitor C1 at (0, 100) placed on the bottom (mirror 2). Every pin is a single round pad of
// 10 mil (aperture 9). Five nets named as netlist extraction names them:
//   $Net0: U1-1 (190, -10), R1-1 (90, 0) and a via at (150, 50)
//   $Net1: R1-2 (110, 0), R2-1 (90, 100)          (only two-pin parts)
//   $Net2: R2-2 (110, 100), U1-2 (210, -10)
//   $Net3: U1-3 (210, 10), C1-1 (10, 100)          (C1-1 on the bottom)
//   $Net4: C1-2 (-10, 100), U1-4 (190, 10) and a top flash at (300, 0)
// The report folder is a private temporary folder; message boxes and the text editor are
// counted instead of shown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "journal/undo_journal.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "platform/ui/headless/ui_responder.h"
#include "translators/netlist/netlist.h"
#include "model/padstack.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/via.h"
#include "model/workspace.h"
#include "support/panel_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace nltest {

constexpr int32_t kMil = 12700;

// Message boxes shown since the fixture started (the headless responder answers them).
inline int boxes() { return static_cast<int>(UiResponder_Boxes().size()); }

inline int& editorOpens()
{
    static int count = 0;
    return count;
}

inline void countEditor(Workspace*, const char*) { ++editorOpens(); }

inline std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string dataFile(const char* name) { return Test_DataPath("/netlist/") + name; }

} // namespace nltest

class NetlistTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The settings file of the import tolerance lives in the test's own folder.
        setenv(kPrefEnvironment, dir_.file("base").c_str(), 1);
        Pref_ResetStartup();
        Pref_InitStartup(dir_.file("prog/trazel32").c_str());
        Mem_Init();
        Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision);
        before_ = Mem_DataTotal();
        PanelFixture_RegisterServices();
        ModelServices& s = Model_Services();
        s.editTextFile = nltest::countEditor;
        nltest::editorOpens() = 0;
        UiResponder_Clear();
        w_ = Ws_Create(nullptr, nullptr, nullptr, 0, 0xffffff);
        Ws_CreateDesignData(w_);
        Undo_SetTag(w_, 0);
        w_->settings->unit = kUnitsMil;
        w_->settings->precision = 1; // whole mils in written coordinates
        build();
        Nl_SetReportFolder(w_, dir_.path().c_str());
    }
    void TearDown() override
    {
        Ws_Destroy(w_);
        PanelFixture_ClearServices();
        Msg_CloseCatalog();
        Pref_ResetStartup();
        unsetenv(kPrefEnvironment);
        EXPECT_EQ(Mem_DataTotal(), before_) << "design memory left allocated";
    }

    PlacedComp* comp(const char* refdes, const char* device, int32_t x, int32_t y, int32_t mirror,
                     std::initializer_list<GeomPoint> pins)
    {
        PlacedComp* c = Comp_Create(w_, Comp_DesignList(w_), nullptr, x * nltest::kMil, y * nltest::kMil, 0.0, mirror,
                                    nullptr, nullptr);
        Comp_SetRefdes(c, refdes);
        Comp_SetDevname(c, device);
        int n = 1;
        for (GeomPoint p : pins)
            Pin_Create(w_, c->pins, nullptr, p.x * nltest::kMil, p.y * nltest::kMil, kPinSinglePad, 9, 0,
                       std::to_string(n++).c_str());
        return c;
    }
    void connect(Net* net, PlacedComp* c, int pinNumber)
    {
        Pin* pin = Pin_GetByIndex(c->pins, pinNumber - 1);
        List_Append(w_, net->pins, c, pin);
        Pin_SetNet(pin, net);
    }
    void build()
    {
        top_ = Layer_GetOrCreate(w_->layers, 0);
        Layer_SetType(top_, kLayerTypeTop);
        bottom_ = Layer_GetOrCreate(w_->layers, 1);
        Layer_SetType(bottom_, kLayerTypeBottom);
        Layer_SetPairedLayer(top_, bottom_);
        Layer_SetPairedLayer(bottom_, top_);
        via_ = Pstk_GetByIndex(w_->padstacksA, 1);
        Pstk_SetPad(via_, top_, 9);
        Pstk_SetPad(via_, bottom_, 9);
        r1_ = comp("R1", "RES", 100, 0, 0, {{-10, 0}, {10, 0}});
        r2_ = comp("R2", "RES", 100, 100, 0, {{-10, 0}, {10, 0}});
        u1_ = comp("U1", "IC", 200, 0, 0, {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}});
        c1_ = comp("C1", "CAP", 0, 100, 2, {{-10, 0}, {10, 0}});
        for (int i = 0; i < 5; ++i)
            nets_[i] = Net_Create(w_, Net_DesignList(w_), ("$Net" + std::to_string(i)).c_str());
        connect(nets_[0], u1_, 1);
        connect(nets_[0], r1_, 1);
        Pstk_AddVia(w_, nets_[0]->vias, 150 * nltest::kMil, 50 * nltest::kMil, via_, nets_[0]);
        connect(nets_[1], r1_, 2);
        connect(nets_[1], r2_, 1);
        connect(nets_[2], r2_, 2);
        connect(nets_[2], u1_, 2);
        connect(nets_[3], u1_, 3);
        connect(nets_[3], c1_, 1);
        connect(nets_[4], c1_, 2);
        connect(nets_[4], u1_, 4);
        Node_Create(w_, nets_[4]->nodes, 300 * nltest::kMil, 0, top_, 9, nets_[4], 1);
    }
    std::string names() const
    {
        std::string out;
        for (const Net* n : nets_)
            out += std::string(n->name) + " ";
        return out;
    }
    void renameAll()
    {
        for (int i = 0; i < 5; ++i)
            Net_SetName(nets_[i], ("$Net" + std::to_string(i)).c_str());
    }
    std::string report() const { return nltest::readText(dir_.file("netlist.err")); }

    TempDir dir_;
    Workspace* w_ = nullptr;
    Layer* top_ = nullptr;
    Layer* bottom_ = nullptr;
    Padstack* via_ = nullptr;
    PlacedComp* r1_ = nullptr;
    PlacedComp* r2_ = nullptr;
    PlacedComp* u1_ = nullptr;
    PlacedComp* c1_ = nullptr;
    Net* nets_[5] = {};
    int before_ = 0;
};
