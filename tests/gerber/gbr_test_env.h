#pragma once
// What the reader's tests share: the catalogue, the aperture module and a fixture design whose
// workspace has a D-code table; an empty layer of its own takes the import, and the objects on it
// are listed as canonical text lines (kind, aperture, tag and internal coordinates).
#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "apertures/ap_module.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_table.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_read.h"
#include "gerber/gbr_run.h"
#include "gerber/plot_interp.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/machine_format.h"
#include "model/model_move.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/padstack.h"
#include "model/via.h"
#include "model/vertex.h"
#include "platform/gdi/gdi_dc.h"
#include "polyengine/poly_items.h"
#include "support/design_fixture.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

class GbrDesignTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(Msg_OpenCatalogFile(Test_BinPath("/trazel.msg").c_str(), kMsgMajorRevision, kMsgMinorRevision), 0);
        PolyEng_RegisterApertureServices();
        Ap_RegisterModule();
        Fixture_Build(&f);
        Dcode_RegisterUndoKinds();
        w = f.w;
        table = Dcode_TableOf(w);
        ASSERT_NE(table, nullptr);
        layer = Layer_AppendNew(w->layers);
        ASSERT_NE(layer, nullptr);
        w->drawAttr->layer = layer;
        Fmt_SetType(w, kMachinePhotoplotter, kPlotRs274X);
        Fmt_SetZeros(w, kMachinePhotoplotter, kZerosLeadingOmitted);
        Fmt_SetMode(w, kMachinePhotoplotter, 0);
    }
    void TearDown() override
    {
        if (consolidationSet)
            Pref_WriteString("Photoplotter", "ConsolidateCompositePolygons", nullptr);
        Fixture_Destroy(&f);
        Gdi_Shutdown(); // the question boxes of doubtful arcs load the fonts
    }

    int readText(const std::string& text)
    {
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        int r = Gbr_ReadSource(w, file, "memory", -1, 0, 0, 0, nullptr);
        GbrFile_Close(file);
        return r;
    }
    // The same in a run the test keeps (to look at it afterwards, or to read twice in it).
    int readTextIn(GbrRun* run, const std::string& text)
    {
        GbrFile* file = GbrFile_FromMemory(text.data(), text.size());
        int r = Gbr_ReadSourceIn(run, w, file, "memory", -1, 0, 0, 0, nullptr);
        GbrFile_Close(file);
        return r;
    }
    int readFixture(const char* name)
    {
        return Gbr_ReadFile(w, (Test_DataPath("/gerber/") + name).c_str(), -1, 0, 0, 0, nullptr);
    }
    int readFixtureIn(GbrRun* run, const char* name)
    {
        return Gbr_ReadFileIn(run, w, (Test_DataPath("/gerber/") + name).c_str(), -1, 0, 0, 0, nullptr);
    }
    int32_t dcodeIndex(int32_t number) const { return ApBase_DcodeNumberToIndex(number); }
    // Writes the text to a file of that name in the test folder; its path (empty when it failed).
    static std::string writeTempFile(const char* name, const std::string& text)
    {
        const std::string path = ::testing::TempDir() + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f)
            return {};
        const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        return std::fclose(f) == 0 && written ? path : std::string();
    }

    static std::string pointsText(const SList* v)
    {
        std::string s;
        int n = Vtx_ListCount(v);
        Vertex* p = Vtx_First(v);
        for (int i = 0; i < n && p; ++i, p = p->next)
            s += " " + std::to_string(p->x) + "," + std::to_string(p->y);
        return s;
    }
    // Every object and flash of the layer into one of two nets, as a net extraction leaves them,
    // and the first flash of no step-and-repeat image into a via of a padstack with a pad on the
    // layer.
    void moveIntoNets()
    {
        Net* nets[2] = {Net_Create(w, Net_DesignList(w), "A"), Net_Create(w, Net_DesignList(w), "B")};
        ASSERT_TRUE(nets[0] && nets[1]);
        int k = 0;
        for (Item* it = Item_First(Dsn_Items(w)); it;) {
            Item* next = it->next;
            if (it->layer == layer) {
                Net* net = nets[k++ % 2];
                Item_MoveUndo(w, it, Dsn_Items(w), net->objects, net);
            }
            it = next;
        }
        NetNode* asVia = nullptr;
        for (NetNode* n = Node_First(Node_DesignList(w)); n;) {
            NetNode* next = Node_Next(n);
            if (n->layer == layer && n->image == 0 && !asVia)
                asVia = n;
            else if (n->layer == layer) {
                Net* net = nets[k++ % 2];
                Node_MoveUndo(w, n, Node_DesignList(w), net->nodes, net);
            }
            n = next;
        }
        ASSERT_NE(asVia, nullptr);
        Padstack* padstack = Pstk_FindFreeSlot(Pstk_Table(w));
        ASSERT_NE(padstack, nullptr);
        Pstk_SetPad(padstack, layer, asVia->aperture);
        ASSERT_NE(Pstk_AddVia(w, nets[0]->vias, asVia->x, asVia->y, padstack, nets[0]), nullptr);
        Node_Delete(w, Node_DesignList(w), asVia, 1);
    }

    static std::string itemText(const Item* it)
    {
        char head[96];
        std::snprintf(head, sizeof head, "ap%d tag%d ", it->aperture, it->tag);
        std::string s = head;
        switch (it->kind & kItemKindMask) {
        case kItemLine: return s + "LINE" + pointsText(it->line.vertices);
        case kItemCircle:
            return s + "CIRC " + std::to_string(it->circle.cx) + "," + std::to_string(it->circle.cy) + " r" +
                   std::to_string(it->circle.radius);
        case kItemArc: {
            const ItemArcTail& a = it->arc;
            char t[160];
            std::snprintf(t, sizeof t, "ARC c%d,%d r%d s%d,%d e%d,%d", a.cx, a.cy, a.radius, a.sx, a.sy, a.ex, a.ey);
            return s + t;
        }
        case kItemPolygon:
            return s + "POLY n" + std::to_string(Vtx_ListCount(it->poly.outline)) + " voids" +
                   std::to_string(it->poly.voids ? it->poly.voids->count : 0);
        default: return s + "kind" + std::to_string(it->kind);
        }
    }
    // The items and flash nodes on the layer, one sorted line each.
    std::vector<std::string> objectsOn(const Layer* on) const
    {
        std::vector<std::string> out;
        for (Item* it = Item_First(Dsn_Items(w)); it; it = it->next)
            if (it->layer == on)
                out.push_back(itemText(it));
        for (NetNode* n = Node_First(Node_DesignList(w)); n; n = Node_Next(n))
            if (n->layer == on)
                out.push_back("FLASH ap" + std::to_string(n->aperture) + " img" + std::to_string(n->image) + " " +
                              std::to_string(n->x) + "," + std::to_string(n->y));
        std::sort(out.begin(), out.end());
        return out;
    }
    bool noticed(int module, int number) const
    {
        for (const GbrNotice& n : Gbr_Notices(w))
            if (n.module == module && n.number == number)
                return true;
        return false;
    }

    // A settings file of this test process's own (the base folder comes from TRAZEL; a folder
    // shared with other processes would let a concurrent run switch a setting under this one).
    static bool useOwnSettings()
    {
        static const TempDir base; // the process's settings folder, removed at exit
        static const bool ready = [] {
            ::setenv("TRAZEL", base.path().c_str(), 1);
            Pref_InitStartup(base.file("trazel32").c_str());
            return !base.path().empty();
        }();
        return ready;
    }

    // Switches the folding of clear layers into voids at the end of a read, through the process's
    // own settings file; back to the default afterwards.
    bool setConsolidation(bool on)
    {
        consolidationSet = useOwnSettings();
        return Pref_WriteString("Photoplotter", "ConsolidateCompositePolygons", on ? "Yes" : "no") == 1;
    }

    FixtureDesign f;
    bool consolidationSet = false;
    Workspace* w = nullptr;
    DcodeTable* table = nullptr;
    Layer* layer = nullptr;
};
