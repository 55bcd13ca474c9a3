// The test fixtures' probe and tool-pin lists: the holes a pin gets in the plates it passes and the
// box they span, and that appending, deleting and a definition change undo and redo.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design_test_fixture.h"
#include "journal_fixture.h"
#include "model/design_data.h"
#include "model/fixture_pin.h"
#include "model/test_point.h"
#include "platform/os/svc_table.h"
#include "support/undo_round_trip.h"

namespace {

// The default thicknesses of a six-plate stack: spacing, board, spacing, guide, spacing, grid.
struct Stack {
    // The plates point at one another inside this array, so a Stack has to stay where it was
    // built: a copy's links would lead into the first one.
    TfPlate plates[6];
    Stack()
    {
        const int32_t type[6] = {kTfPlateSpacing, kTfPlateBoard,   kTfPlateSpacing,
                                 kTfPlateGuide,   kTfPlateSpacing, kTfPlateGrid};
        // Together the stack is 12,852,400 high; a plate begins at the sum of the thicknesses
        // before it.
        const int32_t thick[6] = {2540000, 1587500, 2540000, 1270000, 2540000, 2374900};
        for (int i = 0; i < 6; ++i)
            plates[i] = TfPlate{Box{}, i + 1 < 6 ? &plates[i + 1] : nullptr, i + 1, type[i], thick[i], 0, 0};
    }
};

// Writes the holes in list order, so a wrong order fails the comparison too. A hole in plate 2
// reads 2@1000,-2000d254000; with its centre and then its diameter.
std::string holesOf(const TfPin* pin)
{
    std::string out;
    for (const TfPinHole* h = pin->holes; h; h = h->next)
        out += std::to_string(h->plateId) + "@" + std::to_string(h->x) + "," + std::to_string(h->y) + "d" +
               std::to_string(h->diameter) + ";";
    return out;
}

std::string boxOf(const TfPin* pin)
{
    const Box& b = pin->rect;
    return std::to_string(b.xmin) + "," + std::to_string(b.ymax) + "," + std::to_string(b.xmax) + "," +
           std::to_string(b.ymin);
}

// A definition of that id and shaft without circles, its other fields zero.
TfPinDef pinDefOf(int32_t id, int32_t shaftDia, TfPinDef* next = nullptr)
{
    TfPinDef d{};
    d.id = id;
    d.shaftDia = shaftDia;
    d.next = next;
    return d;
}

// The first plate is the one at the tip. The links of `plates` are null in the table, because they
// can be set only in the vector the test really uses.
struct HoleCase {
    const char* name;
    int32_t tipX, tipY, headX, headY;
    int32_t pinDefId;
    bool sixPlates;              // the default six-plate stack, else `plates`
    std::vector<TfPlate> plates; // linked in order by the test
    const char* holes;
    const char* box;
};

const TfPinDef kShaft = pinDefOf(7, 254000);

// Truncation, traced: the stack is 3 high and the head is off by 10, 7, so at height 1 the axis is
// at 3.33, 2.33, cut to 3, 2. The first hole's centre 1.5, 1 becomes 1, 1 and the shaft is widened
// by 3.6, cut to 3, giving 254003. The second hole, from 3, 2 to 10, 7, gets 6, 4 and 254008. The
// box is the outermost reach of the holes: 6 plus the radius 127004 gives the right edge, 127010.
const HoleCase kHoleCases[] = {
    {"an upright probe gets a hole at its tip in each plate but the spacing ones", 1000, -2000, 1000, -2000, 7, true,
     {}, "2@1000,-2000d254000;4@1000,-2000d254000;6@1000,-2000d254000;",
     "-126000,125000,128000,-129000"},
    // The axis crosses the plate's faces at 254,000 and 412,750 from the tip: the hole is centred at
    // their midpoint and widened by their distance.
    {"a tilted probe's hole lies between the axis's crossings", 0, 0, 1000000, 0, 7, false,
     {{Box{}, nullptr, 1, kTfPlateSpacing, 2540000, 0, 0},
      {Box{}, nullptr, 2, kTfPlateBoard, 1587500, 0, 0},
      {Box{}, nullptr, 3, kTfPlateGrid, 5872500, 0, 0}},
     "2@333375,0d412750;3@706375,0d841250;", "127000,420625,1127000,-420625"},
    {"a probe tilted in y alone", 0, 0, 0, 4000, 7, false,
     {{Box{}, nullptr, 1, kTfPlateBoard, 1000, 0, 0}, {Box{}, nullptr, 2, kTfPlateSpacing, 3000, 0, 0}},
     "1@0,500d255000;", "-127500,128000,127500,-127000"},
    {"the crossings are truncated to whole units", 0, 0, 10, 7, 7, false,
     {{Box{}, nullptr, 1, kTfPlateBoard, 1, 0, 0}, {Box{}, nullptr, 2, kTfPlateGuide, 2, 0, 0}},
     "1@1,1d254003;2@6,4d254008;", "-127000,127008,127010,-127000"},
    {"a pin without its definition gets no holes", 0, 0, 0, 0, 8, false,
     {{Box{}, nullptr, 1, kTfPlateBoard, 1000, 0, 0}}, "", "0,0,0,0"},
    {"a stack of no height gives no holes", 0, 0, 50, 0, 7, false, {{Box{}, nullptr, 1, kTfPlateBoard, 0, 0, 0}}, "",
     "0,0,0,0"},
    {"no plates, no holes", 0, 0, 50, 0, 7, false, {}, "", "0,0,0,0"},
};

class FixturePinHoles : public testing::TestWithParam<HoleCase> {};

TEST_P(FixturePinHoles, HolesAndBox)
{
    // The base class is plain gtest and prepares nothing, so memory is set up here before a pin is
    // made.
    Mem_Init();
    const HoleCase& c = GetParam();
    Stack stack;
    // A copy, since the case is const and each link must point into the vector in use.
    std::vector<TfPlate> plates = c.plates;
    for (size_t i = 0; i + 1 < plates.size(); ++i)
        plates[i].next = &plates[i + 1];
    const TfPlate* first = c.sixPlates ? stack.plates : plates.empty() ? nullptr : plates.data();
    TfPin* pin = Tf_PinNew();
    *pin = TfPin{c.tipX, c.tipY, c.headX, c.headY, Box{1, 1, 1, 1}, nullptr, nullptr, nullptr, 1, 1, c.pinDefId, nullptr, {}, 0};
    Tf_PinBuildHoles(&kShaft, first, pin);
    // Fitted after the holes are built, because the box is taken from them. It starts as 1, 1, 1,
    // 1, so the cases expecting zeros show that a pin without holes has its box cleared.
    Tf_PinFitBox(pin);
    EXPECT_EQ(holesOf(pin), c.holes);
    EXPECT_EQ(boxOf(pin), c.box);
    // Building again replaces the holes.
    Tf_PinBuildHoles(&kShaft, first, pin);
    EXPECT_EQ(holesOf(pin), c.holes);
    Tf_PinFree(pin);
}

INSTANTIATE_TEST_SUITE_P(Cases, FixturePinHoles, testing::ValuesIn(kHoleCases),
                         [](const testing::TestParamInfo<HoleCase>& info) {
                             // gtest allows only letters, digits and underscores in a test's name,
                             // so "no plates, no holes" becomes no_plates__no_holes.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

class FixturePinUndo : public JournalTest {
protected:
    // The definition id starts equal to the pin id, so a changed definition stands out in pins().
    TfPin* pin(int32_t id)
    {
        TfPin* p = Tf_PinNew();
        p->id = id;
        p->pinDefId = id;
        p->fixture = &fixture_;
        return p;
    }
    std::string pins() const
    {
        std::string out;
        for (const TfPin* p = fixture_.probes; p; p = p->next)
            out += std::to_string(p->id) + ":" + std::to_string(p->pinDefId) + ";";
        return out;
    }
    void TearDown() override
    {
        // The journals go first, so no earlier entry still refers to a pin that is about to be
        // deleted.
        Undo_ResetJournals(&ws_);
        while (fixture_.probes)
            Tf_PinDelete(&ws_, &fixture_.probes, fixture_.probes);
        JournalTest::TearDown();
    }
    TestFixture fixture_ = {};
};

TEST_F(FixturePinUndo, TheKindsAreBuiltAndRecord)
{
    Svc_ForgetReports();
    for (int kind : {kUndoKindFixturePin, kUndoKindToolPin})
        EXPECT_EQ(Undo_KindOps(kind)->standIn, nullptr) << kind;
    TfPin* a = Tf_PinAppend(&ws_, &fixture_.probes, pin(1));
    EXPECT_EQ(Undo_JournalInfo(&ws_, kEditorCam).undoEntries, 1);
    // The list is not the tool pin list of a design's fixture, so it counts as a list of probes.
    EXPECT_EQ(Tf_PinUndoKind(&ws_, &fixture_.probes), kUndoKindFixturePin);
    EXPECT_EQ(a->next, nullptr);
}

TEST_F(FixturePinUndo, AppendDeleteAndDefinitionChangeRoundTrip)
{
    recordingOff();
    Tf_PinAppend(&ws_, &fixture_.probes, pin(1));
    TfPin* middle = Tf_PinAppend(&ws_, &fixture_.probes, pin(2));
    Tf_PinAppend(&ws_, &fixture_.probes, pin(3));
    // Set after the three pins are in place, so the round trips begin from a full list.
    Undo_SetTag(&ws_, 1);
    ASSERT_EQ(pins(), "1:1;2:2;3:3;");
    // Deleting returns the pin that followed, here number 3. Each round trip ends with the change
    // undone, so the next one finds 1, 2, 3 again. The later use of middle relies on undo putting
    // back the same pin and not a copy.
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] { EXPECT_EQ(Tf_PinDelete(&ws_, &fixture_.probes, middle)->id, 3); });
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] { Tf_PinDelete(&ws_, &fixture_.probes, fixture_.probes); });
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] { Tf_PinAppend(&ws_, &fixture_.probes, pin(4)); });
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] {
        // The old definition has to be recorded before the id is overwritten, or undo would have
        // nothing but 9 to restore.
        Tf_RecordPinDef(&ws_, &fixture_.probes, middle);
        middle->pinDefId = 9;
    });
    TfPin stranger = {};
    EXPECT_EQ(Tf_PinDelete(&ws_, &fixture_.probes, &stranger), nullptr) << "a pin of no list is left alone";
    EXPECT_EQ(pins(), "1:1;2:2;3:3;");
}

TEST(FixturePinRecords, RedrillMarkAndDefinitionLookUp)
{
    TestFixture never = {}, drilled = {}, changed = {};
    drilled.drilled = 2;
    changed.drilled = 1;
    for (TestFixture* f : {&never, &drilled, &changed})
        Tf_MarkForRedrill(f);
    EXPECT_EQ(never.drilled, 0) << "a fixture never drilled stays so";
    EXPECT_EQ(drilled.drilled, 1);
    EXPECT_EQ(changed.drilled, 1);
    Tf_MarkForRedrill(nullptr);
    // Makes the list 3, 4, 4. The two definitions with id 4 differ in their shaft, and the search
    // has to stop at the nearer one.
    TfPinDef second = pinDefOf(4, 1), first = pinDefOf(3, 2, &second), again = pinDefOf(4, 3);
    second.next = &again;
    EXPECT_EQ(Tf_FindById(&first, 4), &second) << "the first of that id";
    EXPECT_EQ(Tf_FindById(&first, 5), nullptr);
    EXPECT_EQ(Tf_FindById(nullptr, 4), nullptr);
}

// Both fixtures of the fixture design: which list a pin is in decides its journal kind, its
// definitions and whether it is a stiffener; a probe names its test point by net name and id.
class FixturePinDesign : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        DesignData* d = Dsn_Of(w_);
        saved_[0] = d->topFixture;
        saved_[1] = d->bottomFixture;
        savedConfig_ = d->fixtureConfig;
        d->topFixture = &top_;
        d->bottomFixture = &bottom_;
        d->fixtureConfig = &config_;
        // Both definitions have id 1 but shafts of 200 and 600, so a hole's diameter tells which
        // list was searched.
        config_.probeDefs = &probeDef_;
        config_.toolDefs = &toolDef_;
        top_.plates = &plate_;
        bottom_.plates = &plate_;
        point_ = Tp_First(f_.gnd->testPoints);
        ASSERT_NE(point_, nullptr);
    }
    void TearDown() override
    {
        // The order matters. The journals are emptied, then the pins are deleted while the design
        // still points at these fixtures, since a pin's list is recognised through the design.
        // Only then do the old pointers return, before the base class takes the design down.
        Undo_ResetJournals(w_);
        Undo_SetTag(w_, 0);
        for (TestFixture* fx : {&top_, &bottom_})
            for (TfPin** list : {&fx->probes, &fx->toolPins})
                while (*list)
                    Tf_PinDelete(w_, list, *list);
        DesignData* d = Dsn_Of(w_);
        d->topFixture = saved_[0];
        d->bottomFixture = saved_[1];
        d->fixtureConfig = savedConfig_;
        DesignTest::TearDown();
    }
    // Tip and head are both at 0, 0, so the pin stands upright and its hole is exactly as wide as
    // the shaft.
    TfPin* add(TestFixture* fx, TfPin** list, int32_t id, int32_t side, int32_t def)
    {
        TfPin* p = Tf_PinNew();
        *p = TfPin{0, 0, 0, 0, Box{}, nullptr, fx, nullptr, id, side, def, nullptr, {}, 0};
        return Tf_PinAppend(w_, list, p);
    }
    // Probe id and probed side, such as 4/1; a point without a probe reads 0/3.
    std::string probed() const { return std::to_string(point_->probeId) + "/" + std::to_string(point_->probedSide); }

    TestFixture top_ = {}, bottom_ = {};
    TfPlate plate_{Box{}, nullptr, 1, kTfPlateBoard, 1000, 0, 0};
    TfPinDef toolDef_ = pinDefOf(1, 600);
    TfPinDef probeDef_ = pinDefOf(1, 200);
    FixtureConfig config_ = {};
    TestFixture* saved_[2] = {};
    FixtureConfig* savedConfig_ = nullptr;
    TestPoint* point_ = nullptr;
};

TEST_F(FixturePinDesign, TheListDecidesKindDefinitionsAndStiffener)
{
    EXPECT_EQ(Tf_PinUndoKind(w_, &top_.toolPins), kUndoKindToolPin);
    EXPECT_EQ(Tf_PinUndoKind(w_, &bottom_.toolPins), kUndoKindToolPin);
    EXPECT_EQ(Tf_PinUndoKind(w_, &top_.probes), kUndoKindFixturePin);
    EXPECT_EQ(Tf_PinUndoKind(w_, &bottom_.probes), kUndoKindFixturePin);
    // A list found in neither fixture counts as probes.
    TfPin* elsewhere = nullptr;
    EXPECT_EQ(Tf_PinUndoKind(w_, &elsewhere), kUndoKindFixturePin);
    // Each fixture is taken away in turn: the lookup has to pass over a missing one and still
    // recognise the other's lists.
    Dsn_Of(w_)->topFixture = nullptr;
    EXPECT_EQ(Tf_PinUndoKind(w_, &bottom_.probes), kUndoKindFixturePin) << "without a top fixture";
    EXPECT_EQ(Tf_PinUndoKind(w_, &bottom_.toolPins), kUndoKindToolPin);
    Dsn_Of(w_)->topFixture = &top_;
    Dsn_Of(w_)->bottomFixture = nullptr;
    EXPECT_EQ(Tf_PinUndoKind(w_, &top_.probes), kUndoKindFixturePin) << "without a bottom fixture";
    EXPECT_EQ(Tf_PinUndoKind(w_, &top_.toolPins), kUndoKindToolPin);
    Dsn_Of(w_)->bottomFixture = &bottom_;

    TfPin* probe = add(&bottom_, &bottom_.probes, 1, 2, 1);
    TfPin* tool = add(&bottom_, &bottom_.toolPins, 1, 0, 1);
    EXPECT_EQ(Tf_PinIsStiffener(tool), 1);
    EXPECT_EQ(Tf_PinIsStiffener(probe), 0);
    TfPin loose = {};
    EXPECT_EQ(Tf_PinIsStiffener(&loose), 0) << "a pin of no fixture";
    EXPECT_EQ(Tf_PinIsStiffener(nullptr), 0);
    // Each takes its own kind's definition of the same id.
    Tf_PinRebuild(w_, probe);
    Tf_PinRebuild(w_, tool);
    ASSERT_NE(probe->holes, nullptr);
    ASSERT_NE(tool->holes, nullptr);
    EXPECT_EQ(probe->holes->diameter, 200);
    EXPECT_EQ(tool->holes->diameter, 600);
    // The 600 wide hole is centred at 0, which puts the right edge at 300.
    EXPECT_EQ(tool->rect.xmax, 300) << "the box follows the holes";
    Tf_PinRebuild(w_, nullptr);
    // Without a configuration the rebuild still drops the old holes and clears the box, so the pin
    // does not keep outdated ones.
    Dsn_Of(w_)->fixtureConfig = nullptr;
    Tf_PinRebuild(w_, probe);
    EXPECT_EQ(probe->holes, nullptr) << "no definitions without a configuration";
    EXPECT_EQ(probe->rect.xmax, 0);
}

TEST_F(FixturePinDesign, AProbeMarksItsTestPointWhileItIsInItsList)
{
    ASSERT_EQ(probed(), "0/3");
    Undo_SetTag(w_, 0);
    TfPin* probe = Tf_PinNew();
    *probe = TfPin{0, 0, 0, 0, Box{}, nullptr, &top_, nullptr, 4, 1, 1, nullptr, {}, 0};
    // The net's name in another case, as a fixture file may give it.
    std::string name = f_.gnd->name;
    for (char& ch : name)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::snprintf(probe->netName, sizeof probe->netName, "%s", name.c_str());
    probe->testPointId = point_->id;
    // Found by net name regardless of case, then by id among that net's points; the pin need not
    // be in a list yet.
    EXPECT_EQ(Tf_PinTestPoint(w_, probe), point_);
    Tf_PinAppend(w_, &top_.probes, probe);
    EXPECT_EQ(probed(), "4/1");
    Undo_SetTag(w_, 1);
    // The mark has to follow the pin: deleting clears it and undo sets it again. The check inside
    // runs right after the delete, before anything is undone.
    Undo_ExpectRoundTrip(w_, [&] { return probed(); }, [&] {
        Tf_PinDelete(w_, &top_.probes, probe);
        EXPECT_EQ(probed(), "0/3") << "no probe, probed from no side";
    });
    EXPECT_EQ(probed(), "4/1");

    // A copy for the lookups alone. It never enters a list, so the test point keeps its mark.
    TfPin other = *probe;
    other.testPointId = point_->id + 100;
    EXPECT_EQ(Tf_PinTestPoint(w_, &other), nullptr) << "no test point of that id";
    std::snprintf(other.netName, sizeof other.netName, "%s", "NO_SUCH_NET");
    other.testPointId = point_->id;
    EXPECT_EQ(Tf_PinTestPoint(w_, &other), nullptr) << "no net of that name";
    other.netName[0] = '\0';
    EXPECT_EQ(Tf_PinTestPoint(w_, &other), nullptr) << "a stiffener probes nothing";
    EXPECT_EQ(Tf_PinTestPoint(w_, nullptr), nullptr);
    // A name filling the whole field is read without its terminator.
    std::memset(other.netName, 'A', sizeof other.netName);
    EXPECT_EQ(Tf_PinTestPoint(w_, &other), nullptr);
}

} // namespace
