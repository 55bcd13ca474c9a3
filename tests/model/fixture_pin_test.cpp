// The test fixtures' probe and tool-pin lists: the holes a pin gets in the plates it passes and the
// box they span, and that appending, deleting and a definition change undo and redo.
#include <string>
#include <vector>

#include "journal_fixture.h"
#include "model/fixture_pin.h"
#include "platform/os/svc_table.h"
#include "support/undo_round_trip.h"

namespace {

// The default thicknesses of a six-plate stack: spacing, board, spacing, guide, spacing, grid.
struct Stack {
    TfPlate plates[6];
    Stack()
    {
        const int32_t type[6] = {kTfPlateSpacing, kTfPlateBoard,   kTfPlateSpacing,
                                 kTfPlateGuide,   kTfPlateSpacing, kTfPlateGrid};
        const int32_t thick[6] = {2540000, 1587500, 2540000, 1270000, 2540000, 2374900};
        for (int i = 0; i < 6; ++i)
            plates[i] = TfPlate{Box{}, i + 1 < 6 ? &plates[i + 1] : nullptr, i + 1, type[i], thick[i]};
    }
};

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

struct HoleCase {
    const char* name;
    int32_t tipX, tipY, headX, headY;
    int32_t pinDefId;
    bool sixPlates;              // the default six-plate stack, else `plates`
    std::vector<TfPlate> plates; // linked in order by the test
    const char* holes;
    const char* box;
};

const TfPinDef kShaft{nullptr, 0, 7, 254000, nullptr};

const HoleCase kHoleCases[] = {
    {"an upright probe gets a hole at its tip in each plate but the spacing ones", 1000, -2000, 1000, -2000, 7, true,
     {}, "2@1000,-2000d254000;4@1000,-2000d254000;6@1000,-2000d254000;",
     "-126000,125000,128000,-129000"},
    // The axis crosses the plate's faces at 254,000 and 412,750 from the tip: the hole is centred at
    // their midpoint and widened by their distance.
    {"a tilted probe's hole lies between the axis's crossings", 0, 0, 1000000, 0, 7, false,
     {{Box{}, nullptr, 1, kTfPlateSpacing, 2540000},
      {Box{}, nullptr, 2, kTfPlateBoard, 1587500},
      {Box{}, nullptr, 3, kTfPlateGrid, 5872500}},
     "2@333375,0d412750;3@706375,0d841250;", "127000,420625,1127000,-420625"},
    {"the crossings are truncated to whole units", 0, 0, 10, 7, 7, false,
     {{Box{}, nullptr, 1, kTfPlateBoard, 1}, {Box{}, nullptr, 2, kTfPlateGuide, 2}},
     "1@1,1d254003;2@6,4d254008;", "-127000,127008,127010,-127000"},
    {"a pin without its definition gets no holes", 0, 0, 0, 0, 8, false, {{Box{}, nullptr, 1, kTfPlateBoard, 1000}},
     "", "0,0,0,0"},
    {"a stack of no height gives no holes", 0, 0, 50, 0, 7, false, {{Box{}, nullptr, 1, kTfPlateBoard, 0}}, "",
     "0,0,0,0"},
    {"no plates, no holes", 0, 0, 50, 0, 7, false, {}, "", "0,0,0,0"},
};

class FixturePinHoles : public testing::TestWithParam<HoleCase> {};

TEST_P(FixturePinHoles, HolesAndBox)
{
    Mem_Init();
    const HoleCase& c = GetParam();
    Stack stack;
    std::vector<TfPlate> plates = c.plates;
    for (size_t i = 0; i + 1 < plates.size(); ++i)
        plates[i].next = &plates[i + 1];
    const TfPlate* first = c.sixPlates ? stack.plates : plates.empty() ? nullptr : plates.data();
    TfPin* pin = Tf_PinNew();
    *pin = TfPin{c.tipX, c.tipY, c.headX, c.headY, Box{1, 1, 1, 1}, nullptr, nullptr, nullptr, 1, 1, c.pinDefId};
    Tf_PinBuildHoles(&kShaft, first, pin);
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
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

class FixturePinUndo : public JournalTest {
protected:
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
    EXPECT_EQ(Tf_PinUndoKind(&ws_, &fixture_.probes), kUndoKindFixturePin);
    EXPECT_EQ(a->next, nullptr);
}

TEST_F(FixturePinUndo, AppendDeleteAndDefinitionChangeRoundTrip)
{
    recordingOff();
    Tf_PinAppend(&ws_, &fixture_.probes, pin(1));
    TfPin* middle = Tf_PinAppend(&ws_, &fixture_.probes, pin(2));
    Tf_PinAppend(&ws_, &fixture_.probes, pin(3));
    Undo_SetTag(&ws_, 1);
    ASSERT_EQ(pins(), "1:1;2:2;3:3;");
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] { EXPECT_EQ(Tf_PinDelete(&ws_, &fixture_.probes, middle)->id, 3); });
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] { Tf_PinDelete(&ws_, &fixture_.probes, fixture_.probes); });
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] { Tf_PinAppend(&ws_, &fixture_.probes, pin(4)); });
    Undo_ExpectRoundTrip(&ws_, [&] { return pins(); }, [&] {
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
    TfPinDef second{nullptr, 0, 4, 1, nullptr}, first{nullptr, 0, 3, 2, &second}, again{nullptr, 0, 4, 3, nullptr};
    second.next = &again;
    EXPECT_EQ(Tf_FindById(&first, 4), &second) << "the first of that id";
    EXPECT_EQ(Tf_FindById(&first, 5), nullptr);
    EXPECT_EQ(Tf_FindById(nullptr, 4), nullptr);
}

} // namespace
