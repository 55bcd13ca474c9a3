// The component side: part definitions, placed components with their pins and nets, and the
// board's attributes.
#include <cstdio>
#include <string>

#include "designfile/dsn_file.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_test_fixture.h"
#include "model/attr.h"
#include "model/item.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/net.h"
#include "model/part_def.h"
#include "model/pin.h"
#include "model/text_style.h"
#include "model/via.h"

namespace {

// Cuts out the piece of text that runs from the first `from` through the end of the first `to`
// found from there on. If either mark is absent it returns the word "missing", so a failed check
// shows that word instead of throwing. In "a*FP X b*END_FP c" the marks "*FP X" and "*END_FP" are
// found at 1 and 8, and 8 + 7 - 1 = 14 characters are taken: "*FP X b*END_FP".
std::string between(const std::string& text, const std::string& from, const std::string& to)
{
    size_t a = text.find(from);
    size_t b = a == std::string::npos ? a : text.find(to, a);
    return b == std::string::npos ? "missing" : text.substr(a, b + to.size() - a);
}

// Puts a fixed, minimal head with a single layer in front of the sections under test. Since the
// head is the same for all callers, a refused read points to the sections. They are appended as
// they stand, so a caller must supply the opening and closing keywords itself.
std::string boardWith(const std::string& sections)
{
    return "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
           "*SETTINGS\nUNIT 1\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n*END_LAYERS\n" +
           sections;
}

// The count after *PINS2 must agree with the pin lines below it, here two. The blank in the part
// name is deliberate: names are expected to be read to the end of the line. Being a plain pointer,
// this has to be wrapped in std::string before a literal can be added to it.
const char* kLibrary = "*FP_LIBRARY lib\n*FP SMALL PART\nANCHOR 5 6\n*PINS2 2\n-10 0 1 -1 1 8 0 ?\n"
                       "10 0 2 -1 1 8 0 ?\n*END_PINS\n*NC_PATHS\nDRILL_PATH 1 2\n*END_NC_PATHS\n*END_FP\n"
                       "*END_FP_LIBRARY\n";

TEST_F(DsnTest, PartsComponentsAndBoardAttributesComeBack)
{
    // Added at the end of the list, which is why the check after the read looks at the last
    // attribute.
    Attr_Add(Dsn_Of(w_)->boardAttrs, "BOARD", "thickness", "1.6");
    std::string text = save();
    // A TYPE 0 part without height has neither line; a pin without a net ends in "?".
    std::string resistor = between(text, "*FP R0805", "*END_FP");
    EXPECT_EQ(resistor.find("TYPE"), std::string::npos);
    EXPECT_EQ(resistor.find("FP_HEIGHT"), std::string::npos);
    EXPECT_NE(between(text, "*FP BLOCK", "*END_FP").find("TYPE 1\n"), std::string::npos);
    EXPECT_NE(text.find("-1000 0 1 -1 1 5 0 0 ?\n"), std::string::npos);

    // The objects below are looked up after this read, and none of them is used once the next read
    // has run. Keep it that way when adding checks, because a read builds the design anew.
    ASSERT_EQ(read(text).result, 1);
    PartLib* lib = Dsn_Of(w_)->partLibs[0];
    PartDef* resistorDef = Part_Find(lib, "R0805");
    ASSERT_NE(resistorDef, nullptr);
    EXPECT_EQ(resistorDef->pins->count, 2);
    PlacedComp* r1 = Comp_FindByRefdes(w_, Comp_DesignList(w_), "R1");
    ASSERT_NE(r1, nullptr);
    // Compares pointers, not names: the component must refer to the library's own definition and
    // not to an equal copy.
    EXPECT_EQ(r1->part, resistorDef);
    EXPECT_DOUBLE_EQ(r1->rotation, 90.0);
    EXPECT_EQ(r1->mirror, 1);
    Net* gnd = Net_FindByName(w_, "GND");
    ASSERT_NE(gnd, nullptr);
    ASSERT_NE(r1->pins->first->net, nullptr);
    EXPECT_EQ(r1->pins->first->net, gnd);
    // The link between pin and net is held on both sides. The check above covers the pin's pointer
    // to its net, this one the net's entry for the pin.
    EXPECT_NE(Net_FindPinEntry(gnd, r1->pins->first), nullptr) << "the pin joins its net's pin list";
    EXPECT_NE(Net_FindByName(w_, "PINONLY"), nullptr) << "a net held only by a pin survives";
    EXPECT_STREQ(Dsn_Of(w_)->boardAttrs->last->value, "1.6");
    std::string second = save();
    ASSERT_EQ(read(second).result, 1);
    // The comparison is between the second and third saves, so it asks that saving settles down,
    // not that the first text is repeated exactly.
    EXPECT_EQ(save(), second) << "the second save is a fixed point";
}

// Pins and net blocks find their net by name without regard to case, the first net of a name
// as the pins made it; the net blocks put the nets in the order of the file.
TEST_F(DsnTest, PinsAndNetBlocksShareANetWhateverTheCase)
{
    // Stops right after the pin table's opening line, so that the two uses below can differ in the
    // spelling of the net alone. The count of 1 allows one pin record, though the part itself has
    // two pins.
    const std::string cmp = "*CMP SMALL PART\nLOC 100 200\nANGLE 0.0\nFLIP 0\nSTEP&REPEAT 0\n*PINS3 1\n";
    std::string text = boardWith(std::string(kLibrary) + "*CMP_LIST\n" + cmp + "-10 0 1 -1 1 8 0 7 gnd\n*END_PINS\n*END_CMP\n" +
                                 cmp + "-10 0 1 -1 1 8 0 7 GND\n*END_PINS\n*END_CMP\n*END_CMP_LIST\n"
                                       "*NETS\n*NET SIG\n*VIAS 1\n5 5 -1 0\n*END_VIAS\n*END_NET\n"
                                       "*NET Gnd\n*VIAS 1\n6 6 -1 0\n*END_VIAS\n*END_NET\n*END_NETS\n");
    ASSERT_EQ(read(text).result, 1);
    NetList* nets = Net_DesignList(w_);
    ASSERT_NE(nets->head, nullptr);
    // The pins come first in the file and make "gnd" before SIG is met, yet SIG must lead. List
    // order therefore follows the net blocks and not the order of creation.
    EXPECT_STREQ(nets->head->name, "SIG") << "the nets in the file's order";
    Net* gnd = nets->head->next;
    ASSERT_NE(gnd, nullptr);
    // Three spellings, gnd, GND and Gnd, must end in one net. With SIG that makes two nets, so
    // nothing may follow this one.
    EXPECT_EQ(gnd->next, nullptr) << "one net of the name";
    EXPECT_STREQ(gnd->name, "gnd") << "named as the first pin named it";
    EXPECT_NE(Via_First(gnd->vias), nullptr) << "the net block's via is on it";
    int pins = 0;
    for (const PlacedComp* c = Comp_DesignList(w_)->head; c; c = c->next) {
        EXPECT_EQ(c->pins->first->net, gnd);
        EXPECT_NE(Net_FindPinEntry(gnd, c->pins->first), nullptr);
        ++pins;
    }
    // Without the count, an empty component list would skip the loop and the test would pass
    // having checked no pin.
    EXPECT_EQ(pins, 2);
}

// A pin name is a bare token of its record: each separator the reader knows goes out as '_', so the
// name stays one token and the second save is the first (an import can leave a form feed or a
// vertical tab in a name).
TEST_F(DsnTest, PinNameHoldingAnySeparatorStaysOneToken)
{
    // The last two names put the separator at the end and alone. Written raw, they would leave a
    // shortened token or none at all, and the fields after the name would shift.
    for (const char* name : {"A 1", "A\t1", "A\r1", "A\n1", "A\f1", "A\v1", "1\v", "\f"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(name)));
        std::string text = boardWith(std::string(kLibrary) +
                                     "*CMP_LIST\n*CMP SMALL PART\nLOC 100 200\nANGLE 0.0\nFLIP 0\nSTEP&REPEAT 0\n"
                                     "*PINS3 1\n-10 0 1 -1 1 8 0 7 GND\n*END_PINS\n*END_CMP\n*END_CMP_LIST\n");
        // Reading the board again in each round drops the name that the previous round put in.
        ASSERT_EQ(read(text).result, 1);
        Pin* pin = Comp_DesignList(w_)->head->pins->first;
        // The name is set in the model directly, since a separator in the file would split it
        // before it got there. The size bound keeps the copy inside the pin's own array.
        std::snprintf(pin->name, sizeof pin->name, "%s", name);
        std::string first = save();
        // Builds the expected name one character for one: "A 1" becomes "A_1" and "\f" becomes
        // "_", so the length stays the same.
        std::string written(name);
        for (char& c : written)
            c = c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v' ? '_' : c;
        EXPECT_NE(first.find("-10 0 " + written + " -1 1 8 0 7 GND\n"), std::string::npos);
        ASSERT_EQ(read(first).result, 1);
        // The pin is fetched again from the list, because the pointer taken before the read
        // belongs to the earlier design.
        EXPECT_STREQ(Comp_DesignList(w_)->head->pins->first->name, written.c_str());
        EXPECT_EQ(save(), first) << "the second save is the first";
    }
}

TEST_F(DsnTest, ComponentWithoutGraphicShowsItsPartsGraphic)
{
    std::string text = boardWith(std::string(kLibrary) +
                                 "*CMP_LIST\n*CMP SMALL PART\nLOC 100 200\nANGLE 0.0\nFLIP 0\nSTEP&REPEAT 0\n"
                                 "*PINS3 1\n-10 0 1 -1 1 8 0 7 net with blank\n*END_PINS\n*END_CMP\n*END_CMP_LIST\n");
    ASSERT_EQ(read(text).result, 1);
    PartDef* part = Part_Find(Dsn_Of(w_)->partLibs[0], "SMALL PART");
    ASSERT_NE(part, nullptr) << "a part name with a blank comes back whole";
    EXPECT_EQ(part->anchorX, 5);
    // Field order in a pin record: in "-10 0 1 -1 1 8 0 ?" the sixth value, 8, is the aperture,
    // and the closing "?" means no net.
    EXPECT_EQ(part->pins->first->aperture, 8);
    EXPECT_EQ(part->pins->first->net, nullptr) << "a part's pins have no nets";
    PlacedComp* c = Comp_DesignList(w_)->head;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 100);
    EXPECT_EQ(c->pins->first->id, 7);
    // The net name is the last field and takes the rest of the line, blanks included, after the
    // pin's id of 7.
    ASSERT_NE(Net_FindByName(w_, "net with blank"), nullptr);
    std::string saved = save();
    EXPECT_NE(between(saved, "*FP SMALL PART", "*END_FP").find("*NC_PATHS\nDRILL_PATH 1 2\n*END_NC_PATHS\n"),
              std::string::npos)
        << "the part's NC data, not read yet, is kept with it";
}

TEST_F(DsnTest, MalformedComponentSectionsRefuseTheFile)
{
    const std::string cases[] = {
        "*CMP_LIST\n*CMP NOSUCH\nLOC 0 0\n*END_CMP\n*END_CMP_LIST\n",                   // unknown part
        std::string(kLibrary) + "*CMP_LIST\n*CMP SMALL PART\nBOGUS\n*END_CMP\n*END_CMP_LIST\n", // stray token
        std::string(kLibrary) + "*CMP_LIST\n*CMP SMALL PART\n*PINS3 2\n0 0 1 -1 1 8 0 0 ?\n*END_PINS\n", // short
        "*FP_LIBRARY x\n*FP A\nANCHOR 1\n*END_FP\n*END_FP_LIBRARY\n",                        // a number short
    };
    // One snapshot serves all the cases, because a refused read must leave the open design
    // untouched. An empty difference after each case shows that nothing was half loaded.
    std::string before = Dump_Design(w_);
    for (const std::string& c : cases) {
        DsnReadResult r = read(boardWith(c));
        EXPECT_EQ(r.result, 0) << c;
        EXPECT_EQ(Dump_Diff(before, Dump_Design(w_)), "") << c;
    }
}

TEST_F(DsnTest, TextVariablesComeBackWithLineBreaksQuotesAndBackslashes)
{
    // Starts from an empty list, so that the variables saved are the two added here.
    TextVar_ClearList(&Dsn_Of(w_)->textVars);
    TextVar* v = TextVar_New("JOB");
    TextVar_SetValue(v, "line 1\r\nsay \"x\" \\ y");
    TextVar_AppendToDesign(w_, v);
    TextVar_AppendToDesign(w_, TextVar_New("EMPTY"));
    std::string text = save();
    // The writer turns a carriage return into a backslash and "r" but leaves the line feed raw, so
    // the entry spans two lines of the file. Quotes and backslashes each get a backslash in front.
    EXPECT_NE(text.find("VARTEXTENTRY \"JOB\" \"line 1\\r\nsay \\\"x\\\" \\\\ y\"\n"), std::string::npos);
    ASSERT_EQ(read(text).result, 1);
    EXPECT_STREQ(TextVar_GetValue(w_, "JOB"), "line 1\r\nsay \"x\" \\ y");
    ASSERT_NE(TextVar_Find(&Dsn_Of(w_)->textVars, "EMPTY"), nullptr);

    ASSERT_EQ(read(boardWith("*VARIABLETEXT\nVARTEXTENTRY\nVARTEXTENTRY \"A\" \"1\"\n*END_VARIABLETEXT\n")).result, 1);
    EXPECT_STREQ(TextVar_GetValue(w_, "A"), "1") << "an entry with nothing on its line is passed over";
    // A quoted value may run over line ends, so the line feed does not close this one. The text
    // ends inside the quotes and the file is refused.
    EXPECT_EQ(read(boardWith("*VARIABLETEXT\nVARTEXTENTRY \"A\" \"never closed\n")).result, 0);
}

// A plain item after a span item stays plain: the writer ends the span mode before it.
TEST_F(DsnTest, PlainItemAfterASpanItemComesBackPlain)
{
    std::string text = save();
    ASSERT_EQ(read(text).result, 1);
    const Item* last = nullptr;
    // Stays null on an empty list, which the assertion after the loop then reports.
    for (const Item* i = Item_First(Dsn_Items(w_)); i; i = i->next)
        last = i;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->spanMode, 0) << "the text after the span circle";
    Net* gnd = Net_FindByName(w_, "GND");
    ASSERT_NE(gnd, nullptr);
    EXPECT_EQ(Item_First(gnd->objects)->spanMode, 0) << "the net's first item after the design's span items";
}

} // namespace
