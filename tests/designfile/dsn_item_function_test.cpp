// The function of items (conductor or not) in the design file: saved and opened again with every
// kind of item list, left out of files of conductors alone and of the older form, read from files
// that lack it as conductors, and kept by the journal.
#include <string>
#include <vector>

#include "designfile/dsn_export60.h"
#include "designfile/dsn_test_fixture.h"
#include "designfile/internal/dsn_state.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/item_ops.h"
#include "model/net.h"
#include "model/part_def.h"
#include "support/undo_round_trip.h"

namespace {

const std::string kFnHead = "*STATUSB\nMODE Cam\nDATABASE t.cam\nVERSION 7.5\nDBVERSION 7.499900\n*END_STATUS\n"
                            "*SETTINGS\nUNIT 0\n*END_SETTINGS\n*LAYERSWID4\n0 Top 0  1  2 0 0 0 0\n"
                            "1 Bottom 3  1  2 0 0 0 0\n*END_LAYERS\n";

Item* kindFrom(Item* from, int kind)
{
    for (Item* i = from; i; i = i->next)
        if ((Item_GetKind(i) & kItemKindMask) == kind)
            return i;
    return nullptr;
}

Item* firstOfKind(const SList* list, int kind)
{
    for (Item* i = Item_First(list); i; i = i->next)
        if ((Item_GetKind(i) & kItemKindMask) == kind)
            return i;
    return nullptr;
}

std::string functionsOf(const SList* list)
{
    std::string s;
    for (const Item* i = Item_First(list); i; i = i->next)
        s += static_cast<char>('0' + i->function);
    return s;
}

// Every line of the function word, with its value, cut from the text.
std::string withoutFunctionLines(std::string text)
{
    const std::string word = "GR_FUNCTION";
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at))
        text.erase(at, text.find('\n', at) + 1 - at);
    return text;
}

std::string renamedWord(std::string text, const std::string& word, const std::string& to)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + to.size()))
        text.replace(at, word.size(), to);
    return text;
}

std::string withoutMarks(std::string dump)
{
    const std::string mark = " nonconductor";
    for (size_t at = dump.find(mark); at != std::string::npos; at = dump.find(mark, at))
        dump.erase(at, mark.size());
    return dump;
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class DsnFunctionTest : public DsnTest {
protected:
    // The fixture as it comes back from its first save (a rectangle becomes a line), then marks:
    // the design's first line and first arc and its last item, a part graphic's first item and
    // the arc of net SIG; the design's other lines and the first net's items stay conductors.
    void markTexts()
    {
        ASSERT_EQ(read(save()).result, 1);
        SList* items = Dsn_Items(w_);
        Item* line = firstOfKind(items, kItemLine);
        Item* arc = firstOfKind(items, kItemArc);
        ASSERT_NE(line, nullptr);
        ASSERT_NE(arc, nullptr);
        ASSERT_NE(kindFrom(line->next, kItemLine), nullptr) << "a conductor line after the marked one";
        line->function = arc->function = Item_Last(items)->function = kItemNonConductor;
        PartDef* part = Part_Find(Dsn_Of(w_)->partLibs[0], "R0805");
        ASSERT_NE(part, nullptr);
        ASSERT_NE(Item_First(part->graphics), nullptr);
        Item_First(part->graphics)->function = kItemNonConductor;
        Net* sig = Net_FindByName(w_, "SIG");
        ASSERT_NE(sig, nullptr);
        ASSERT_NE(Item_First(sig->objects), nullptr);
        Item_First(sig->objects)->function = kItemNonConductor;
    }
};

// The marks were lost on save: a design saved and opened again measured its texts as tracks.
TEST_F(DsnFunctionTest, NonConductorMarksComeBackAndTheSavesAreEqual)
{
    markTexts();
    const std::string dump = Dump_Design(w_);
    ASSERT_EQ(countOf(dump, " nonconductor"), 5u);
    const std::string first = save();
    ASSERT_EQ(read(first).result, 1);
    EXPECT_EQ(Dump_Diff(dump, Dump_Design(w_)), "");
    EXPECT_EQ(save(), first);
    // Each block starts with conductors: after the design's graphic ends with a marked item the
    // nets' section names a function only for SIG's arc.
    const size_t graphic = first.find("*GRAPHIC");
    const size_t nets = first.find("*NETS");
    ASSERT_LT(graphic, nets);
    const std::string netText = first.substr(nets, first.find("*END_NETS") - nets);
    EXPECT_EQ(countOf(netText, "GR_FUNCTION 1\n"), 1u);
    EXPECT_EQ(countOf(netText, "GR_FUNCTION 0\n"), 0u);
}

// A file of conductors alone is written as before the word existed.
TEST_F(DsnFunctionTest, ConductorsAloneWriteNoFunction)
{
    EXPECT_EQ(save().find("GR_FUNCTION"), std::string::npos);
}

// Without the word a file reads as it did, with conductors; a reader that does not know the word
// passes over it and its value as this one passes over any unknown word, and reads every other
// field the same.
TEST_F(DsnFunctionTest, FileWithoutTheWordReadsEveryFieldAsBeforeWithConductors)
{
    markTexts();
    const std::string marked = save();
    const std::string expected = withoutMarks(Dump_Design(w_));
    const std::string forms[] = {withoutFunctionLines(marked), renamedWord(marked, "GR_FUNCTION", "GR_UNKNOWN")};
    for (const std::string& text : forms) {
        ASSERT_EQ(read(text).result, 1);
        EXPECT_EQ(Dump_Diff(expected, Dump_Design(w_)), "");
        EXPECT_EQ(save(), forms[0]) << "the save of conductors alone";
    }
}

TEST_F(DsnFunctionTest, OldFilesReadWithConductorItems)
{
    for (const char* name : {"drc_devices.cam", "legacy_forms.cam", "tiny_golden.cam", "kept_sections.cam"}) {
        ASSERT_EQ(read(DsnTest_ReadData(name)).result, 1) << name;
        EXPECT_EQ(countOf(Dump_Design(w_), " nonconductor"), 0u) << name;
    }
}

// The word's value holds for the block's own items after it, until the next; a value this reader
// does not know reads as a conductor, which every check measures. Voids and fill lines are no
// copper of their own.
TEST_F(DsnFunctionTest, FunctionWordValuesAndReach)
{
    const char* line = "LINE 2 0 0 100 0 0\n";
    const char* arc = "ARC 0 0 100 0 0 100 100 0\n";
    const struct {
        std::string body;
        const char* functions;
    } cases[] = {
        {std::string("GR_FUNCTION 1\n") + line + arc + "GR_FUNCTION 0\n" + line, "110"},
        {std::string(line) + "GR_FUNCTION 1\n" + line + arc, "011"},
        {std::string("gr_function 1\n") + line, "1"},
        {"GR_FUNCTION 1\nRECT 0 0 100 50 0\nCIRC 0 0 50 0\nTEXT 0 0 100 0 \"A\" 0\n", "111"},
        {std::string("GR_FUNCTION 2\n") + line, "0"},
        {std::string("GR_FUNCTION -1\n") + line, "0"},
        {std::string("GR_FUNCTION 1\nGR_FUNCTION 2\n") + line, "0"},
        {std::string("LAYER 0\nGR_FUNCTION 1\nPOLYTYPE 1\nPOLYGON 5 0 0 1000 0 1000 1000 0 1000\n0 0 0\n"
                     "POLYVOIDS\nPOLYGON 5 200 200 400 200 400 400 200 400\n200 200 0\nENDPOLYVOIDS\n"
                     "POLYFILLS\nLINE 2 10 10 900 10 0\nENDPOLYFILLS\n") + line,
         "11"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(read(kFnHead + "*GRAPHIC\nLAYER 0\nWIDTH 100\nAPERID 1\nFILL 0\n" + c.body + "*END_GRAPHIC\n").result,
                  1)
            << c.body;
        EXPECT_EQ(functionsOf(Dsn_Items(w_)), c.functions) << c.body;
        if (Item* p = firstOfKind(Dsn_Items(w_), kItemPolygon)) {
            EXPECT_EQ(functionsOf(p->poly.voids), "0");
            EXPECT_EQ(functionsOf(p->poly.fills), "0");
        }
    }
}

// A word without its value is a malformed file: refused, the design kept.
TEST_F(DsnFunctionTest, FunctionWordWithoutValueIsRefused)
{
    const std::string before = save();
    EXPECT_EQ(read(kFnHead + "*GRAPHIC\nLAYER 0\nGR_FUNCTION LINE 2 0 0 100 0 0\n*END_GRAPHIC\n").result, 0);
    EXPECT_EQ(save(), before);
}

// The older form has no word for the function: it is left out, and the export says so.
TEST_F(DsnFunctionTest, OlderFormLeavesTheMarksOutAndSaysSo)
{
    DsnOut plain;
    ASSERT_EQ(Dsn_Write60(w_, &plain, "old.cam"), 0);
    EXPECT_EQ(Dsn_LeftOut(&plain).find("no conductor"), std::string::npos);
    markTexts();
    DsnOut out;
    ASSERT_EQ(Dsn_Write60(w_, &out, "old.cam"), 0);
    EXPECT_EQ(out.text.find("GR_FUNCTION"), std::string::npos);
    EXPECT_NE(Dsn_LeftOut(&out).find("the marks of copper that is no conductor"), std::string::npos);
}

// A text stroke deleted and given back by undo keeps its mark, and so does its next save.
TEST_F(DsnFunctionTest, UndoOfADeletedMarkedItemKeepsTheMark)
{
    markTexts();
    Item* arc = firstOfKind(Dsn_Items(w_), kItemArc);
    Undo_ExpectRoundTrip(w_, [&] { return Dump_Design(w_); }, [&] { Item_Delete(w_, Dsn_Items(w_), arc, 1); });
    EXPECT_EQ(firstOfKind(Dsn_Items(w_), kItemArc)->function, kItemNonConductor);
    ASSERT_EQ(read(save()).result, 1);
    EXPECT_EQ(firstOfKind(Dsn_Items(w_), kItemArc)->function, kItemNonConductor);
}

} // namespace
