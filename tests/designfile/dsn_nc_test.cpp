// The NC side of the design file: NC paths of the layers, of part definitions and of the panel's
// symbol instances, the design's marker points and the old tool sections; round trips, refused
// files that leave the design as it was, and the older forms the reader still takes.
#include <cstring>
#include <string>

#include "apertures/ap_names.h"
#include "apertures/ap_plain.h"
#include "apertures/dcode_table.h"
#include "designfile/dsn_export60.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_probe.h"
#include "designfile/internal/dsn_read.h"
#include "designfile/dsn_test_fixture.h"
#include "model/design_data.h"
#include "model/list.h"
#include "model/marker_point.h"
#include "model/part_def.h"
#include "ncdata/nc_mill_tab.h"
#include "paneldata/pnl_data.h"

namespace {

std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    size_t a = text.find(from);
    size_t b = a == std::string::npos ? a : text.find(to, a);
    return b == std::string::npos ? "missing" : text.substr(a, b + to.size() - a);
}

int lineOf(const std::string& text, size_t at)
{
    int line = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i)
        line += text[i] == '\n';
    return line;
}

NcElement* addElement(SList** list, int32_t type, int32_t tool, int panel = 0)
{
    if (!*list)
        *list = Node_NewList();
    return Nc_AppendToList(*list, Nc_NewElement(type, tool, panel));
}

PartNcEntry* addPartEntry(PartDef* part, Layer* layer)
{
    auto* e = static_cast<PartNcEntry*>(Mem_Alloc(sizeof(PartNcEntry)));
    *e = PartNcEntry{layer, Node_NewList(), nullptr};
    (part->ncLast ? part->ncLast->next : part->ncFirst) = e;
    part->ncLast = e;
    return e;
}

// Two mill tab definitions; the elements of every type on the NC layer (a mill path opening with
// a PLUNGE-then-ARC, a TAB point of the second definition, a drill path of linked copies only,
// which the file cannot carry, and a panel element), a drill path in a part, two markers and a
// symbol placed on the panel with its own drill path.
class DsnNcTest : public DsnTest {
protected:
    void SetUp() override
    {
        DsnTest::SetUp();
        DsnTest_AddNcServices();
        PnlData_RegisterServices();
        Pnl_Create(w_);
        Undo_SetTag(w_, 0);
        SList* tabs = MillTab_List(w_);
        MillTab_New(w_, tabs, 1016000, 0, "One");
        MillTab_New(w_, tabs, 1016000, 1, "Two"); // the TAB point's definition
        addLayerElements();
        addPartElements();
        Mark_Add(&w_->markers[kEditorCam], 2, 1, 1, 100, 200);
        Mark_Add(&w_->markers[kEditorCam], 3, 1, 2, -5, 7);
        addPlacedSymbol();
        Undo_SetTag(w_, 1);
    }

    void addLayerElements()
    {
        SList** list = &f_.nc->ncElements;
        NcElement* mill = addElement(list, kNcMillPath, 1);
        mill->values = NcElementValues{300, 1, 2, 0, 1, 4, {}};
        Nc_AddArcPoint(mill, 0, 0, 500, 0, 1)->kind = kNcPlungeArc;
        Nc_AddPoint(mill, kNcPoint, 1000, 0);
        Nc_AddPoint(mill, kNcTab, 1000, 500)->tab = 2;
        Nc_AddArcPoint(mill, 1000, 1000, 1000, 1500, 0);
        Nc_AddPoint(mill, kNcExtract, 1000, 2000);
        NcElement* drill = addElement(list, kNcPlatedDrill, 2);
        Nc_AddPoint(drill, kNcHit, 10, 10);
        Nc_AddPoint(drill, kNcHit, 20, 20);
        NcElement* copies = addElement(list, kNcUnplatedDrill, 2);
        Nc_AddPoint(copies, kNcLinkedCopy, 30, 30);
        NcElement* text = addElement(list, kNcDrilledText, 3);
        text->values.body[0] = 100, text->values.body[1] = 200, text->values.body[2] = 90;
        Nc_SetElementText(text, "LOT 7");
        NcElement* slot = addElement(list, kNcMillSlot, 1);
        slot->values = NcElementValues{0, 0, 0, 0, 0, 0, {0, 0, 100, 0, 0}};
        NcElement* circle = addElement(list, kNcDrillCircle, 2);
        circle->values.body[0] = 50, circle->values.body[1] = 50, circle->values.body[2] = 25;
        circle->values.body[3] = 1;
        addElement(list, kNcOptionalStop, 0)->values.body[0] = 5;
        NcElement* message = addElement(list, kNcOperatorMessage, 0);
        message->values.body[1] = 6;
        Nc_SetElementText(message, "Change \"tool\"");
        Nc_AddPoint(addElement(list, kNcPlatedDrill, 2, 1), kNcHit, 40, 40);
    }

    void addPartElements()
    {
        PartNcEntry* entry = addPartEntry(f_.block, f_.nc);
        Nc_AddPoint(addElement(&entry->elements, kNcPlatedDrill, 2), kNcHit, 1, 2);
    }

    void addPlacedSymbol()
    {
        SymbolLib* lib = Dsn_Of(w_)->symbolLibs[0];
        SymbolDef* fid = Sym_NewNamed("FID", 0, 0);
        lib->first = lib->last = fid;
        SymbolInst* inst = Pnl_AddSymbolInst(Pnl_Of(w_), fid, 1000, 2000, 90.0);
        inst->context = 3;
        PartNcEntry* entry = Pnl_InstAddNcEntry(inst, f_.nc);
        NcElement* drill = addElement(&entry->elements, kNcPlatedDrill, 1);
        Nc_AddPoint(drill, kNcHit, 5, 5);
        Nc_AddPoint(drill, kNcSymbolDrill, 6, 6);
    }

    const NcElement* ncElementAt(int index)
    {
        Layer* nc = Layer_Find(w_->layers, 5);
        const NcElement* e = nc ? Nc_FirstElement(nc->ncElements) : nullptr;
        for (int i = 0; e && i < index; ++i)
            e = e->next;
        return e;
    }
};

TEST_F(DsnNcTest, SecondAndThirdSavesAreByteIdentical)
{
    std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
    EXPECT_NE(second.find("*NC_PATHS\nMILL_PATH1 5 1 300 1 2 0 1 4 0 \nNC_LOCS\n"
                          "NC_LOC PLUNGE 0 0 \nNC_LOC ARC 0 0 500 0 500 1\nNC_LOC POINT 1000 0 \n"
                          "NC_LOC TAB 1000 500 2\n"),
              std::string::npos)
        << second;
    EXPECT_NE(second.find("*MARKER_POINTS\nMARKER_POINT 2 1 1 100 200\nMARKER_POINT 3 1 2 -5 7\n"
                          "*END_MARKER_POINTS\n\n"),
              std::string::npos);
    EXPECT_NE(second.find("*BEGIN_PANEL\n*SYMBOLINSTS\n*SYMBOLINST FID\nSYMBOLINST_LOC 1000 2000\n"
                          "SYMBOLINST_ANGLE 90.000000\nSYMBOLINST_CONTEXT 3\n*NC_PATHS\n"
                          "PLATED_DRILL_PATH1 5 1 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 5 5 \n"
                          "NC_LOC SYMBDRL_DEF 6 6 \nEND_NC_LOCS\n*END_NC_PATHS\n\n*END_SYMBOLINST\n\n"
                          "*END_SYMBOLINSTS\n\n*END_PANEL\n"),
              std::string::npos)
        << second;
    EXPECT_NE(between(second, "*FP BLOCK", "*END_FP").find("*NC_PATHS\nPLATED_DRILL_PATH1 5 2 "), std::string::npos);
}

// Every NC record at once: beside the fixture's elements, tabs, markers and the NC paths of a part
// and of a placed symbol, the element types it lacks in a written form (an unplated drill path,
// a drill slot, a mill circle), a tool table with compensation values and tools whose every field
// is set, the board's and the panel's park positions, and a symbol definition's drills and drill
// sequences. Saved, opened and saved again, the text is the same, with every section in it.
TEST_F(DsnNcTest, ADesignWithEveryNcRecordSavesTheSameAfterOpening)
{
    Undo_SetTag(w_, 0);
    SList** list = &f_.nc->ncElements;
    Nc_AddPoint(addElement(list, kNcUnplatedDrill, 1), kNcHit, 70, 80);
    addElement(list, kNcDrillSlot, 2)->values.body[2] = 300;
    NcElement* circle = addElement(list, kNcMillCircle, 1);
    circle->values.body[0] = 9, circle->values.body[2] = 40, circle->values.body[4] = 1;
    NcToolTable* table = Nc_NewToolTable(w_, 4);
    ASSERT_NE(table, nullptr);
    NcTool_SetTableName(table, "All Tools");
    table->type = kNcTypeEither;
    table->useComp = 1;
    for (int i = 0; i < kNcCompValues; ++i)
        NcTool_SetCompValue(table, i, i * 127 - 300);
    for (int32_t number : {1, 2, 3}) {
        NcTool* t = Nc_AddTool(table, number, 127000 * number);
        t->id = 10 - number, t->type = number == 3 ? kNcTypeMill : kNcTypeDrill;
        t->inFeed = 1000 + number, t->outFeed = 2000 + number, t->feedRate = 3000 + number;
        t->rpm = 40000 + number, t->maxHits = 500 + number, t->linkTool = number == 1 ? 2 : 0;
        t->exportOrder = 4 - number, t->colour = number, t->shape = number == 2 ? kNcShapeTarget : kNcShapeRound;
        t->useSize = number == 1 ? 1 : 0, t->displaySize = 254000 + number;
    }
    f_.nc->ncTable = table;
    for (int set = 0; set < 2; ++set)
        for (int i = 0; i < 4; ++i)
            Dsn_Of(w_)->park[set][i] = GeomPoint{1000 * (set + 1) + i, -100 * i};
    SymbolDef* fid = Dsn_Of(w_)->symbolLibs[0]->first;
    NcSymbolDrill* drill = Nc_AddSymbolDrill(&fid->drillFirst, &fid->drillLast, 7, 8);
    for (int i = 0; i < 7; ++i)
        drill->words[i] = i + 1;
    NcDrillSequence* seq = Nc_AddDrillSequence(&fid->drillSeqFirst, &fid->drillSeqLast, 1, 2, 300, 4);
    for (int i = 0; i < 14; ++i)
        seq->words[i] = 20 + i;
    Undo_SetTag(w_, 1);

    ASSERT_EQ(read(save()).result, 1);
    const std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    EXPECT_EQ(save(), second);
    const char* sections[] = {"*NC_TOOL_TBLS\nNC_TOOL_TBL 4 1 1 All Tools\nNC_COMP_VALS -300 ",
                              "NC_TOOL 1 9 3 127000 1001 2001 3001 40001 501 2 3 1 1 1 127000 \n", // the display size follows
                              "NC_TOOL 2 8 3 254000 1002 2002 3002 40002 502 0 2 2 4 0 254002 \n", "*MILL_TABS", "*MARKER_POINTS",
                              "*PARK_POSITIONS", "*SYMBOL_DRILLS", "*SYMBOL_DRILL_SEQS", "*SYMBOLINSTS",
                              "MILL_PATH1 ", "PLATED_DRILL_PATH1 ", "UNPLATED_DRILL_PATH1 ", "DRILL_TEXT1 ",
                              "MILL_SLOT1 ", "DRILL_SLOT1 ", "MILL_CIRCLE1 ", "DRILL_CIRCLE1 ", "OPTIONAL_STOP1 ",
                              "OPERATOR_MSG1 ", "NC_LOC PLUNGE ", "NC_LOC ARC ", "NC_LOC POINT ", "NC_LOC TAB ",
                              "NC_LOC EXTRACT ", "NC_LOC HIT ", "NC_LOC SYMBDRL_DEF "};
    for (const char* section : sections)
        EXPECT_NE(second.find(section), std::string::npos) << section;
}

TEST_F(DsnNcTest, EveryRecordComesBackIntoTheModel)
{
    ASSERT_EQ(read(save()).result, 1);
    // The drill path of linked copies alone is not written: eight of the nine layer elements.
    const int32_t types[] = {kNcMillPath,  kNcPlatedDrill,  kNcDrilledText,     kNcMillSlot,
                             kNcDrillCircle, kNcOptionalStop, kNcOperatorMessage, kNcPlatedDrill};
    for (int i = 0; i < 8; ++i)
        ASSERT_EQ(ncElementAt(i) ? ncElementAt(i)->type : -1, types[i]) << i;
    // The load regenerates the NC data: the mill path's pilot holes come in their own drill path.
    ASSERT_NE(ncElementAt(8), nullptr);
    EXPECT_EQ(ncElementAt(8)->type, kNcUnplatedDrill);
    EXPECT_EQ(ncElementAt(8)->tool, 4);
    EXPECT_EQ(ncElementAt(9), nullptr);
    const NcElement* mill = ncElementAt(0);
    EXPECT_EQ(mill->values.feedRate, 300);
    EXPECT_EQ(mill->values.pilotTool, 4);
    const NcPoint* p = Nc_GetElementFirstPoint(mill);
    EXPECT_EQ(p->kind, kNcPlungeArc) << "PLUNGE and ARC at one place read back as one point";
    EXPECT_EQ(p->cx, 500);
    EXPECT_EQ(p->clockwise, 1);
    EXPECT_EQ(p->next->next->kind, kNcTab);
    EXPECT_EQ(p->next->next->tab, 2);
    EXPECT_EQ(Nc_CountPoints(mill), 5);
    EXPECT_STREQ(ncElementAt(2)->text, "LOT 7");
    EXPECT_EQ(ncElementAt(2)->values.body[2], 90);
    EXPECT_EQ(ncElementAt(3)->values.body[2], 100);
    EXPECT_STREQ(ncElementAt(6)->text, "Change \"tool\"");
    EXPECT_EQ(ncElementAt(7)->panel, 1);

    PartDef* block = Part_Find(Dsn_Of(w_)->partLibs[0], "BLOCK");
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->ncFirst, nullptr);
    EXPECT_EQ(Layer_GetNumber(block->ncFirst->layer), 5);
    EXPECT_EQ(block->ncFirst->elements->count, 1);

    const MarkerPoint* m = Mark_First(w_->markers[kEditorCam]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->x, 100);
    ASSERT_NE(m->next, nullptr);
    EXPECT_EQ(m->next->kind, 3);
    EXPECT_EQ(m->next->y, 7);
    EXPECT_EQ(m->next->next, nullptr) << "the old design's markers are gone";

    const SymbolInst* inst = Pnl_GetFirstSymbolInst(Pnl_Of(w_));
    ASSERT_NE(inst, nullptr);
    ASSERT_NE(inst->symbol, nullptr);
    EXPECT_STREQ(inst->symbol->name, "FID");
    EXPECT_EQ(inst->y, 2000);
    EXPECT_DOUBLE_EQ(inst->rotation, 90.0);
    EXPECT_EQ(inst->context, 3);
    EXPECT_EQ(inst->next, nullptr);
    ASSERT_NE(inst->ncFirst, nullptr);
    EXPECT_EQ(Nc_CountPoints(Nc_FirstElement(inst->ncFirst->elements)), 2);
    const NcPoint* symbolDrill = Nc_GetElementFirstPoint(Nc_FirstElement(inst->ncFirst->elements))->next;
    EXPECT_EQ(symbolDrill->kind, kNcSymbolDrill);
    EXPECT_EQ(symbolDrill->owner, inst) << "the instance places its symbol drills";

    char unsaved[256];
    Dsn_UnsavableContents(w_, unsaved, sizeof unsaved);
    EXPECT_EQ(std::string(unsaved).find("NC"), std::string::npos) << unsaved;
}

// A garbled NC, marker or symbol instance record refuses the file with its line, and the open
// design, its markers, its panel and its next save stay as they were.
TEST_F(DsnNcTest, GarbledRecordLeavesTheDesignUnchanged)
{
    std::string good = save();
    std::string before = Dump_Design(w_);
    struct Case {
        const char* find;
        const char* replace;
        int number;
    } cases[] = {
        {"MILL_PATH1 5 1 300", "MILL_PATH1 5 x 300", 2},
        {"NC_LOCS\nNC_LOC PLUNGE", "NC_LOCZ\nNC_LOC PLUNGE", 2},
        {"NC_LOC EXTRACT", "NC_LOC WOBBLE", 2},
        {"DRILL_TEXT1 5 3 0 0 0 0 0 0 0 100", "DRILL_TEXT1 5 3 0 0 0 0 0 0 0 1e2", 2},
        {"MILL_SLOT1 5 1 0 0 0 0 0 0 0 0 0 100 0", "MILL_SLOT1 5 1 0 0 0 0 0 0 0 0 0 99999999999 0", 3},
        {"*NC_PATHS\nMILL_PATH1", "*NC_PATHS\nBOGUS 1\nMILL_PATH1", 2},
        {"MARKER_POINT 3 1 2 -5 7", "MARKER_POINT 3 1 2 -5 y", 2},
        {"SYMBOLINST_ANGLE 90.000000", "SYMBOLINST_ANGLE ninety", 2},
        {"SYMBOLINST_CONTEXT 3", "SYMBOLINST_WHAT 3", 2},
    };
    for (const Case& c : cases) {
        std::string text = good;
        size_t at = text.find(c.find);
        ASSERT_NE(at, std::string::npos) << c.find;
        text.replace(at, std::strlen(c.find), c.replace);
        DsnReadResult r = read(text);
        EXPECT_EQ(r.result, 0) << c.replace;
        EXPECT_EQ(r.module, 980);
        EXPECT_EQ(r.number, c.number) << c.replace;
        // The bad token is on the changed line, or (a missing NC_LOCS) on the line it stands on.
        int line = lineOf(text, at);
        EXPECT_TRUE(r.line == line || r.line == line + 1) << c.replace << " line " << r.line << " not " << line;
        EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "") << c.replace;
        EXPECT_EQ(save(), good) << c.replace;
    }
    DsnReadResult cut = read(good.substr(0, good.find("END_NC_LOCS")));
    EXPECT_EQ(cut.result, 0);
    EXPECT_EQ(cut.number, 1);
    EXPECT_EQ(save(), good);
}

TEST_F(DsnNcTest, Export60WritesTheOlderElementFormOfBoardElements)
{
    DsnOut out;
    ASSERT_EQ(Dsn_Write60(w_, &out, "old.cam"), 0);
    std::string nc = between(out.text, "*NC_PATHS\nMILL_PATH", "*END_NC_PATHS\n");
    EXPECT_NE(nc.find("MILL_PATH 5 1 300 1 2 0 1 4 \nNC_LOCS\n"), std::string::npos) << nc;
    EXPECT_NE(nc.find("UNPLATED_DRILL_PATH 5 2 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 30 30 \n"), std::string::npos)
        << "a linked copy is a hit in the older form";
    EXPECT_EQ(nc.find("NC_LOC HIT 40 40"), std::string::npos) << "panel elements are left out";
    EXPECT_NE(out.text.find("*MARKER_POINTS\nMARKER_POINT 2 1 1 100 200\n"), std::string::npos);
}

std::string designWith(const std::string& sections)
{
    return "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
           "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n5 Drill 21  1  2 0 0 0 0\n*END_LAYERS\n" +
           sections;
}

// An operator message and a drilled text holding a NUL keep the text before it without the
// blanks around it, as the open of their save reads them.
TEST_F(DsnNcTest, TextsHoldingANulReadAsTheirSaveOpens)
{
    const std::string sections = std::string("*NC_PATHS\nOPERATOR_MSG1 5 0 0 0 0 0 0 0 0 0 6  Change ") + '\0' +
                                 "tool\"\nDRILL_TEXT1 5 0 0 0 0 0 0 0 0 1 2 3 AB \t" + '\0' + "C\n*END_NC_PATHS\n";
    ASSERT_EQ(read(designWith(sections)).result, 1);
    ASSERT_NE(ncElementAt(0), nullptr);
    ASSERT_NE(ncElementAt(1), nullptr);
    EXPECT_STREQ(ncElementAt(0)->text, "Change");
    EXPECT_STREQ(ncElementAt(1)->text, "AB");
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(save(), first);
}

// The older element keywords, the forms without a panel flag, and what the format leaves out.
TEST_F(DsnNcTest, OlderFormsAndEdgeCases)
{
    std::string sections = "*NC_PATHS\n*END_NC_PATHS\n"
                           "*NC_PATHS\nDRILL_PATH 5 2 0 0 -3 0 1 9 \nNC_LOCS\nNC_LOC HIT 1 1 \nEND_NC_LOCS\n"
                           "OPERATOR_MSG 5 0 0 0 0 0 0 0 6 7   hello there  \nMILL_CIRCLE 5 1 0 0 0 0 1 9 1 2 3 4 5\n"
                           "*END_NC_PATHS\n"
                           "*SYMBOL_LIBRARY lib\n*SYMBOL \"FID\"\nANCHOR 0 0\n*END_SYMBOL\n*END_SYMBOL_LIBRARY\n"
                           "*BEGIN_PANEL\n*PE_SETTINGS\n*END_PE_SETTINGS\n*SYMBOLINSTS\n*SYMBOLINST NONE\n"
                           "SYMBOLINST_LOC 1 2\n*NC_PATHS\nDRILL_PATH 5 2 0 0 0 0 0 0 \nNC_LOCS\nEND_NC_LOCS\n"
                           "*END_NC_PATHS\n*END_SYMBOLINST\n*SYMBOLINST FID\nSYMBOLINST_LOC 3 4\n*NC_PATHS\n"
                           "MILL_PATH1 5 1 0 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC POINT 0 0 \nEND_NC_LOCS\n"
                           "UNPLATED_DRILL_PATH 5 2 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 7 7 \nEND_NC_LOCS\n"
                           "*END_NC_PATHS\n*END_SYMBOLINST\n*END_SYMBOLINSTS\n\n\n*PE_IMAGES\n*END_PE_IMAGES\n"
                           "*END_PANEL\n";
    DsnReadResult r = read(designWith(sections));
    ASSERT_EQ(r.result, 1) << r.number << " line " << r.line;
    // The file lists no layer 0: the current layer, layer 0 of the fresh design, moves to a
    // listed one instead of dangling (the save below reads it).
    EXPECT_EQ(Layer_GetNumber(w_->drawAttr->layer), 5);
    const NcElement* drill = ncElementAt(0);
    ASSERT_NE(drill, nullptr);
    EXPECT_EQ(drill->type, kNcPlatedDrill) << "DRILL_PATH is the oldest plated drill path";
    EXPECT_EQ(drill->values.compIndex, 0) << "a negative compensation index becomes 0";
    EXPECT_EQ(drill->values.pilotTool, 0) << "a drill path drops the pilot fields";
    EXPECT_EQ(drill->panel, 0);
    EXPECT_STREQ(ncElementAt(1)->text, "hello there");
    EXPECT_EQ(ncElementAt(2)->type, kNcMillCircle);
    EXPECT_EQ(ncElementAt(2)->values.pilotTool, 9);
    EXPECT_EQ(ncElementAt(2)->values.body[4], 5);
    // The mill circle's pilot hole comes with the regeneration of the load.
    ASSERT_NE(ncElementAt(3), nullptr);
    EXPECT_EQ(ncElementAt(3)->type, kNcUnplatedDrill);
    EXPECT_EQ(ncElementAt(3)->tool, 9);
    EXPECT_EQ(ncElementAt(4), nullptr);

    const SymbolInst* inst = Pnl_GetFirstSymbolInst(Pnl_Of(w_));
    ASSERT_NE(inst, nullptr);
    EXPECT_EQ(inst->x, 3) << "an instance of a symbol the library lacks makes nothing";
    EXPECT_EQ(inst->next, nullptr);
    ASSERT_NE(inst->ncFirst, nullptr);
    const NcElement* kept = Nc_FirstElement(inst->ncFirst->elements);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->type, kNcUnplatedDrill) << "a mill path in a symbol instance is dropped";
    EXPECT_EQ(kept->next, nullptr);

    std::string saved = save();
    // The panel's settings and parameters are written from its record; an empty image list writes
    // nothing.
    EXPECT_NE(saved.find("*END_PE_PARAMETERS\n\n*SYMBOLINSTS\n*SYMBOLINST FID\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("*END_SYMBOLINSTS\n\n*END_PANEL\n"), std::string::npos) << saved;
    ASSERT_EQ(read(saved).result, 1);
    EXPECT_EQ(save(), saved);
}

// Each element keyword of the older form (the 6.0 exports': no panel flag in the header) reads as
// its type, with its header, body, points and text; a slot or circle keeps the pilot fields only
// when milled, a drill path never.
struct OlderRecordCase {
    const char* record;
    const char* element; // type tool feed side index step pilot pilotTool panel | body | points | text
};

std::string elementText(const NcElement* e)
{
    const NcElementValues& v = e->values;
    std::string s = std::to_string(e->type) + " " + std::to_string(e->tool);
    for (int32_t x : {v.feedRate, v.compSide, v.compIndex, v.step, v.pilot, v.pilotTool, int32_t(e->panel)})
        s += " " + std::to_string(x);
    s += " |";
    for (int32_t x : v.body)
        s += " " + std::to_string(x);
    s += " |";
    // The points of slots and circles are made from their bodies when the design is loaded.
    bool generated = e->type >= kNcMillSlot && e->type <= kNcDrillCircle;
    for (const NcPoint* p = generated ? nullptr : Nc_GetElementFirstPoint(e); p; p = p->next)
        s += " " + std::to_string(p->kind) + "@" + std::to_string(p->x) + "," + std::to_string(p->y);
    return s + " |" + (e->text ? std::string(" ") + e->text : "");
}

class DsnOlderRecord : public DsnNcTest, public testing::WithParamInterface<OlderRecordCase> {};

TEST_P(DsnOlderRecord, ReadsAsItsType)
{
    const std::string text = designWith(std::string("*NC_PATHS\n") + GetParam().record + "*END_NC_PATHS\n");
    DsnReadResult r = read(text);
    ASSERT_EQ(r.result, 1) << r.number << " line " << r.line;
    const NcElement* e = ncElementAt(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(elementText(e), GetParam().element);
    // Only the pilot holes the load's regeneration links to a milled element may follow it.
    if (e->next) {
        EXPECT_EQ(e->next->type, kNcUnplatedDrill);
        EXPECT_EQ(e->next->tool, e->values.pilotTool);
        EXPECT_EQ(e->next->next, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keywords, DsnOlderRecord,
    testing::Values(
        OlderRecordCase{"MILL_PATH 5 1 300 1 2 0 1 4 \nNC_LOCS\nNC_LOC PLUNGE 0 0 \nNC_LOC POINT 100 0 \n"
                        "NC_LOC EXTRACT 200 0 \nEND_NC_LOCS\n",
                        "1 1 300 1 2 0 1 4 0 | 0 0 0 0 0 | 5@0,0 0@100,0 4@200,0 |"},
        OlderRecordCase{"PLATED_DRILL_PATH 5 2 0 0 0 3 1 4 \nNC_LOCS\nNC_LOC HIT 1 2 \nEND_NC_LOCS\n",
                        "2 2 0 0 0 3 0 0 0 | 0 0 0 0 0 | 1@1,2 |"},
        OlderRecordCase{"DRILL_PATH 5 2 0 0 0 0 0 0 \nNC_LOCS\nNC_LOC HIT 3 4 \nEND_NC_LOCS\n",
                        "2 2 0 0 0 0 0 0 0 | 0 0 0 0 0 | 1@3,4 |"},
        OlderRecordCase{"UNPLATED_DRILL_PATH 5 2 0 0 0 0 1 4 \nNC_LOCS\nNC_LOC HIT 5 6 \nEND_NC_LOCS\n",
                        "3 2 0 0 0 0 0 0 0 | 0 0 0 0 0 | 1@5,6 |"},
        OlderRecordCase{"DRILL_TEXT 5 3 0 0 0 0 0 0 100 200 1 LOT 7\n", "4 3 0 0 0 0 0 0 0 | 100 200 1 0 0 | | LOT 7"},
        OlderRecordCase{"MILL_SLOT 5 1 0 0 0 0 1 4 0 0 100 0\n", "5 1 0 0 0 0 1 4 0 | 0 0 100 0 0 | |"},
        OlderRecordCase{"DRILL_SLOT 5 2 0 0 0 0 1 4 0 0 0 100\n", "6 2 0 0 0 0 0 0 0 | 0 0 0 100 0 | |"},
        OlderRecordCase{"MILL_CIRCLE 5 1 0 0 0 0 1 9 1 2 3 4 5\n", "7 1 0 0 0 0 1 9 0 | 1 2 3 4 5 | |"},
        OlderRecordCase{"DRILL_CIRCLE 5 2 0 0 0 0 1 9 50 50 25 1 0\n", "8 2 0 0 0 0 0 0 0 | 50 50 25 1 0 | |"},
        OlderRecordCase{"OPTIONAL_STOP 5 0 0 0 0 0 0 0 5 6\n", "9 0 0 0 0 0 0 0 0 | 5 6 0 0 0 | |"},
        OlderRecordCase{"OPERATOR_MSG 5 0 0 0 0 0 0 0 6 7 hello\n", "10 0 0 0 0 0 0 0 0 | 6 7 0 0 0 | | hello"}));

// The old tool sections fill the tables "Mill Tools" and "Drill Tools", which the save writes as
// tool tables, so a second read makes the same tables.
TEST_F(DsnTest, OldToolTablesGiveTheirTools)
{
    for (int round = 0; round < 2; ++round) {
        std::string text = round == 0 ? DsnTest_ReadData("old_tool_tables.cam") : save();
        ASSERT_EQ(read(text).result, 1) << round;
        SList* tables = Dsn_Of(w_)->ncToolTables;
        ASSERT_EQ(tables->count, 2) << round;
        auto* mill = static_cast<NcToolTable*>(tables->head);
        NcToolTable* drill = mill->next;
        EXPECT_STREQ(mill->name, "Mill Tools");
        EXPECT_EQ(mill->type, 2);
        EXPECT_EQ(mill->number, 1);
        EXPECT_STREQ(drill->name, "Drill Tools");
        EXPECT_EQ(drill->type, 3);
        EXPECT_EQ(drill->number, 2);
        const NcTool* m2 = Nc_FindTool(mill, 2);
        ASSERT_NE(m2, nullptr);
        EXPECT_EQ(m2->size, 1270000);
        EXPECT_EQ(m2->id, 2);
        EXPECT_EQ(m2->inFeed, 50000099) << "mm feed by 500,000 and by 16.6667 for machine type 6, truncated";
        EXPECT_EQ(m2->outFeed, m2->inFeed);
        const NcTool* d1 = Nc_FindTool(drill, 1);
        const NcTool* d2 = Nc_FindTool(drill, 2);
        const NcTool* d7 = Nc_FindTool(drill, 7);
        ASSERT_TRUE(d1 && d2 && d7);
        EXPECT_EQ(d1->exportOrder, 2);
        EXPECT_EQ(d1->displaySize, 254000) << "the display takes the D-code's aperture";
        Aperture* round10 = Dcode_TableOf(w_)->GetAperture(0);
        EXPECT_EQ(d1->shape, Ap_TypeOfShape(Ap_GetBaseShape(round10), Ap_GetModifier(round10)));
        EXPECT_EQ(d2->displaySize, 500000);
        EXPECT_EQ(d7->size, 800000);
        EXPECT_EQ(d7->displaySize, 800000) << "no aperture at that index: the display follows the size";
        EXPECT_EQ(d1->shape, kNcShapeRound);
        EXPECT_EQ(d7->exportOrder, 3) << "export order 0 is outside 1-99: the open gives the lowest free number";
    }
}

TEST_F(DsnTest, OldMillToolFeedConversion)
{
    Undo_SetTag(w_, 0);
    NcToolTable* table = Dsn_ToolTableByName(w_, 2, "Mill Tools");
    EXPECT_EQ(Dsn_ToolTableByName(w_, 2, "Mill Tools"), table) << "found again by its name";
    struct Row {
        int32_t unit;
        int32_t machine;
        int32_t feed;
        int32_t expected; // -1: refused
    } rows[] = {
        {0, 0, 60, 12700000},  // inch: by 12,700,000 per 60
        {1, 0, 2, 1000000},    // mm: by 500,000
        {1, 7, 3, 25000049},   // mm on machine type 7: by 16.6667 more, truncated
        {0, 0, 20000, -1},     // 4,233,333,333 does not fit 32 bits
        {1, 6, -300, -1},
    };
    int32_t number = 1;
    for (const Row& r : rows) {
        w_->settings->unit = r.unit;
        w_->settings->machineType[2] = r.machine;
        NcTool* tool = NcTool_AddOldMillTool(w_, table, 9, number++, 100, r.feed);
        if (r.expected < 0) {
            EXPECT_EQ(tool, nullptr) << r.feed;
            continue;
        }
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->inFeed, r.expected) << r.feed;
        EXPECT_EQ(tool->id, 9);
    }
    Undo_SetTag(w_, 1);
}

TEST_F(DsnTest, GarbledOldToolRecordIsRefusedWithItsLine)
{
    std::string text = DsnTest_ReadData("old_tool_tables.cam");
    std::string before = Dump_Design(w_);
    const int32_t tables = Dsn_Of(w_)->ncToolTables->count;
    const char* garbles[][2] = {{"*MILLTOOL 2 6", "*MILLTOOL 2 six"}, {"*DRILLTOOL1 2", "*DRILLTOOL 2"},
                                {"*MILLTOOL 1 3", "*MILLTOOL 1 99999999"}};
    for (const auto& g : garbles) {
        std::string bad = text;
        size_t at = bad.find(g[0]);
        bad.replace(at, std::strlen(g[0]), g[1]);
        DsnReadResult r = read(bad);
        EXPECT_EQ(r.result, 0) << g[1];
        EXPECT_EQ(r.line, lineOf(bad, at)) << g[1];
        EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "");
        EXPECT_EQ(Dsn_Of(w_)->ncToolTables->count, tables);
    }
}

} // namespace
