// The AOI job file: the golden text, write -> read -> write byte for byte, what the reader assumes
// for missing keys, and hostile rows that leave the job as it was with the file and line named.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_jobfile.h"
#include "aoi_env.h"
#include "support/temp_dir.h"
#include "support/text_file.h"

namespace {

// Gives each test a machine read from the test camtek.ini and an empty job. The fixture owns that
// job and deletes it; a test that reads into a second job deletes that one itself.
class AoiJobFileTest : public AoiTest {
protected:
    void SetUp() override
    {
        AoiTest::SetUp();
        ASSERT_TRUE(AoiIni_Load(Test_DataPath("/aoi/camtek.ini"), &m));
        job = AoiJob_New();
        ASSERT_NE(job, nullptr);
    }
    void TearDown() override
    {
        delete job;
        AoiTest::TearDown();
    }

    // Adds a tiled shape to a layer whose rotation and mirror are already set, since the origin
    // corner depends on them. The origin comes before the tiling, which starts its first frame
    // there. Tiling may grow the shape's box beyond the one given. The list holds the returned
    // pointer, so callers may go on setting fields but must not delete it.
    AoiShape* addShape(AoiLayerSetup* l, int32_t number, Box box)
    {
        AoiShape* s = new AoiShape;
        s->number = number;
        s->box = box;
        s->minLine = 4;
        s->minSpace = 5;
        AoiShape_SetOrigin(l, s, box.xmin, box.ymax, box.xmax, box.ymin);
        EXPECT_TRUE(AoiShape_TileFrames(m, l, s));
        EXPECT_TRUE(AoiList_Push(&l->shapes, s));
        return s;
    }
    // Adds one layer of a two-layer job. The number picks what differs: 1 is the top view,
    // mirrored and not rotated, 2 the bottom view with rotation 2 and no mirror. The design layer
    // is the number plus 4, so layer 1 gives the row "Layer In Design=5" that another test
    // removes.
    AoiLayerSetup* addLayer(const char* name, int32_t number)
    {
        AoiLayerSetup* l = AoiLayer_New();
        AoiStr_Copy(l->name, name);
        l->number = number;
        l->designLayer = number + 4;
        l->totalLayers = 2;
        l->machine = 1;
        l->mag = 10;
        AoiStr_Copy(l->calib, "C1");
        AoiStr_Copy(l->view, number == 1 ? "top" : "bottom");
        AoiStr_Copy(l->drill, "Not selected");
        l->etch = 0.25f;
        // Neither 1.0001 nor 0.9999 is exact in a float, so these two check that the digits
        // written survive a read and a second write.
        l->xStretch = 1.0001f;
        l->yStretch = 0.9999f;
        l->thick = 62;
        l->tolerance = 3;
        l->scanAreaDefined = 1;
        l->pin = AoiRegPin{100 * kMil, -200 * kMil, 4};
        l->rotation = number == 1 ? 0 : 2;
        l->mirror = number == 1 ? 1 : 0;
        AoiLayer_Pair(l);
        EXPECT_TRUE(AoiIni_ReadRuntimeParams(m, &l->learn, 0));
        // Only the first learn type is changed; the second keeps the machine's value, which gives
        // the row [Sens,20],[Size,Small]. The machine file must define at least one type, or head
        // is null here.
        AoiStr_Copy(l->learn.head->data->value, "20");
        EXPECT_TRUE(AoiList_Push(&job->layers, l));
        return l;
    }
    // A two-layer job: two shapes on the first (zones on the second shape), a step-and-repeat set-up.
    void build()
    {
        AoiStr_Copy(job->description, "Panel seven, both sides");
        AoiStr_Copy(job->pcbName, "panel7.pcb");
        AoiStr_Copy(job->pcbPath, "/srv/camtek/pcb/panel7.pcb");
        AoiLayerSetup* top = addLayer("top", 1);
        top->confirmed = 1;
        addShape(top, 1, Box{0, 1000 * kMil, 2000 * kMil, 0})->alignColumn = 1;
        // The list was empty before, so its head is the shape added one line above.
        top->shapes.head->data->alignRow = 1;
        // The lower edge at -100 mils puts a negative coordinate into the job text.
        AoiShape* s = addShape(top, 2, Box{3000 * kMil, 4000 * kMil, 9000 * kMil, -100 * kMil});
        AoiList_Push(&s->zones, new AoiExclZone{Box{3100 * kMil, 3900 * kMil, 3500 * kMil, 3000 * kMil}, 0});
        AoiList_Push(&s->zones, new AoiExclZone{Box{5100 * kMil, 3900 * kMil, 5500 * kMil, 3000 * kMil}, 1});
        AoiLayerSetup* bottom = addLayer("bottom", 2);
        addShape(bottom, 1, Box{0, 1000 * kMil, 2000 * kMil, 0});
        AoiShape_AlignFirst(&bottom->shapes);
        // Set by hand, since adding a layer only pushes it onto the list.
        job->layerCount = 2;
        ASSERT_TRUE(AoiIni_ReadRuntimeParams(m, &job->learn, 1));
        job->sr->master = Box{0, 1000 * kMil, 2000 * kMil, 0};
        job->sr->masterRef = GeomPoint{0, 0};
        job->sr->matrix = AoiSrMatrix{2500 * kMil, 0, 2, 1};
        AoiList_Push(&job->sr->images, new AoiSrImage{2500 * kMil, 0, 0.0});
        // The fractional angle checks that the decimals are kept. It also sets this image's row
        // apart from the other's, whose angle is 0.
        AoiList_Push(&job->sr->images, new AoiSrImage{5000 * kMil, 0, 90.5});
    }
    // The golden text with one line replaced (1-based), or removed when the text is null.
    static std::string goldenWith(int line, const char* text)
    {
        // A std::string can't be built from a null pointer, so a placeholder is made, and null is
        // still passed on to mean removal rather than an empty line.
        const std::string given = text ? text : "";
        return goldenReplaced(line, text ? &given : nullptr);
    }
    // Takes the text with its length, so a NUL byte inside it reaches the reader; the overload for
    // plain C strings would end there.
    static std::string goldenWith(int line, const std::string& text) { return goldenReplaced(line, &text); }
    // Splitting at the newline leaves the carriage return on each kept line, so those go back
    // unchanged, while the replacement needs its own. A line number past the end changes nothing.
    static std::string goldenReplaced(int line, const std::string* text)
    {
        std::istringstream in(Test_ReadFile(Test_DataPath("/aoi/panel7.job")));
        std::string out, l;
        for (int n = 1; std::getline(in, l); n++)
            if (n != line)
                out += l + "\n";
            else if (text)
                out += *text + "\r\n";
        return out;
    }

    AoiMachine m;
    AoiJob* job = nullptr;
};

TEST_F(AoiJobFileTest, JobWritesTheGoldenText)
{
    build();
    const std::string text = AoiJobFile_Text(*job);
    // Read before the file may be rewritten below, so a run that renews the golden text still
    // compares with the old one and fails if they differ.
    const std::string golden = Test_ReadFile(Test_DataPath("/aoi/panel7.job"));
    if (getenv("AOI_WRITE_GOLDEN"))
        std::ofstream(Test_DataPath("/aoi/panel7.job"), std::ios::binary) << text;
    EXPECT_EQ(text, golden);
}

TEST_F(AoiJobFileTest, WriteReadWriteIsByteIdentical)
{
    build();
    TempDir dir;
    const std::string path = AoiJobFile_Path(dir.path(), "panel7.job");
    ASSERT_TRUE(AoiJobFile_Write(*job, path));
    const std::string first = Test_ReadFile(path);
    AoiJob* again = AoiJob_New();
    ASSERT_TRUE(AoiJobFile_Read(m, path, again));
    // build() sets no name, so this one comes from the path.
    EXPECT_STREQ(again->name, "panel7.job");
    EXPECT_EQ(again->layerCount, 2);
    EXPECT_EQ(again->learn.count, 2);
    ASSERT_TRUE(AoiJobFile_Write(*again, path));
    EXPECT_EQ(Test_ReadFile(path), first);
    const AoiLayerSetup* top = AoiJob_LayerByIndex(again, 1);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->number, 1);
    EXPECT_EQ(top->pair, 2);
    EXPECT_EQ(top->shapes.count, 2);
    EXPECT_EQ(top->shapes.tail->data->zones.count, 2);
    // The reader tiles the stored area again, and must arrive at as many frames as the built shape
    // has.
    EXPECT_EQ(top->shapes.tail->data->frames.count, job->layers.head->data->shapes.tail->data->frames.count);
    EXPECT_FLOAT_EQ(top->xStretch, 1.0001f);
    EXPECT_EQ(again->sr->images.count, 2);
    EXPECT_DOUBLE_EQ(again->sr->images.tail->data->angle, 90.5);
    delete again;
}

TEST_F(AoiJobFileTest, LongPcbPathReadsBackWhole)
{
    build();
    // 16 + 200 + 11 = 227 characters, so a field or line buffer shorter than that would cut the
    // path and fail the comparison.
    const std::string path = "/srv/camtek/pcb/" + std::string(200, 'p') + "/panel7.pcb";
    AoiStr_Copy(job->pcbPath, path.c_str());
    AoiJob* again = AoiJob_New();
    ASSERT_TRUE(AoiJobFile_ReadText(m, AoiJobFile_Text(*job), "x.job", again));
    EXPECT_EQ(std::string(again->pcbPath), path);
    delete again;
}

// A text value is cut at a NUL byte and to its field; blanks the cut leaves at the end go as a line's
// own do, so what is written reads back to the same value, and a value the cut empties is missing.
TEST_F(AoiJobFileTest, TextCutAtNulOrFieldReadsBackTheSame)
{
    using namespace std::string_literals;
    // With one place kept for the terminator, the cut falls right after the two blanks:
    // kAoiTextSize - 3 letters and 2 blanks fill the field. The blanks must then go, leaving only
    // the letters.
    const std::string atField = std::string(kAoiTextSize - 3, 'd') + "  tail";
    struct Row {
        int line;
        std::string text;
        bool reads;
        std::string description, pcbName;
    } rows[] = {
        {3, "Job_description=Panel seven \0\x10LE"s, true, "Panel seven", "panel7.pcb"},
        {3, "Job_description=" + atField, true, std::string(kAoiTextSize - 3, 'd'), "panel7.pcb"},
        {3, "Job_description= \0x"s, true, "", "panel7.pcb"},
        {5, "PCB_NAME=\0x"s, false, "", ""},
        {5, "PCB_NAME=p\tq\t\0x"s, true, "Panel seven, both sides", "p\tq"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        AoiJob* read = AoiJob_New();
        ASSERT_NE(read, nullptr);
        const bool ok = AoiJobFile_ReadText(m, goldenWith(r.line, r.text), "x.job", read);
        EXPECT_EQ(ok, r.reads);
        if (ok) {
            EXPECT_EQ(std::string(read->description), r.description);
            EXPECT_EQ(std::string(read->pcbName), r.pcbName);
            // The second pass starts from what was written, not from the row, so it shows that the
            // cut value no longer changes.
            const std::string first = AoiJobFile_Text(*read);
            AoiJob* again = AoiJob_New();
            ASSERT_TRUE(AoiJobFile_ReadText(m, first, "x.job", again));
            EXPECT_EQ(AoiJobFile_Text(*again), first);
            delete again;
        }
        delete read;
    }
}

TEST_F(AoiJobFileTest, GoldenReadsAndWritesBackUnchanged)
{
    ASSERT_TRUE(AoiJobFile_ReadText(m, Test_ReadFile(Test_DataPath("/aoi/panel7.job")), "panel7.job", job));
    EXPECT_EQ(AoiJobFile_Text(*job), Test_ReadFile(Test_DataPath("/aoi/panel7.job")));
}

TEST_F(AoiJobFileTest, ReadingAMissingJobCreatesNothing)
{
    TempDir dir;
    const std::string path = AoiJobFile_Path(dir.path(), "none.job");
    EXPECT_FALSE(AoiJobFile_IsJobFile(path));
    EXPECT_FALSE(AoiJobFile_Read(m, path, job));
    EXPECT_FALSE(std::ifstream(path).good()) << "the reader opens read-only";
    EXPECT_NE(lastBox().find("none.job"), std::string::npos);
}

TEST_F(AoiJobFileTest, FirstLineMustBeginWithTheMark)
{
    EXPECT_TRUE(AoiJobFile_ReadText(m, goldenWith(1, "CAMTEK JOB FILE and more"), "x.job", job));
    // The accepted read above already put the golden text's two layers into this job, and build()
    // adds two more, hence the 2 + 2 below.
    build(); // a job in force, which the refused read keeps
    EXPECT_FALSE(AoiJobFile_ReadText(m, goldenWith(1, "camtek job file"), "x.job", job));
    EXPECT_EQ(job->layers.count, 2 + 2);
    EXPECT_NE(lastBox().find("x.job, line 1"), std::string::npos) << lastBox();
}

TEST_F(AoiJobFileTest, MissingOptionalKeysTakeTheirDefaults)
{
    const std::string golden = Test_ReadFile(Test_DataPath("/aoi/panel7.job"));
    std::string text = golden;
    // Each key goes with its line end, so no blank line is left. Only the first match is erased,
    // which is layer 1's row. A key absent from the golden text would make erase throw.
    for (const char* key : {"Layer In Design=5\r\n", "scan area defined=1\r\n"})
        text.erase(text.find(key), strlen(key));
    ASSERT_TRUE(AoiJobFile_ReadText(m, text, "x.job", job));
    EXPECT_EQ(job->layers.head->data->designLayer, 0); // n - 1
    EXPECT_EQ(job->layers.head->data->scanAreaDefined, 1);
}

TEST_F(AoiJobFileTest, LearnTypesFollowTheMachine)
{
    std::string text = Test_ReadFile(Test_DataPath("/aoi/panel7.job"));
    const std::string old = "LearnTypeDefs=[Sens,20],[Size,Small]";
    ASSERT_NE(text.find(old), std::string::npos);
    // Sens is known to the machine and takes the file's value High. Old is not, and is dropped.
    // Size is missing from the row, so it comes from the machine with Small. The count stays 2, in
    // the machine's order.
    text.replace(text.find(old), old.size(), "LearnTypeDefs=[Sens,High],[Old,3]");
    ASSERT_TRUE(AoiJobFile_ReadText(m, text, "x.job", job));
    const AoiLayerSetup& l = *job->layers.head->data;
    ASSERT_EQ(l.learn.count, 2);
    EXPECT_STREQ(l.learn.head->data->name, "Sens");
    EXPECT_STREQ(l.learn.head->data->value, "High");
    EXPECT_STREQ(l.learn.tail->data->name, "Size");
    EXPECT_STREQ(l.learn.tail->data->value, "Small");
}

TEST_F(AoiJobFileTest, MixedMachineTypesTakeTheFirstLayers)
{
    std::string text = Test_ReadFile(Test_DataPath("/aoi/panel7.job"));
    // Only the first layer's row changes; the second still says 1 in the file but must read as 0,
    // and its stored resolution 10 gives way to 7.
    text.replace(text.find("Machtype=1"), 10, "Machtype=0");
    ASSERT_TRUE(AoiJobFile_ReadText(m, text, "x.job", job));
    EXPECT_EQ(job->layers.tail->data->machine, 0);
    EXPECT_EQ(job->layers.tail->data->mag, 7); // the artwork default resolution
}

TEST_F(AoiJobFileTest, SecondImageMissingEndsTheImages)
{
    std::string text = Test_ReadFile(Test_DataPath("/aoi/panel7.job"));
    // The set-up holds two images, yet renaming one section leaves none: the reader stops at the
    // first gap in the numbering instead of searching on, and the job still reads.
    text.replace(text.find("[CMKSR_SETUP_IMAGE1]"), 20, "[CMKSR_SETUP_IMAGE3]");
    ASSERT_TRUE(AoiJobFile_ReadText(m, text, "x.job", job));
    EXPECT_EQ(job->sr->images.count, 0);
}

// Each hostile row: the line it replaces (found by its text), the new row and the words of the
// message.
struct HostileCase {
    // The start of a golden line; the first line that begins with it is the one replaced.
    const char* row;
    const char* replacement; // null removes the row
    const char* words;
};

// The fixture already derives from the gtest base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class AoiHostileJob : public AoiJobFileTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(AoiHostileJob, RowLeavesTheJobAsItWasAndNamesFileAndLine)
{
    const std::string golden = Test_ReadFile(Test_DataPath("/aoi/panel7.job"));
    std::istringstream in(golden);
    int line = 0;
    std::string l;
    for (int n = 1; std::getline(in, l); n++)
        if (line == 0 && l.rfind(GetParam().row, 0) == 0)
            line = n;
    // Without a match there would be nothing to replace, and the unchanged golden text would be
    // read instead of a hostile one.
    ASSERT_GT(line, 0) << GetParam().row;
    build();
    // Comparing the job's whole text before and after shows a change in any written field, so a
    // reader that filled the job row by row and then failed would be caught.
    const std::string before = AoiJobFile_Text(*job);
    EXPECT_FALSE(AoiJobFile_ReadText(m, goldenWith(line, GetParam().replacement), "hostile.job", job));
    EXPECT_EQ(AoiJobFile_Text(*job), before);
    EXPECT_NE(lastBox().find("hostile.job"), std::string::npos) << lastBox();
    EXPECT_NE(lastBox().find(GetParam().words), std::string::npos) << lastBox();
}

// Prefixes are as long as needed to pick the right row: "Slave_rot_angle=90" passes over the image
// at angle 0, and "Number Of Ezs=2" finds the shape with two zones. Counts are tried on both
// sides: 1001 is just over the limit of 1000, while 3 layers or 3 zones are allowed numbers whose
// third section doesn't exist.
INSTANTIATE_TEST_SUITE_P(
    Rows, AoiHostileJob,
    ::testing::Values(HostileCase{"Drill=", "Drill=", "lacks the key Drill"}, // empty reads as missing
                      HostileCase{"PCB_NAME=", nullptr, "lacks the key PCB_NAME"},
                      HostileCase{"Mag=", "Mag=ten", "line 15: Mag must be a whole number"},
                      HostileCase{"Rotation=", "Rotation=3", "Rotation must be a whole number from 0 to 2"},
                      HostileCase{"Mirror=", "Mirror=3", "Mirror must be a whole number from 0 to 2"},
                      HostileCase{"Etch=", "Etch=0.25mm", "Etch must be a number"},
                      HostileCase{"Shape Rect=", "Shape Rect=0,1,2", "Shape Rect must be four"},
                      HostileCase{"Registration Pin=", "Registration Pin=5", "Registration Pin must be two"},
                      HostileCase{"Ez Rect=", nullptr, "lacks the key Ez Rect"},
                      HostileCase{"Number Of Ezs=2", "Number Of Ezs=3", "EZ3] with the key Ez Rect is missing"},
                      HostileCase{"NumShapes=2", "NumShapes=1001", "NumShapes must be a whole number from 0 to 1000"},
                      HostileCase{"TOTAL_LAYER_INCLUDED=", "TOTAL_LAYER_INCLUDED=3", "[LAYER3]"},
                      HostileCase{"TOTAL_LAYER_INCLUDED=", "TOTAL_LAYER_INCLUDED=-1", "from 0 to 1000"},
                      HostileCase{"Layup=", "garbage without an equals sign", "neither a section nor a key"},
                      HostileCase{"Slave_rot_angle=90", "Slave_rot_angle=ninety", "Slave_rot_angle must be a number"},
                      HostileCase{"Master_rect=", "Master_rect=1,2", "Master_rect must be four"}));

TEST_F(AoiJobFileTest, StationWithOneScanAreaALayerRefusesTwo)
{
    AoiMachine single;
    // A machine of its own, so the fixture's settings stay out of it. The golden job's first layer
    // has two shapes, one more than this station takes.
    ASSERT_TRUE(AoiIni_LoadText("[Station Parameters]\nFILE_CONVENTION=1\n", "camtek.ini", &single));
    EXPECT_FALSE(AoiJobFile_ReadText(single, Test_ReadFile(Test_DataPath("/aoi/panel7.job")), "x.job", job));
    EXPECT_NE(lastBox().find("one scan area"), std::string::npos) << lastBox();
}

TEST_F(AoiJobFileTest, WritingReplacesTheOldFileWhole)
{
    build();
    TempDir dir;
    const std::string path = AoiJobFile_Path(dir.path(), "p.job");
    // The old file is long, so a write that only covered its beginning would leave a tail of x
    // behind. The unnamed stream closes at the end of this statement, before the job is written.
    std::ofstream(path) << std::string(100000, 'x');
    ASSERT_TRUE(AoiJobFile_Write(*job, path));
    EXPECT_EQ(Test_ReadFile(path), AoiJobFile_Text(*job));
    // Declared directly rather than made by AoiJob_New, whose jobs come with the set-up record
    // that build() fills.
    AoiJob empty;
    EXPECT_EQ(AoiJobFile_Text(empty).find("CMKSR_SETUP"), std::string::npos); // no set-up record, no section
}

} // namespace
