// The device table's numbered operations, and the apply step that turns an edited copy of the
// table into them: every edit is recorded as statements that rebuild the same table when played.
#include <string>
#include <vector>

#include "design_test_fixture.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_journal.h"
#include "model/attr.h"
#include "model/device.h"
#include "model/model_ops.h"
#include "support/design_dump.h"
#include "platform/ui/headless/ui_responder.h"

namespace {

// Plays numbered operations through the command dispatcher and judges them by a text dump of the
// device table. An operation acts on the current device, pin or attribute chosen by an earlier
// one, so the order of statements carries meaning. SetUp registers the operations and installs a
// journal callback that collects what is recorded; the apply test lets Dev_ApplyEdits fill that
// record and then plays it on a freshly seeded table.
struct DevStatement {
    int32_t op;
    std::string text;
};

// Process-wide: the macro journal takes plain function pointers.
std::vector<DevStatement>& recorded()
{
    // The vector outlives each test, so SetUp has to empty it.
    static std::vector<DevStatement> ops;
    return ops;
}

// 10829 to 10838 set the ten text fields in the order of the dump's columns after the name: kValue
// is 10833, four past kPartName, and so fills the fifth. Fields without a constant here appear as
// plain numbers in the apply test.
constexpr int32_t kAdd = 10826, kDelete = 10827, kEdit = 10828, kPartName = 10829, kValue = 10833, kDesc = 10838,
                  kAddPin = 10839, kDeletePin = 10840, kEditPin = 10841, kPinDesc = 10842, kPinFunc = 10843,
                  kAddAttr = 10844, kDeleteAttr = 10845, kEditAttr = 10846, kAttrValue = 10847;

class DeviceOpsTest : public DesignTest {
protected:
    void SetUp() override
    {
        DesignTest::SetUp();
        // Handlers are reset before registering, so a test starts from the model's operations and
        // not from what an earlier test left.
        Cmd_ResetHandlers();
        Model_RegisterOps();
        recorded().clear();
        MacJournal journal{};
        journal.recordOp = [](Workspace*, int32_t op, int32_t, int32_t, int32_t, int32_t, int32_t, const char* text) {
            // A std::string cannot be built from a null pointer, so a missing text is stored as an
            // empty one.
            recorded().push_back({op, text ? text : ""});
        };
        Cmd_MacSetJournal(&journal);
        // The test of over-long texts counts message boxes and needs to start from none.
        UiResponder_Clear();
    }
    void TearDown() override
    {
        // The journal and handlers are detached while the workspace still exists; the base
        // TearDown destroys it last.
        Cmd_MacSetJournal(nullptr);
        Cmd_ResetHandlers();
        UiResponder_Clear();
        DesignTest::TearDown();
    }
    uint8_t run(int32_t op, const char* text) { return Cmd_DispatchOp(w_, op, 0, 0, 0, 0, 0, text); }
    DeviceList* list() { return Dev_DesignList(w_); }
    // The table the apply test starts from: R1 with a part name, a pin and an attribute; C1; Same.
    void seed()
    {
        // Each text goes to what the line before made current: RES to R1, IN to pin 1, Acme to the
        // attribute. Adding C1 ends the work on R1.
        run(kAdd, "R1");
        run(kPartName, "RES");
        run(kAddPin, "1");
        run(kPinFunc, "IN");
        run(kAddAttr, "Supply`Vendor");
        run(kAttrValue, "Acme");
        run(kAdd, "C1");
        run(kAdd, "Same");
    }

    // Hides the design dump of DesignTest; taking a list lets it show a detached copy as well as
    // the design's own table.
    static std::string dump(const DeviceList* l) { return Dump_Devices(l); }
};

struct DevCase {
    const char* name;
    std::vector<DevStatement> statements;
    const char* table; // the dump afterwards
};

class DeviceOpTable : public DeviceOpsTest, public testing::WithParamInterface<DevCase> {};

TEST_P(DeviceOpTable, StatementsBuildTheTable)
{
    // Results are ignored because some rows contain statements that must have no effect; the table
    // decides.
    for (const DevStatement& s : GetParam().statements)
        run(s.op, s.text.c_str());
    EXPECT_EQ(dump(list()), GetParam().table);
}

// Deleting leaves nothing current, even when something else was deleted: in edit_then_delete R1 is
// current, R2 is deleted, and 2k then goes nowhere, so R1 keeps 1k. The pins row shows the same
// with "x". Attribute keys are found regardless of case, and NoKey, which lacks the back-quote
// between two keys, adds no attribute.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeviceOpTable,
    testing::Values(
        DevCase{"add_fields",
                {{kAdd, "R1"}, {kPartName, "RES"}, {kValue, "10k"}, {kDesc, "Thick film"}},
                "R1|RES|-|-|-|10k|-|-|-|-|Thick film|\n"},
        DevCase{"empty_text_is_none", {{kAdd, "R1"}, {kValue, "10k"}, {kValue, ""}}, "R1|-|-|-|-|-|-|-|-|-|-|\n"},
        DevCase{"no_current_device", {{kValue, "10k"}, {kAddPin, "1"}, {kAddAttr, "a`b"}}, ""},
        DevCase{"edit_then_delete",
                {{kAdd, "R1"}, {kAdd, "R2"}, {kEdit, "R1"}, {kValue, "1k"}, {kDelete, "R2"}, {kValue, "2k"}},
                "R1|-|-|-|-|1k|-|-|-|-|-|\n"},
        DevCase{"pins",
                {{kAdd, "U1"}, {kAddPin, "1"}, {kPinFunc, "IN"}, {kAddPin, "2"}, {kEditPin, "1"}, {kPinDesc, "in"},
                 {kDeletePin, "2"}, {kPinDesc, "x"}},
                "U1|-|-|-|-|-|-|-|-|-|-| p:1 p:in p:IN\n"},
        DevCase{"attributes",
                {{kAdd, "U1"}, {kAddAttr, "Supply`Vendor"}, {kAttrValue, "Acme"}, {kAddAttr, "NoKey"},
                 {kAttrValue, "lost"}, {kAddAttr, "X`Y"}, {kEditAttr, "supply`vendor"}, {kAttrValue, "Beta"},
                 {kDeleteAttr, "X`Y"}, {kAttrValue, "gone"}},
                "U1|-|-|-|-|-|-|-|-|-|-| a:Supply`Vendor=Beta\n"}),
    [](const testing::TestParamInfo<DevCase>& i) { return std::string(i.param.name); });

// The fault caught: over-long texts were cut into the record; they are refused with a message
// and the table stays as it was.
TEST_F(DeviceOpsTest, OverLongTextsAreRefusedWithAMessage)
{
    run(kAdd, "R1");
    EXPECT_EQ(run(kAdd, std::string(81, 'N').c_str()), 0);
    EXPECT_EQ(run(kValue, std::string(25, 'v').c_str()), 0);
    // This length is accepted, hence the result 1; the three boxes counted below belong to the
    // three calls that return 0.
    EXPECT_EQ(run(kDesc, std::string(132, 'd').c_str()), 1);
    EXPECT_EQ(run(kAddPin, std::string(25, 'p').c_str()), 0);
    EXPECT_EQ(Dev_Count(list()), 1);
    EXPECT_EQ(Dev_Field(list()->first, kDevValue), nullptr);
    EXPECT_EQ(UiResponder_Boxes().size(), 3u);
}

// Applying an edited copy records only the differences, and those statements rebuild the edited
// table on the design it started from.
TEST_F(DeviceOpsTest, ApplyingAnEditedCopyRecordsStatementsThatReplay)
{
    seed();
    const std::string start = dump(list());

    DeviceList* edited = Dev_NewList();
    ASSERT_EQ(Dev_CopyList(edited, list()), 0);
    Device* r1 = Dev_Find(edited, "R1");
    Dev_SetField(r1, kDevPartName, nullptr);
    Dev_SetField(r1, kDevValue, "4k7");
    Dev_SetPinField(Dev_FindPin(r1, "1"), kDevPinDesc, "anode");
    Dev_AddPin(r1, "2");
    Attr_SetValue(Attr_FindByKeys(r1->attrs, "Supply", "Vendor"), "Beta");
    Dev_Remove(edited, Dev_Find(edited, "C1"));
    Device* fresh = Dev_Add(edited, "D1");
    Dev_SetField(fresh, kDevType, "DIODE");
    const std::string wanted = dump(edited);
    // Drops whatever was recorded while seeding, so the list below holds the statements of the
    // apply step alone.
    recorded().clear();
    Dev_ApplyEdits(w_, edited);
    Dev_FreeList(edited);
    EXPECT_EQ(dump(list()), wanted);

    std::vector<int32_t> ops;
    for (const DevStatement& s : recorded())
        ops.push_back(s.op);
    // Existing objects record their changed fields: R1 gives part name and value, pin 1 its
    // description. New objects record all fields, even empty ones: pin 2 gives both texts, and D1,
    // with just a type set, gives all ten. The deletion of C1 comes before the addition of D1.
    EXPECT_EQ(ops, (std::vector<int32_t>{kEdit, kPartName, kValue, kEditPin, kPinDesc, kAddPin, kPinDesc, kPinFunc,
                                         kEditAttr, kAttrValue, kDelete, kAdd, 10829, 10830, 10831, 10832, 10833,
                                         10834, 10835, 10836, 10837, 10838}))
        << "the unchanged device \"Same\" issues nothing";
    EXPECT_EQ(recorded()[1].text, "") << "a cleared part name is recorded as an empty text";

    // Taken as a copy because the replay goes through the dispatcher while the journal is still
    // installed, and an append to recorded() during the loop would invalidate its iterators.
    const std::vector<DevStatement> statements = recorded();
    Dev_FreeAll(list());
    seed();
    ASSERT_EQ(dump(list()), start);
    for (const DevStatement& s : statements)
        run(s.op, s.text.c_str());
    EXPECT_EQ(dump(list()), wanted);
}

} // namespace
