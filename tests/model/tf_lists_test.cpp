// The fixture records' lists: copies that replace the target whole and leave the source as it
// was, removal of one record, the definitions' question of an object code, and the design's
// counters and the fixture that holds a probe or a stiffener.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "design_test_fixture.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/test_point.h"
#include "model/tf_fixture.h"
#include "model/tf_parts.h"

namespace {

// Builds short linked lists through the module's own New and Append calls, copies them or takes
// records out, and compares the outcome mostly as text. Helpers turn a list into one string, so a
// single comparison covers length, order and content. Records get values derived from their ids,
// which makes a lost or swapped field visible. The removal test runs one table of cases over five
// kinds of list side by side. The last two tests hang pins and probe ids on the design that
// DesignTest sets up, and put the fixture pointers and probe ids back when done.
template <typename T>
std::string ids(const T* list)
{
    std::string out;
    for (; list; list = list->next)
        out += std::to_string(list->id) + ";";
    return out;
}

// The plate's own text carries no id, so the id goes in front; otherwise two plates alike in their
// other fields would read the same. Plate 1 of the copy test reads "1:4,2540000,-4,-1,3,2,101,1".
std::string plateText(const TfPlate* p)
{
    char text[kTfPlateTextSize];
    return std::to_string(p->id) + ":" + Tf_PlateToText(p, text, sizeof text);
}

std::string platesText(const TfPlate* list)
{
    std::string out;
    for (; list; list = list->next)
        out += plateText(list) + " ";
    return out;
}

// Gives a plate that belongs to no list yet; the caller appends it, and clearing that list
// releases it.
TfPlate* plate(int32_t id, int32_t type, int32_t material, int32_t thick)
{
    TfPlate* p = Tf_PlateNew();
    p->id = id;
    // Setting the spacing type also sets the material to air, so the material has to be stored
    // after this call or the Lexan would be lost.
    Tf_PlateSetType(p, type);
    p->material = material;
    p->thick = thick;
    // The four edges differ from one another for a given id, so an edge copied into the wrong
    // place shows in the text: id 2 gives xmin -2, ymax 4, xmax 6 and ymin -8.
    p->rect = Box{-id, 2 * id, 3 * id, -4 * id};
    p->breakout = 100 + id;
    return p;
}

// Fields not set here keep what Tf_PinDefNew gave them. The deflection follows the id, so id 1 has
// 2.5 and id 2 has 5.0.
TfPinDef* def(int32_t id, int32_t type, int32_t padMax)
{
    TfPinDef* d = Tf_PinDefNew();
    d->id = id;
    d->type = type;
    d->padMax = padMax;
    d->maxDeflection = 2.5 * id;
    return d;
}

// A spacing plate whose material says Lexan keeps it in the copy: the type goes through its setter
// before the material, not after.
TEST(TfLists, PlateCopiesReplaceTheTargetWholeAndKeepEveryField)
{
    TfPlate* source = nullptr;
    Tf_PlateAppend(&source, plate(1, kTfPlateSpacing, kTfMaterialLexan, 2540000));
    Tf_PlateAppend(&source, plate(2, kTfPlateBoard, kTfMaterialMylar, 1587500));
    TfPlate* target = nullptr;
    // The target starts with three records and the source has two, so a copy that overwrote
    // records in place and forgot the tail would leave plate 9 behind.
    for (int32_t id : {7, 8, 9})
        Tf_PlateAppend(&target, plate(id, kTfPlateGrid, kTfMaterialAir, 1));
    // Taken before the copy, so the same string can judge both the target and the untouched
    // source.
    const std::string before = platesText(source);
    Tf_PlateListCopy(&target, source);
    EXPECT_EQ(platesText(target), before);
    EXPECT_EQ(platesText(source), before) << "the source is left as it was";
    // Equal text alone would also pass if the target merely pointed at the source's records; the
    // addresses must differ for both records.
    EXPECT_NE(target, source);
    EXPECT_NE(target->next, source->next) << "records of their own";
    EXPECT_EQ(target->material, kTfMaterialLexan);
    Tf_PlateListCopy(&target, nullptr);
    EXPECT_EQ(target, nullptr) << "an empty source empties the target";
    // Here the source is the second record of the target's own list. Emptying the target first
    // would free what is about to be read; the expected outcome is that both records stay, not
    // that the list shrinks to the second.
    Tf_PlateListCopy(&source, source->next);
    EXPECT_EQ(platesText(source), before) << "a source inside the target is not freed under the copy";
    // A null target has nothing to compare; the two calls pass by returning.
    Tf_PlateListCopy(nullptr, source);
    Tf_PlateCopy(nullptr, source);
    // The target was emptied by the copy from null above, so just the source still holds records.
    Tf_PlateListClear(&source);
}

TEST(TfLists, DefinitionCopiesReplaceTheTargetWholeAndKeepEveryField)
{
    TfPinDef* source = nullptr;
    Tf_PinDefAppend(&source, def(1, kTfDefThru, 500000));
    Tf_PinDefAppend(&source, def(2, kTfDefSmt, 600000));
    // A text field on the second record shows that the copy carries strings too, and beyond the
    // head of the list.
    std::strcpy(source->next->attrib, "kept");
    TfPinDef* target = nullptr;
    Tf_PinDefAppend(&target, def(5, kTfDefTool, 1));
    Tf_PinDefListCopy(&target, source);
    // An assertion that stops the test, because the checks below read target->next.
    ASSERT_EQ(ids(target), "1;2;");
    EXPECT_NE(target, source);
    EXPECT_EQ(target->type, kTfDefThru);
    EXPECT_EQ(target->next->padMax, 600000);
    EXPECT_EQ(target->next->maxDeflection, 5.0);
    EXPECT_STREQ(target->next->attrib, "kept");
    EXPECT_EQ(target->next->next, nullptr);
    EXPECT_EQ(ids(source), "1;2;");
    Tf_PinDefListCopy(&source, source);
    EXPECT_EQ(ids(source), "1;2;") << "a list copied onto itself stays";
    Tf_PinDefListClear(&source);
    Tf_PinDefListClear(&target);
}

// One removal from a list of the ids 1, 2 and 3, with what must remain and what the call must
// answer.
struct RemoveCase {
    const char* name;
    // Counts from 0 while ids count from 1, so index 1 takes out id 2.
    int remove;      // index of the record removed; -1 a record of no list
    const char* left;
    int32_t nextId;  // id of the record answered; 0 null
};

const RemoveCase kRemoveCases[] = {
    {"the first", 0, "2;3;", 2},
    {"a middle one", 1, "1;3;", 3},
    {"the last", 2, "1;2;", 0},
    {"one of no list", -1, "1;2;3;", 0},
};

// Each row runs as a test of its own with freshly built lists, so a failing case names itself and
// does not disturb the next.
class TfListRemove : public testing::TestWithParam<RemoveCase> {};

TEST_P(TfListRemove, EveryListUnlinksTheRecordAndAnswersTheNextOne)
{
    const RemoveCase& c = GetParam();
    TfPlate* plates = nullptr;
    TfPinDef* defs = nullptr;
    // Holes hang from a pin instead of a bare list head, so their calls take the pin.
    TfPin pin{};
    TfGrid* grids = nullptr;
    TfViolation* errors = nullptr;
    // The vectors remember each record by position, independent of the links that the removal
    // changes.
    std::vector<TfPlate*> p;
    std::vector<TfPinDef*> d;
    std::vector<TfPinHole*> h;
    std::vector<TfGrid*> g;
    std::vector<TfViolation*> e;
    // Five lists grow in step. Holes and errors are told apart by plateId and pinId1, which take
    // the number that the other kinds carry as id.
    for (int32_t id = 1; id <= 3; ++id) {
        p.push_back(plate(id, kTfPlateBoard, 1, 1));
        Tf_PlateAppend(&plates, p.back());
        d.push_back(def(id, kTfDefAll, 1));
        Tf_PinDefAppend(&defs, d.back());
        h.push_back(Tf_PinHoleNew());
        h.back()->plateId = id;
        Tf_PinHoleAppend(&pin, h.back());
        g.push_back(Tf_GridNew());
        g.back()->id = id;
        Tf_GridAppend(&grids, g.back());
        e.push_back(Tf_ErrorNew());
        e.back()->pinId1 = id;
        Tf_ErrorAppend(&errors, e.back());
    }
    TfPlate* strayPlate = Tf_PlateNew();
    TfPinDef* strayDef = Tf_PinDefNew();
    TfPinHole* strayHole = Tf_PinHoleNew();
    TfGrid* strayGrid = Tf_GridNew();
    TfViolation* strayError = Tf_ErrorNew();
    // Picks the record for this case from whichever vector is passed. The sign is tested before
    // the cast, as -1 turned into a size_t would index far outside. With remove 1 it gives id 2,
    // leaving "1;3;" and answering 3.
    auto at = [&](auto& v, auto* stray) { return c.remove < 0 ? stray : v[size_t(c.remove)]; };
    const TfPlate* nextPlate = Tf_PlateRemove(&plates, at(p, strayPlate));
    const TfPinDef* nextDef = Tf_PinDefRemove(&defs, at(d, strayDef));
    const TfPinHole* nextHole = Tf_PinHoleRemove(&pin, at(h, strayHole));
    const TfGrid* nextGrid = Tf_GridUnlink(&grids, at(g, strayGrid));
    const TfViolation* nextError = Tf_ErrorUnlink(&errors, at(e, strayError));
    EXPECT_EQ(ids(plates), c.left) << c.name;
    EXPECT_EQ(ids(defs), c.left) << c.name;
    EXPECT_EQ(ids(grids), c.left) << c.name;
    // ids() reads a field called id, so these two kinds need loops of their own over the field
    // that was filled above.
    std::string holes, pins;
    for (const TfPinHole* x = pin.holes; x; x = x->next)
        holes += std::to_string(x->plateId) + ";";
    for (const TfViolation* x = errors; x; x = x->next)
        pins += std::to_string(x->pinId1) + ";";
    EXPECT_EQ(holes, c.left) << c.name;
    EXPECT_EQ(pins, c.left) << c.name;
    // A null answer is turned into 0, which cannot be mistaken for a record because the ids start
    // at 1.
    EXPECT_EQ(nextPlate ? nextPlate->id : 0, c.nextId) << c.name;
    EXPECT_EQ(nextDef ? nextDef->id : 0, c.nextId) << c.name;
    EXPECT_EQ(nextHole ? nextHole->plateId : 0, c.nextId) << c.name;
    EXPECT_EQ(nextGrid ? nextGrid->id : 0, c.nextId) << c.name;
    EXPECT_EQ(nextError ? nextError->pinId1 : 0, c.nextId) << c.name;
    // The removed record went with its list; the strays of no list, never removed, go here.
    Tf_PlateListClear(&plates);
    Tf_PinDefListClear(&defs);
    Tf_PinHoleListClear(&pin);
    EXPECT_EQ(pin.holes, nullptr);
    Tf_GridsClear(&grids);
    Tf_ErrorsClear(&errors);
    Tf_PlateFree(strayPlate);
    Tf_PinDefFree(strayDef);
    // Clearing holes works through a pin, so the stray one gets a temporary owner to be released
    // by.
    TfPin holder{};
    Tf_PinHoleAppend(&holder, strayHole);
    Tf_PinHoleListClear(&holder);
    Tf_GridFree(strayGrid);
    // The stray's own pointer serves as the head of a list with one record.
    Tf_ErrorsClear(&strayError);
}

INSTANTIATE_TEST_SUITE_P(Cases, TfListRemove, testing::ValuesIn(kRemoveCases),
                         [](const testing::TestParamInfo<RemoveCase>& info) {
                             // Googletest allows no spaces in a parameterised test's name, so just
                             // letters and digits are kept: "a middle one" becomes "amiddleone".
                             // The rows must stay distinct after this.
                             std::string n;
                             for (const char* s = info.param.name; *s; ++s)
                                 if (std::isalnum(static_cast<unsigned char>(*s)))
                                     n += *s;
                             return n;
                         });

TEST(TfLists, SomeDefinitionAcceptsTheObjectCode)
{
    // The tool definition accepts no object code and stands first, so an accepted code proves that
    // the search goes on to the through definition, which takes codes 1 and 3.
    TfPinDef* defs = nullptr;
    Tf_PinDefAppend(&defs, def(1, kTfDefTool, 1));
    Tf_PinDefAppend(&defs, def(2, kTfDefThru, 1));
    struct Row {
        int32_t code;
        int accepted;
    };
    for (const Row& r : {Row{1, 1}, Row{2, 0}, Row{3, 1}, Row{4, 0}, Row{5, 0}, Row{0, 0}})
        EXPECT_EQ(Tf_PinDefAnyAccepts(defs, r.code), r.accepted) << "object code " << r.code;
    // The list has two records, so this expression is null.
    EXPECT_EQ(Tf_PinDefAnyAccepts(defs->next->next, 1), 0) << "an empty list";
    EXPECT_EQ(Tf_PinDefListNotEmpty(defs), 1);
    EXPECT_EQ(Tf_PinDefListNotEmpty(nullptr), 0);
    Tf_PinDefListClear(&defs);
}

class TfCounts : public DesignTest {
protected:
    // Puts the new pin in front, so adding 1 and then 2 gives the order 2, 1.
    TfPin* pinIn(TfPin** list, int32_t id)
    {
        TfPin* p = Tf_PinNew();
        p->id = id;
        p->next = *list;
        *list = p;
        return p;
    }
    DesignData* d() { return Dsn_Of(w_); }
};

TEST_F(TfCounts, TheListThatHoldsAPinNamesItsFixture)
{
    // Both pointers are kept because the test later sets the design's own to null and must restore
    // them.
    TestFixture* top = d()->topFixture;
    TestFixture* bottom = d()->bottomFixture;
    // Id 1 is used in four lists on purpose: the answers below differ, so a pin must be found by
    // its address and not by its id.
    TfPin* topProbe = pinIn(&top->probes, 1);
    TfPin* bottomProbe = pinIn(&bottom->probes, 1);
    TfPin* bottomSecond = pinIn(&bottom->probes, 2); // not the head: the whole list is searched
    TfPin* topTool = pinIn(&top->toolPins, 1);
    TfPin* bottomTool = pinIn(&bottom->toolPins, 1);
    pinIn(&bottom->toolPins, 2);
    TfPin loose{};
    loose.fixture = top; // what a pin says of itself does not count: the lists do
    EXPECT_EQ(Tf_FixtureOfPin(w_, topProbe), top);
    EXPECT_EQ(Tf_FixtureOfPin(w_, bottomProbe), bottom);
    // The second probe went in front, so its next is bottomProbe, reached here through the link.
    EXPECT_EQ(Tf_FixtureOfPin(w_, bottomSecond->next), bottom);
    EXPECT_EQ(Tf_FixtureOfPin(w_, topTool), nullptr) << "a stiffener is in no probe list";
    EXPECT_EQ(Tf_FixtureOfPin(w_, &loose), nullptr);
    EXPECT_EQ(Tf_FixtureOfPin(w_, nullptr), nullptr);
    EXPECT_EQ(Tf_FixtureOfPin(nullptr, topProbe), nullptr);
    EXPECT_EQ(Tf_FixtureOfStiffener(w_, topTool), top);
    EXPECT_EQ(Tf_FixtureOfStiffener(w_, bottomTool), bottom);
    EXPECT_EQ(Tf_FixtureOfStiffener(w_, topProbe), nullptr);
    EXPECT_EQ(Tf_FixtureOfStiffener(w_, &loose), nullptr);
    // One probe on top and two at the bottom; the three stiffeners stay out.
    EXPECT_EQ(Tf_CountProbes(w_), 3) << "stiffeners are not counted";
    EXPECT_EQ(Tf_CountProbes(nullptr), 0);
    // A design without one fixture counts the other's probes alone.
    d()->bottomFixture = nullptr;
    EXPECT_EQ(Tf_CountProbes(w_), 1) << "without a bottom fixture";
    d()->bottomFixture = bottom;
    d()->topFixture = nullptr;
    EXPECT_EQ(Tf_CountProbes(w_), 2) << "without a top fixture";
    EXPECT_EQ(Tf_FixtureOfPin(w_, bottomProbe), bottom);
    d()->bottomFixture = nullptr;
    EXPECT_EQ(Tf_CountProbes(w_), 0) << "without fixtures";
    // The saved pointers go back, so the design again holds both fixtures with the pins added to
    // them.
    d()->topFixture = top;
    d()->bottomFixture = bottom;
}

// The fixture design has one test point on GND and one on SIG.
TEST_F(TfCounts, CountersGoOverEveryNet)
{
    TestPoint* gnd = Tp_First(f_.gnd->testPoints);
    TestPoint* sig = Tp_First(f_.sig->testPoints);
    // The table below writes through both pointers, so the test must stop here if either is null.
    ASSERT_NE(gnd, nullptr);
    ASSERT_NE(sig, nullptr);
    EXPECT_EQ(Tf_CountTestPoints(w_), 2);
    // A second point on GND is what lets the table tell counting nets from counting points.
    TestPoint* second = Tp_Add(w_, f_.gnd->testPoints, 7000, -10000);
    EXPECT_EQ(Tf_CountTestPoints(w_), 3);
    struct Row {
        const char* what;
        int32_t gnd, second, sig;
        int nets;
    };
    const Row rows[] = {
        {"nothing probed", 0, 0, 0, 0},
        {"one point", 1, 0, 0, 1},
        {"two points of one net count the net once", 1, 2, 0, 1},
        {"a point of each net", 0, 2, 3, 2},
        {"a probe id below 0 is no probe", -1, 0, -4, 0},
    };
    // Each row sets all three probe ids, so none depends on the row before. With 1, 2 and 0 both
    // GND points are probed, yet the answer is 1.
    for (const Row& r : rows) {
        gnd->probeId = r.gnd;
        second->probeId = r.second;
        sig->probeId = r.sig;
        EXPECT_EQ(Tf_CountProbedNets(w_), r.nets) << r.what;
    }
    gnd->probeId = second->probeId = sig->probeId = 0;
    EXPECT_EQ(Tf_CountTestPoints(nullptr), 0);
    EXPECT_EQ(Tf_CountProbedNets(nullptr), 0);
}

} // namespace
