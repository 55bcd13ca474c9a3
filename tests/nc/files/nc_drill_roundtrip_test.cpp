// A drill layer written by the drill export and read back gives every tool size, every hit (one
// twice at one place too) and every slot: tools numbered from 100 are defined in the header, and
// the rout-mode slots of a tool that drills nothing go with the drill file.
#include "nc_files_fixture.h"

#include <algorithm>

#include "nc/files/nc_writer.h"

namespace {

class NcDrillRoundTripTest : public NcFilesTest {
protected:
    // The hits as "T<id> x,y" and the routs as "T<id> P x,y P x,y", each sorted, on the grid of
    // the format that wrote them.
    std::vector<std::string> holes(const NcExportOptions& o) const
    {
        std::vector<std::string> out;
        for (NcElement* e = Nc_FirstElement(layer_->ncElements); e; e = e->next) {
            const NcTool* t = NcTool_FindTool(table_, e->tool);
            const std::string id = "T" + std::to_string(t ? t->id : -1);
            std::string rout = id;
            for (NcPoint* p = Nc_GetElementFirstPoint(e); p; p = p->next) {
                const std::string at = std::to_string(NcWriter_Snap(o, p->x)) + "," + std::to_string(NcWriter_Snap(o, p->y));
                if (e->type == kNcMillPath)
                    rout += " P " + at;
                else
                    out.push_back(id + " " + at);
            }
            if (e->type == kNcMillPath)
                out.push_back(rout);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The size of each tool id.
    std::map<int32_t, int32_t> sizes() const
    {
        std::map<int32_t, int32_t> out;
        for (NcTool* t = table_->first; t; t = t->next)
            out[t->id] = t->size;
        return out;
    }

    // A fresh NC layer and tool table to read into.
    void freshLayer(int32_t number)
    {
        layer_ = Layer_GetOrCreate(w_->layers, number);
        layer_->type = 21;
        if (!layer_->ncElements)
            layer_->ncElements = Node_NewList();
        table_ = NcTool_CreateTable(w_, NcTool_GetTableList(w_), number, kNcTypeEither, "Back");
        layer_->ncTable = table_;
    }
};

struct Format {
    const char* name;
    int32_t units, zeros, intDigits, decDigits;
    int32_t sizeTolerance; // half the last digit of the tool sizes' "%lf"
};

// Before, T100 was missing from the header (read back with the default size) and the four slots of
// tools 1 and 2, which drill nothing, were left out with their tools.
TEST_F(NcDrillRoundTripTest, EveryToolSizeHitAndSlotReadsBack)
{
    ASSERT_EQ(readExcellonFixture("slots_of_rout_only_tools.drl"), 0);
    const std::map<int32_t, int32_t> wantSizes = sizes();
    ASSERT_EQ(wantSizes.size(), 4u);
    ASSERT_EQ(wantSizes.at(100), Mm(25.4));
    ASSERT_EQ(elements(kNcMillPath).size(), 4u);
    ASSERT_EQ(hits().size(), 4u);
    Layer* original = layer_;
    NcToolTable* originalTable = table_;
    int32_t next = 4;
    for (const Format& f : {Format {"inch 2.4", 0, 1, 2, 4, 7}, Format {"metric 3.3", 1, 0, 3, 3, 1}}) {
        layer_ = original, table_ = originalTable;
        WsSettings* s = w_->settings;
        s->machineUnit[1] = f.units, s->machineZeros[1] = f.zeros;
        s->machineIntDigits[1] = f.intDigits, s->machineDecDigits[1] = f.decDigits;
        const NcExportOptions o = NcExport_OptionsFromSettings(w_, 1);
        const std::vector<std::string> want = holes(o);
        NcExportResult result;
        const std::string file = NcWriter_Write(w_, layer_, o, &result);
        EXPECT_TRUE(result.notices.empty()) << f.name << ": " << (result.notices.empty() ? "" : result.notices[0]);
        EXPECT_NE(file.find("\nT100C"), std::string::npos) << f.name << "\n" << file;
        freshLayer(next++);
        ASSERT_EQ(readExcellon(file), 0) << file;
        EXPECT_EQ(holes(o), want) << f.name << "\n" << file;
        const std::map<int32_t, int32_t> got = sizes();
        ASSERT_EQ(got.size(), wantSizes.size()) << f.name << "\n" << file;
        for (const auto& [id, size] : wantSizes)
            EXPECT_LE(std::abs(got.count(id) ? got.at(id) - size : size), f.sizeTolerance) << f.name << " T" << id;
    }
}

// A mill tool's rout that is no slot (a path of more than one stroke) is no drill data even on a
// layer that drills: the drill file leaves it out and says so; a slot of the same tool goes.
TEST_F(NcDrillRoundTripTest, MillToolOutlineIsLeftOutOfTheDrillFileAndReported)
{
    NcTool* drill = NcTool_GetOrAddToolBySize(table_, Mm(0.8), kNcTypeDrill);
    NcTool* mill = NcTool_GetOrAddToolBySize(table_, Mm(2), kNcTypeMill);
    ASSERT_TRUE(drill && mill);
    Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, drill->number, 0)), kNcHit, Mm(1), Mm(1));
    NcElement* outline = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, mill->number, 0));
    Nc_AddPoint(outline, kNcPoint, Mm(0), Mm(0));
    Nc_AddPoint(outline, kNcPoint, Mm(9), Mm(0));
    Nc_AddPoint(outline, kNcPoint, Mm(9), Mm(9));
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, mill->number, 0));
    Nc_AddPoint(slot, kNcPoint, Mm(3), Mm(3));
    Nc_AddPoint(slot, kNcPoint, Mm(3), Mm(4));
    NcExportOptions o;
    NcExportResult result;
    const std::string file = NcWriter_Write(w_, layer_, o, &result);
    ASSERT_EQ(result.notices.size(), 1u) << file;
    EXPECT_NE(result.notices[0].find("1 rout paths"), std::string::npos) << result.notices[0];
    EXPECT_NE(file.find("\nT02C0.07874"), std::string::npos) << file;
    ASSERT_NE(file.find("M15"), std::string::npos) << file;
    EXPECT_EQ(file.find("M15", file.find("M15") + 1), std::string::npos) << "the slot alone is routed\n" << file;
    // The compensated slot is a cut of its own side: no drill data either.
    slot->values.compSide = 1;
    NcExportResult again;
    const std::string second = NcWriter_Write(w_, layer_, o, &again);
    EXPECT_EQ(second.find("M15"), std::string::npos) << second;
    ASSERT_EQ(again.notices.size(), 1u);
    EXPECT_NE(again.notices[0].find("2 rout paths"), std::string::npos) << again.notices[0];
    // A half circle of two points is an arc, no slot: no drill data either.
    NcElement* arc = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, mill->number, 0));
    Nc_AddArcPoint(arc, Mm(6), Mm(3), Mm(6), Mm(4), 0);
    Nc_AddPoint(arc, kNcPoint, Mm(6), Mm(5));
    NcExportResult withArc;
    NcWriter_Write(w_, layer_, o, &withArc);
    ASSERT_EQ(withArc.notices.size(), 1u);
    EXPECT_NE(withArc.notices[0].find("3 rout paths"), std::string::npos) << withArc.notices[0];
}

// Two used tools with one id: the header defines the one of the output's type, the first in
// export order among those (here the Either tool before a Drill tool of another size).
TEST_F(NcDrillRoundTripTest, ToolOfTheOutputsTypeIsDefinedForASharedId)
{
    NcTool* either = NcTool_GetOrAddToolBySize(table_, Mm(0.8), kNcTypeEither);
    NcTool* drill = NcTool_GetOrAddToolBySize(table_, Mm(1.2), kNcTypeDrill);
    NcTool* mill = NcTool_GetOrAddToolBySize(table_, Mm(1.6), kNcTypeMill);
    ASSERT_TRUE(either && drill && mill);
    either->id = drill->id = mill->id = 3;
    drill->exportOrder = either->exportOrder + 1;
    mill->exportOrder = either->exportOrder - 1;
    for (NcTool* t : {either, drill})
        Nc_AddPoint(Nc_AppendElement(layer_, Nc_NewElement(kNcPlatedDrill, t->number, 0)), kNcHit, Mm(1), Mm(1));
    NcElement* slot = Nc_AppendElement(layer_, Nc_NewElement(kNcMillPath, mill->number, 0));
    Nc_AddPoint(slot, kNcPoint, Mm(3), Mm(3));
    Nc_AddPoint(slot, kNcPoint, Mm(3), Mm(4));
    NcExportOptions o;
    o.units = 1, o.intDigits = 3, o.decDigits = 3;
    const std::string file = NcWriter_Write(w_, layer_, o, nullptr);
    EXPECT_NE(file.find("\nT03C0.8F"), std::string::npos) << file;
    EXPECT_EQ(file.find("\nT03C", file.find("\nT03C") + 1), std::string::npos) << "one definition\n" << file;
}

} // namespace
