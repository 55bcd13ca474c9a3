// The machine format statements: a macro chooses the format a later import reads with.
#include <string>
#include <vector>

#include "core/ws_settings.h"
#include "dispatch/cmd_registry.h"
#include "gbr_test_env.h"
#include "gerber/gbr_import.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/machine_format.h"
#include "ncdata/nc_data.h"
#include "ncdata/nc_services.h"

namespace {

class GbrFormatOps : public GbrDesignTest {
protected:
    void SetUp() override
    {
        GbrDesignTest::SetUp();
        Gbr_RegisterFormatOps();
    }
    void TearDown() override
    {
        Cmd_ResetHandlers();
        GbrDesignTest::TearDown();
    }
    int run(int32_t op, int32_t a1, int32_t a2, int32_t a3 = 0)
    {
        return Cmd_DispatchOp(w, op, a1, a2, a3, 0, 0, nullptr);
    }
};

TEST_F(GbrFormatOps, StatementsSetTheSlotAndRefuseValuesOutOfRange)
{
    WsSettings* s = w->settings;
    EXPECT_EQ(run(10187, kMachinePhotoplotter, kPlotRs274D), 1);
    EXPECT_EQ(s->machineType[kMachinePhotoplotter], kPlotRs274D);
    EXPECT_EQ(run(10184, kMachinePhotoplotter, 1), 1);
    EXPECT_EQ(s->machineUnit[kMachinePhotoplotter], 1);
    EXPECT_EQ(run(10188, kMachinePhotoplotter, 3, 5), 1);
    EXPECT_EQ(s->machineIntDigits[kMachinePhotoplotter], 3);
    EXPECT_EQ(s->machineDecDigits[kMachinePhotoplotter], 5);
    EXPECT_EQ(run(10185, kMachinePhotoplotter, 2), 1);
    EXPECT_EQ(s->machineZeros[kMachinePhotoplotter], 2);
    EXPECT_EQ(run(10186, kMachinePhotoplotter, 1), 1);
    EXPECT_EQ(s->machineMode[kMachinePhotoplotter], 1);
    // Refused: a slot beyond the three, units 2, digits 10; nothing changes.
    EXPECT_EQ(run(10184, 3, 0), 0);
    EXPECT_EQ(run(10184, kMachinePhotoplotter, 2), 0);
    EXPECT_EQ(s->machineUnit[kMachinePhotoplotter], 1);
    EXPECT_EQ(run(10188, kMachinePhotoplotter, 10, 2), 0);
    EXPECT_EQ(s->machineIntDigits[kMachinePhotoplotter], 3);
}

// Operation 10187 also marks the design modified when the type changes (not when it stays), and
// the photoplot step-and-repeat flag in effect follows the type given, whatever the machine.
// Operation 10014 stores the net-extraction word.
struct TypeCase {
    int machine;
    int32_t before;  // the machine's type before
    int32_t type;    // the type given
    int32_t option;  // the step-and-repeat option
    int32_t inEffectBefore;
    int modified;    // the current editor marked modified afterwards
    int32_t inEffect; // the flag in effect afterwards
};

class GbrMachineType : public GbrFormatOps, public testing::WithParamInterface<TypeCase> {};

TEST_P(GbrMachineType, SetsTypeModifiedAndStepRepeatFlag)
{
    const TypeCase& c = GetParam();
    WsSettings* s = w->settings;
    s->machineType[c.machine] = c.before;
    s->plotStepRepeat = c.option;
    s->plotStepRepeatInEffect = c.inEffectBefore;
    App_ClearModified(w, w->editorMode);
    EXPECT_EQ(run(10187, c.machine, c.type), 1);
    EXPECT_EQ(s->machineType[c.machine], c.type);
    EXPECT_EQ(App_IsModified(w, w->editorMode), c.modified);
    EXPECT_EQ(s->plotStepRepeatInEffect, c.inEffect);
}

INSTANTIATE_TEST_SUITE_P(Cases, GbrMachineType, testing::Values(
    //       machine before type option flag  modified flag after
    TypeCase{1,      5,     5,   1,     1,    0,       1}, // the type it has: nothing marked; 5 leaves the flag
    TypeCase{0,      0,     0,   1,     1,    0,       0}, // type 0 clears the flag all the same
    TypeCase{0,      0,     2,   1,     0,    1,       1}, // types 1 and 2 copy the option
    TypeCase{2,      5,     1,   0,     1,    1,       0}, // whatever the machine
    TypeCase{1,      5,     6,   1,     0,    1,       0}));

// The machine type has three values only: a machine number beyond them would write past them.
TEST_F(GbrFormatOps, MachinesOutsideTheThreeAreRefused)
{
    WsSettings* s = w->settings;
    App_ClearModified(w, w->editorMode);
    s->plotStepRepeat = 1;
    s->plotStepRepeatInEffect = 0;
    for (int machine : {-1, 3})
        EXPECT_EQ(run(10187, machine, 2), 0) << machine;
    EXPECT_EQ(run(10187, 0, -1), 0);
    EXPECT_EQ(App_IsModified(w, w->editorMode), 0);
    EXPECT_EQ(s->plotStepRepeatInEffect, 0);
}

TEST_F(GbrFormatOps, NetExtractionWordIsStoredOnly)
{
    App_ClearModified(w, w->editorMode);
    EXPECT_EQ(run(10014, 7, 0), 1);
    EXPECT_EQ(w->settings->netExtract, 7);
    EXPECT_EQ(App_IsModified(w, w->editorMode), 0);
}

// The polygon D-code texts of the Fire 9XXX import: a macro sets them as the dialog does; a text
// longer than the field is refused and the old one stays.
TEST_F(GbrFormatOps, PolygonDcodeTextsAreSetByTheirStatements)
{
    EXPECT_EQ(Cmd_DispatchOp(w, 10328, 0, 0, 0, 0, 0, "=50,51/2,52"), 1);
    EXPECT_STREQ(w->settings->excellonPointEx, "=50,51/2,52");
    EXPECT_EQ(Cmd_DispatchOp(w, 10329, 0, 0, 0, 0, 0, "=60"), 1);
    EXPECT_STREQ(w->settings->excellonPointIn, "=60");
    const std::string tooLong(sizeof w->settings->excellonPointIn, '7');
    EXPECT_EQ(Cmd_DispatchOp(w, 10329, 0, 0, 0, 0, 0, tooLong.c_str()), 0);
    EXPECT_STREQ(w->settings->excellonPointIn, "=60");
}

// The mill's NC geometry is made in its units and decimals: statements that change them for slot 2
// regenerate every NC layer; the same values again, or another slot, regenerate nothing. Every
// element is marked stale first: a regenerated list is one whose elements are all fresh again.

struct RegenCase {
    int32_t op;
    int32_t slot;
    int32_t a2;
    int32_t a3;
    bool regenerates;
};

class GbrMillRegeneration : public GbrFormatOps, public testing::WithParamInterface<RegenCase> {
protected:
    void SetUp() override
    {
        GbrFormatOps::SetUp();
        for (Layer* l = w->layers->head; l; l = l->next) {
            if (!l->ncElements)
                continue;
            NcElement* path = Nc_AppendToList(l->ncElements, Nc_NewElement(kNcMillPath, 1, 0));
            Nc_AddPoint(path, kNcPoint, 0, 0);
            Nc_AddPoint(path, kNcPoint, 1000000, 0);
            for (NcElement* e = Nc_FirstElement(l->ncElements); e; e = e->next)
                e->regenerate = 1;
        }
        WsSettings* s = w->settings;
        s->machineUnit[kMachineMill] = 0;
        s->machineIntDigits[kMachineMill] = 2;
        s->machineDecDigits[kMachineMill] = 4;
    }
    void TearDown() override
    {
        // The paths this fixture added (and what their regeneration made) go with it.
        for (Layer* l = w->layers->head; l; l = l->next) {
            if (!l->ncElements)
                continue;
            for (NcElement* e = Nc_FirstElement(l->ncElements); e;) {
                NcElement* next = e->next;
                Nc_FreeElement(e);
                e = next;
            }
            *l->ncElements = SList{nullptr, nullptr, 0};
        }
        Nc_Services().resetAll();
        GbrFormatOps::TearDown();
    }
    // Every layer's NC element list (each holds a mill path), in layer order.
    std::vector<const SList*> ncLists() const
    {
        std::vector<const SList*> lists;
        for (Layer* l = w->layers->head; l; l = l->next)
            if (Nc_FirstElement(l->ncElements))
                lists.push_back(l->ncElements);
        return lists;
    }
    std::vector<const SList*> regenerated() const
    {
        std::vector<const SList*> lists;
        for (const SList* list : ncLists()) {
            bool fresh = true;
            for (const NcElement* e = Nc_FirstElement(list); e; e = e->next)
                fresh = fresh && e->regenerate == 0;
            if (fresh)
                lists.push_back(list);
        }
        return lists;
    }
};

TEST_P(GbrMillRegeneration, RegeneratesOnlyWhenTheMillFormatChanges)
{
    const RegenCase& c = GetParam();
    ASSERT_FALSE(ncLists().empty());
    EXPECT_EQ(run(c.op, c.slot, c.a2, c.a3), 1);
    EXPECT_EQ(regenerated(), c.regenerates ? ncLists() : std::vector<const SList*>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, GbrMillRegeneration, testing::Values(
    //        op     slot                 a2 a3 regenerates
    RegenCase{10184, kMachineMill,         1, 0, true},  // English to metric
    RegenCase{10184, kMachineMill,         0, 0, false}, // English again
    RegenCase{10184, kMachineDrill,        1, 0, false}, // the drill's units
    RegenCase{10188, kMachineMill,         2, 3, true},  // four decimals to three
    RegenCase{10188, kMachineMill,         3, 4, false}, // integer digits only
    RegenCase{10188, kMachinePhotoplotter, 2, 3, false}));

} // namespace
