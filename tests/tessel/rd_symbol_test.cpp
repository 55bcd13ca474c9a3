// The symbol accessors over board_a: instances read as stored, their symbol and its data walked
// with the instance as placing object, data kinds and global layers, the layer rule of global
// layer 251, and symbol figures placed, scaled and turned by their instance.
#include <gtest/gtest.h>

#include <string>

#include "rd_board_a.h"
#include "tessel/rd_figure.h"
#include "tessel/rd_symbol.h"

namespace {

// Adds lookups for symbol data to the board fixture. The stored items belong to the symbol and are
// shared by its instances; which instance is meant is carried by the reference, so most tests here
// pair an item with a placing object.
class RdSymbol : public RdBoardA {
protected:
    FdsValue item(const char* keyword, const char* name) {
        return in(in(named("SYMBOL", "LOGO"), "SYMDESC"), keyword, name);
    }
    // The second argument makes the instance the placing object. F1 in S1 and F1 in S2 are the
    // same stored item, yet they can answer different layers.
    ObjectRef placed(const char* keyword, const char* name, const char* instance) {
        return ref(item(keyword, name), named("ANNOSYMBOL", instance));
    }
    // Global layers are kept in the technology and not in the symbol, which only names them.
    FdsValue globalLayer(const char* name) {
        return in(in(d.r.query.state.technology, "GLOBALLAYERS"), "GLBLAYER", name);
    }
    int32_t status = -1;
};

// hasBox is kept apart from box, because an instance without a box answers four zeroes, which
// could also be a stored box.
struct SymInstanceRow {
    const char* keyword;
    const char* name;
    const char* layer;
    RdBox box;
    uint16_t hasBox, mirrored;
    RdPoint position;
    int32_t rotation;
    double scale;
};

TEST_F(RdSymbol, InstancesAnswerTheirPlacementAsStored) {
    // The stored scale (E 15 -1) is 15 times 10 to the power -1, hence 1.5. An instance without a
    // SCALE answers 1.0. The constraint point goes through the same accessors as the symbols.
    const SymInstanceRow rows[] = {
        {"ANNOSYMBOL", "S1", "IN2", {-5, -6, 50, 60}, 1, 0, {100, 200}, 90, 2.0},
        {"ANNOSYMBOL", "S2", "TOP", {0, 0, 0, 0}, 0, 1, {1000, 0}, 90, 1.5},  // (E 15 -1)
        {"ANNOSYMBOL", "S3", "TOP", {0, 0, 0, 0}, 0, 0, {0, 0}, 0, 1.0},      // no SCALE
        {"CONSTRPOINT", "CP1", "IN1", {0, 0, 0, 0}, 0, 0, {-10, -20}, 0, 1.0},
    };
    for (const SymInstanceRow& row : rows) {
        SCOPED_TRACE(row.name);
        const ObjectRef inst = designRef(row.keyword, row.name);
        EXPECT_EQ(RdSym_GetLayer(d.r, &inst, &status)->object, layer(row.layer));
        EXPECT_EQ(RdSym_HasBox(d.r, &inst, &status), row.hasBox);
        RdTest_ExpectBox(RdSym_GetBox(d.r, &inst, &status), row.box.xmin, row.box.ymin, row.box.xmax, row.box.ymax);
        EXPECT_EQ(RdSym_IsMirrored(d.r, &inst, &status), row.mirrored);
        RdTest_ExpectPoint(RdSym_GetPosition(d.r, &inst, &status), row.position.x, row.position.y);
        EXPECT_EQ(RdSym_GetRotation(d.r, &inst, &status), row.rotation);
        EXPECT_DOUBLE_EQ(RdSym_GetScale(d.r, &inst, &status), row.scale);
        EXPECT_EQ(status, PI_OK);
    }
    const ObjectRef text = designRef("TEXT");
    // Even on a refusal the scale is 1.0 and not 0, so a size multiplied by it stays as it is.
    EXPECT_DOUBLE_EQ(RdSym_GetScale(d.r, &text, &status), 1.0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    RdTest_ExpectPoint(RdSym_GetPosition(d.r, &text, &status), 0, 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(*RdSym_GetLayer(d.r, &text, &status), ObjectRef{});
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdSym_GetRotation(d.r, &text, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdSym_IsMirrored(d.r, &text, &status), 0);
    EXPECT_EQ(RdSym_HasBox(d.r, &text, &status), 0);
    EXPECT_EQ(status, PI_WRONG_TYPE);
}

class RdSymbolTruncated : public RdSymbol {
protected:
    // An instance cut down to its name, opened without the structure check.
    RdSymbolTruncated() {
        // Runs after the base fixture has opened the full board and puts the cut text in its place
        // before the test body starts.
        d.open(Tessel_Replaced(RdTest_BoardA(), "(ANNOSYMBOL S4 (SYMBOLREF NOSUCH) (LAYERREF TOP) (POSITION (PT 0 0)))",
                               "(ANNOSYMBOL S4)"));
    }
};

// A reference that is absent is a failure, whereas the uncut S4, which names a symbol that does
// not exist, gives no data with PI_OK.
TEST_F(RdSymbolTruncated, AnInstanceWithoutItsSymbolReferenceIsStatus3) {
    const ObjectRef s4 = designRef("ANNOSYMBOL", "S4");
    EXPECT_EQ(RdSym_CountData(d.r, &s4, &status), 0);
    EXPECT_EQ(status, PI_FAILED);
    EXPECT_EQ(RdSym_GetData(d.r, &s4, &status), nullptr);
    EXPECT_EQ(status, PI_FAILED);
    RdTest_ExpectPoint(RdSym_GetPosition(d.r, &s4, &status), 0, 0);
    EXPECT_EQ(status, PI_FAILED);
}

TEST_F(RdSymbol, AnInstanceReachesItsSymbolAndItsData) {
    const ObjectRef s1 = designRef("ANNOSYMBOL", "S1");
    const ObjectRef symbol = *RdSym_GetSymbol(d.r, &s1, &status);
    EXPECT_EQ(symbol.object, named("SYMBOL", "LOGO"));
    // The symbol carries the instance on as its placing object, and so does each data item below;
    // without it an item could not be placed or given the instance's layer.
    EXPECT_EQ(symbol.qualifier, s1.object);
    EXPECT_EQ(RdSym_CountData(d.r, &s1, &status), 5);  // two figures and three texts
    const std::vector<ObjectRef> data = RdTest_Walk(d.r, RdSym_GetData(d.r, &s1, &status), 1121);
    // An assertion, because the loop indexes kinds with the size of data and must not run past its
    // five entries.
    ASSERT_EQ(data.size(), 5u);
    // Figures and texts alternate here: the walk gives the items as they are stored and does not
    // group them by kind.
    const int32_t kinds[] = {RD_SYMDATA_FIG, RD_SYMDATA_TEXT, RD_SYMDATA_FIG, RD_SYMDATA_TEXT, RD_SYMDATA_TEXT};
    for (size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data[i].qualifier, s1.object) << i;
        EXPECT_EQ(RdSymData_GetKind(d.r, &data[i], &status), kinds[i]) << i;
    }
    EXPECT_EQ(status, PI_OK);
}

// The two cases give the same count and the same null iterator, so only the status parts them: S3
// finds its symbol but no description in it, while S4 finds no symbol at all and still reports
// PI_OK.
TEST_F(RdSymbol, ASymbolWithoutDescriptionIsStatus2AndAMissingSymbolNothing) {
    const ObjectRef blank = designRef("ANNOSYMBOL", "S3"), missing = designRef("ANNOSYMBOL", "S4");
    EXPECT_EQ(RdSym_GetSymbol(d.r, &blank, &status)->object, named("SYMBOL", "BLANK"));
    EXPECT_EQ(RdSym_CountData(d.r, &blank, &status), 0);
    EXPECT_EQ(status, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdSym_GetData(d.r, &blank, &status), nullptr);
    EXPECT_EQ(status, PI_NOT_IN_DATASET);
    EXPECT_EQ(RdSym_GetSymbol(d.r, &missing, &status)->object, 0u);
    EXPECT_EQ(RdSym_CountData(d.r, &missing, &status), 0);
    EXPECT_EQ(status, PI_OK);
    EXPECT_EQ(RdSym_GetData(d.r, &missing, &status), nullptr);
    EXPECT_EQ(status, PI_OK);
}

struct SymLayerRow {
    const char* keyword;
    const char* item;
    const char* instance;
    const char* globalLayer;
    const char* layer;  // null: the cleared slot
};

TEST_F(RdSymbol, GlobalLayer251IsTheInstancesLayerAndOthersNameTheirOwn) {
    // F1 names GL_INST, so it follows its instance: IN2 in S1 and TOP in S2. F2 names GL_SILK and
    // stays on SILKTOP although S1 lies on IN2.
    const SymLayerRow rows[] = {
        {"SYMFIG", "F1", "S1", "GL_INST", "IN2"},
        {"SYMFIG", "F1", "S2", "GL_INST", "TOP"},
        {"SYMTEXT", "T1", "S2", "GL_INST", "TOP"},
        {"SYMFIG", "F2", "S1", "GL_SILK", "SILKTOP"},
        {"SYMTEXT", "T3", "S1", "GL_NONE", nullptr},  // a global layer naming no layer
    };
    for (const SymLayerRow& row : rows) {
        SCOPED_TRACE(std::string(row.item) + " in " + row.instance);
        const ObjectRef it = placed(row.keyword, row.item, row.instance);
        EXPECT_EQ(RdSymData_GetGlobalLayer(d.r, &it, &status)->object, globalLayer(row.globalLayer));
        EXPECT_EQ(RdSymData_GetLayer(d.r, &it, &status)->object, row.layer ? layer(row.layer) : 0u);
        EXPECT_EQ(status, PI_OK);
    }
}

TEST_F(RdSymbol, SymbolDataAccessorsRefuseOtherForms) {
    const ObjectRef text = designRef("TEXT");
    EXPECT_EQ(RdSymData_GetKind(d.r, &text, &status), RD_KIND_NONE);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdSymData_GetGlobalLayer(d.r, &text, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    EXPECT_EQ(RdSymData_GetLayer(d.r, &text, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    // This is symbol data, but a text: only the figure accessor has to refuse it.
    const ObjectRef symText = placed("SYMTEXT", "T1", "S1");
    EXPECT_EQ(RdSymFig_GetFigure(d.r, &symText, &status)->object, 0u);
    EXPECT_EQ(status, PI_WRONG_TYPE);
    const ObjectRef none{};
    EXPECT_EQ(RdSymData_GetKind(d.r, &none, &status), RD_KIND_NONE);
    EXPECT_EQ(status, PI_NO_OBJECT);
}

TEST_F(RdSymbol, SymbolFiguresArePlacedScaledAndTurnedByTheirInstance) {
    const ObjectRef f1 = placed("SYMFIG", "F1", "S1");
    const ObjectRef fig = *RdSymFig_GetFigure(d.r, &f1, &status);
    EXPECT_EQ(fig.object, in(f1.object, "PATHFIGURE"));
    // The placing object passes on to the figure. The figure accessors need it, since the geometry
    // is stored unplaced and is scaled and turned only when asked for.
    EXPECT_EQ(fig.qualifier, f1.qualifier);
    EXPECT_EQ(fig.container, f1.object);
    EXPECT_EQ(RdFig_GetPathWidth(d.r, &fig, &status), 6);  // 3 at scale 2
    // (0, 0)-(10, 0) at scale 2 turned 90 about (100, 200): (100, 200)-(100, 220), grown by 3.
    RdTest_ExpectBox(RdFig_GetExtent(d.r, &fig, &status), 97, 197, 103, 223);
    const ObjectRef f2 = placed("SYMFIG", "F2", "S1");
    const ObjectRef dot = *RdSymFig_GetFigure(d.r, &f2, &status);
    const ObjectRef circle = *RdFig_GetFilledGeometry(d.r, &dot, &status);
    const RdCircleGeom c = RdFig_GetCircle(d.r, &circle, &status);
    // S1 stands at (100, 200) with scale 2, so a centre on that point means a stored centre at the
    // symbol's origin, and the diameter 8 comes from a stored 4.
    EXPECT_EQ(c.cx, 100);
    EXPECT_EQ(c.cy, 200);
    EXPECT_EQ(c.diameter, 8);
    EXPECT_EQ(status, PI_OK);
}

// A bottom-side component placing a package alternative's symbol data, and a swap pair for silk.
std::string RdSymbol_BottomSide() {
    // The matched text ends with the bracket that closes the technology. The new text ends with it
    // again, after the added TECHDESC, so the nesting stays balanced.
    std::string t = Tessel_Replaced(RdTest_BoardA(), "      (PADCODELIB))",
                                    "      (PADCODELIB)\n      (TECHDESC (BOARDTECH \"b\") (PACKTECH \"p\") (PADTECH \"d\") (TECHRULES)"
                                    " (SWAPLAYERLIST (SWAPLAYER SILKTOP SILKBOT))))");
    t = Tessel_Replaced(t, "(INSERTDATA) (SYMDATA)",
                        "(INSERTDATA) (SYMDATA (SYMFIG SF (SYMLAYER GL_SILK) (PATHFIGURE (PATH (PT 0 0) (PT 1 0)))))");
    // Puts the component in front of the constraint point and repeats the matched beginning, so
    // CP1 itself is kept.
    return Tessel_Replaced(t, "    (CONSTRPOINT CP1",
                           "    (COMPONENT UB (NAME \"UB\") (COMPDEFN (PARTREF RES) (PACKALTREF R0805))"
                           " (LOCATION (POSITION (PT 0 0)) (SIDE BOTTOM)))\n    (CONSTRPOINT CP1");
}

class RdSymbolBottom : public RdSymbol {
protected:
    RdSymbolBottom() { d.open(RdSymbol_BottomSide()); }
};

TEST_F(RdSymbolBottom, UnderABottomSideComponentAGlobalLayersLayerBecomesItsSwapPartner) {
    // The text was edited in three places, so it is first made sure that it still opens.
    ASSERT_EQ(d.status, 0);
    const FdsValue data = in(in(named("PACKALT", "R0805"), "PACKALTDESC"), "SYMDATA");
    // Here the placing object is a component and not a symbol instance. SF names GL_SILK, which
    // leads to SILKTOP; UB lies on the bottom, so the swap pair turns that into SILKBOT. The same
    // SF under U1 stays on SILKTOP.
    const ObjectRef onBottom = ref(in(data, "SYMFIG", "SF"), named("COMPONENT", "UB"));
    EXPECT_EQ(RdSymData_GetLayer(d.r, &onBottom, &status)->object, layer("SILKBOT"));
    const ObjectRef onTop = ref(in(data, "SYMFIG", "SF"), named("COMPONENT", "U1"));
    EXPECT_EQ(RdSymData_GetLayer(d.r, &onTop, &status)->object, layer("SILKTOP"));
    EXPECT_EQ(status, PI_OK);
}

} // namespace
