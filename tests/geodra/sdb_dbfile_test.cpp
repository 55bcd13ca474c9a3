/*
 * Saves designs to bytes, loads them into fresh databases and compares text dumps, for the current
 * file layout and for the older ones that Test_ToOldStoreRevision produces. fill, smallFile and
 * addText build the designs; save, load and dump carry them round. A second group of tests changes
 * single words of a small file, or cuts it short, and requires the load to be refused with the
 * target untouched. Geometry is created in the default database, which each Design claims when
 * built and clears when destroyed, so the order in which designs live and die matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "geodra/sdb/sdb_dbfile.h"
#include "geodra/sdb/sdb_geomparent.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_poly.h"
#include "geodra/sdb/sdb_strparent.h"
#include "geodra/sdb_dbfile_old.h"
#include "geodra_test_support.h"

namespace {

constexpr int32_t kObjType = 1;
constexpr int32_t kTextType = 2;

// A text object begins as a TestObject: flags, id, then the text whose string and geometry parts
// sit where a TestObject keeps its string and owner node.
struct TextObject {
    uint32_t flags;
    int32_t id;
    DBD_TextParent text;
};
// Code that handles a text object as a TestObject finds its owner node at this offset. If the
// members of either type move, the build stops here instead of that code reading a wrong place.
static_assert(offsetof(TextObject, text) + offsetof(DBD_TextParent, geometry) == offsetof(TestObject, owner));
// Rounds up to a multiple of 8, so a size of 41 would become 48.
constexpr uint32_t kTextBytes = (sizeof(TextObject) + 7) & ~7u;

// Replaces font measuring with plain arithmetic, so text boxes come out the same on every run:
// "C12" is 30 long whatever its height, and a height of 404 gives an offset of 101.
class FileDatabase : public TestDatabase {
public:
    FileDatabase() : TestDatabase(3, 3, 1) {}
    int32_t GetTextLength(const SYS_String& text, int32_t) override { return 10 * text.GetLength(); }
    int32_t GetTextOffset(int32_t height) override { return height / 4; }
    int32_t GetTextAscendingHeight() override { return 8; }
    int32_t GetTextFontHeight() override { return 10; }
    // The application's own check of what file it reads.
    int OnRead(CArchive&, SYS_String& name, uint16_t, uint16_t) override { return name == GetDBName(); }
};

// A database with its two application controllers (plain objects and texts).
struct Design {
    // The body runs after the members are built and the destructor's body before they go, so the
    // default never points at a dead member. Destroying one Design clears the default even if
    // another is alive; that other one must then be set again.
    Design() { SDB::SetDefaultDB(&db); }
    ~Design() { SDB::SetDefaultDB(nullptr); }
    // Declared before the controllers because both are constructed with its address, and members
    // are built in declaration order and destroyed in reverse.
    FileDatabase db;
    TestObjCtl objects{&db, kObjType};
    TestObjCtl texts{&db, kTextType, kTextBytes};
};

TextObject* addText(Design& d, int32_t id, const char* text, int32_t layer)
{
    auto* object = reinterpret_cast<TextObject*>(d.texts.CreateObject(id));
    // The controller hands out a TestObject of kTextBytes bytes; the text is constructed in place
    // over the members that follow the id. It must exist before any of the setters below.
    new (&object->text) DBD_TextParent();
    object->text.SetStringHeight(400 + id);
    object->text.SetStringWidth(20);
    object->text.SetStringHorJust(id % 3);
    object->text.SetStringPosition(SYS_Position{SYS_Point(1000 * id, -500 * id), 0.0, 0});
    object->text.SetString(SYS_String(text), layer);
    return object;
}

// The ring is closed by repeating the first corner, so a rectangle of 1000 by 700 has five points.
// The new polygon goes to the default database.
DB_Poly* polygon(int32_t x, int32_t y, int32_t layer, int32_t depth = 0)
{
    std::vector<SYS_Point> c{{x, y}, {x + 1000, y}, {x + 1000, y + 700}, {x, y + 700}, {x, y}};
    return DB_Poly::Create(static_cast<int32_t>(c.size()), layer, c.data(), 0, depth);
}

// Random edits with arcs, circles, marks, strings and owners, plus a group tree owned by an
// object, a polygon with arcs on a deeper layer and three texts; the journal keeps garbage.
// Without deep, every geometry stays on its stack's prime layer.
void fill(Design& d, int32_t edits, uint32_t seed, bool deep = true)
{
    // Undo must be on before the first edit, or the journal would hold none of it and a save with
    // garbage would have less to keep.
    d.db.EnableDBUndo(1);
    Test_RandomEditor editor(d.db, d.objects, seed);
    if (!deep)
        editor.SetDepths(1);
    for (int32_t i = 0; i < edits; ++i) {
        editor.Edit();
        // Splits the edits into several undo steps, with a checkpoint after the first edit and
        // after every 25th that follows.
        if (i % 25 == 0)
            d.db.RecordCheckpoint(nullptr);
    }
    editor.MarkCorners(edits / 8 + 2);
    editor.MakeTemporaries(3);
    DB_Poly* arcs = polygon(-5000, 5000, 1, deep ? 1 : 0);
    arcs->InsertArc(1, SYS_Point(-4500, 4000), 600);
    arcs->InsertArc(3, SYS_Point(-4500, 6200), -400);
    DB_Circle::Create(2, SYS_Point(7000, 7000), 2500, 0);
    DB_GeomGroup* top = DB_GeomGroup::Create(0, 1, 2);
    DB_GeomGroup* sub = DB_GeomGroup::Create(0, 1, 2);
    // The two polygons of sub come first, then sub itself hangs on the second item of top. This
    // makes a tree of two levels with four polygons, which the loader has to relink by address.
    sub->AddItm({Db_ToAddr(&polygon(200, 0, 1)->node), 0, 0});
    sub->AddItm({Db_ToAddr(&polygon(300, 0, 1)->node), 0, 0});
    top->AddItm({Db_ToAddr(&polygon(0, 0, 1)->node), 0, 0});
    top->AddItm({Db_ToAddr(&polygon(100, 0, 1)->node), Db_ToAddr(sub), 0});
    TestObject* owner = d.objects.CreateObject(9001);
    // The owner node inside the TestObject is constructed as a DBD_GeomParent before it is given
    // the group, so one object owns the whole tree.
    new (&owner->owner) DBD_GeomParent();
    reinterpret_cast<DBD_GeomParent*>(&owner->owner)->SetGeometry(*top, 1, 0);
    addText(d, 1, "R1", 0);
    addText(d, 2, "Pin 22", 2);
    // An empty text is a case of its own, since a text without characters must survive the round
    // trip too.
    addText(d, 3, "", 1);
    d.db.GetLayer(1)->SetGeomColor(kObjType, 12);
    d.db.SetBackgroundColor(3);
    d.db.SetOrigin(SYS_Point(-250, 125));
    d.db.RecordCheckpoint(nullptr);
}

// The canonical dump without temporary geometry (never saved), with each text's members and
// what the iterator tells of the text from its box.
std::string dump(Design& d)
{
    std::istringstream all(Test_DumpDatabase(d.db));
    std::ostringstream out;
    // Lines that begin with T describe temporary geometry. They are dropped because a loaded
    // design cannot have them, and comparing the source with its reload would fail otherwise.
    for (std::string line; std::getline(all, line);)
        if (line.empty() || line[0] != 'T')
            out << line << '\n';
    for (TestObject* base : d.texts.GetObjects()) {
        auto* object = reinterpret_cast<TextObject*>(base);
        const DBD_TextParent& t = object->text;
        out << "X " << object->id << " '" << t.GetString() << "' h" << t.GetStringHeight() << " w" << t.GetStringWidth()
            << " o" << t.GetStringOrigin().x << ',' << t.GetStringOrigin().y << " p" << t.GetStringPosition().origin.x
            << ',' << t.GetStringPosition().origin.y << " j" << int(t.justification);
        if (DBD_GeomHdr* box = t.geometry.GetGeometry()) {
            ODB_PolyGeomIter it(&box->node);
            SYS_String text;
            // The parent is printed as the result of a comparison, 1 or 0, and not as an address;
            // two databases hold the same text at different addresses, and their dumps must still
            // be equal.
            out << " box " << (it.GetParentText() == &object->text) << it.GetText(&text) << " '" << text.GetText()
                << "' " << it.GetTextHeight() << ' ' << it.GetTextWidth() << ' ' << it.GetTextOrigin().x;
        }
        out << '\n';
    }
    out << "db " << d.db.GetBackgroundColor(0) << ' ' << d.db.GetOriginX() << ',' << d.db.GetOriginY() << ' '
        << d.db.GetLayerCount() << '\n';
    return out.str();
}

std::vector<uint8_t> save(Design& d, DBS_SaveMode mode)
{
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    // A failed write is recorded but does not end the test, because a function that returns a
    // value cannot use the ASSERT form.
    EXPECT_EQ(d.db.WriteDB(ar, mode), 1);
    return bytes;
}

// Takes the bytes by value, so the caller's file stays as it was and can be loaded again. The
// answer of ReadDB is passed on unchecked, as some tests expect 0.
int load(Design& d, std::vector<uint8_t> bytes, int collect = 1)
{
    CArchive ar(bytes, CArchive::load);
    return d.db.ReadDB(ar, collect);
}

// Returns the offset of the first match. Title searches include the length byte in front, which
// keeps them from matching the same letters elsewhere.
size_t find(const std::vector<uint8_t>& bytes, const std::string& text, size_t from = 0)
{
    auto it = std::search(bytes.begin() + long(from), bytes.end(), text.begin(), text.end());
    EXPECT_NE(it, bytes.end()) << text;
    return size_t(it - bytes.begin());
}

int32_t wordAt(const std::vector<uint8_t>& bytes, size_t at)
{
    int32_t value = 0;
    // Copied byte by byte because titles of odd length put the words of the file at unaligned
    // offsets.
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

void setWord(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    std::memcpy(bytes.data() + at, &value, 4);
}

// A file of this test's design in the layout of an older store revision (two application
// sections, three slots).
std::vector<uint8_t> oldLayout(const std::vector<uint8_t>& current, int revision)
{
    return Test_ToOldStoreRevision(current, revision, 2, 3);
}

TEST(SdbDbFile, EveryModeReadsBackToTheSameDesign)
{
    for (DBS_SaveMode mode : {DBS_SAVE_COLLECT, DBS_SAVE_AS_IS, DBS_SAVE_WITH_GARBAGE}) {
        SCOPED_TRACE(mode);
        std::vector<uint8_t> bytes;
        std::string before;
        {
            // The source lives in its own block and is gone before the target is created, so
            // nothing in the target can lean on records of the source.
            Design source;
            fill(source, 400, 17u + uint32_t(mode));
            bytes = save(source, mode);
            before = dump(source);
            EXPECT_FALSE(source.db.IsDBModified());
        }
        Design target;
        // Loaded without collection, so garbage saved by the third mode goes through the reader as
        // well.
        ASSERT_EQ(load(target, bytes, 0), 1) << target.db.GetFileError().GetText();
        EXPECT_EQ(dump(target), before);
        EXPECT_TRUE(Test_RunIntegrity().empty());
        EXPECT_EQ(Test_DumpScannerOrder(target.db).empty(), false);
        // The loaded design is a working one: written again and read again it is the same, and it
        // takes edits, undo and garbage collection.
        std::vector<uint8_t> again = save(target, DBS_SAVE_AS_IS);
        Design third;
        ASSERT_EQ(load(third, again), 1) << third.db.GetFileError().GetText();
        EXPECT_EQ(dump(third), before);
        // Undo, more edits and a collection all follow links between records, so a link restored
        // wrongly would show here even if the dump matched.
        third.db.EnableDBUndo(1);
        Test_RandomEditor editor(third.db, third.objects, 99);
        for (int i = 0; i < 100; ++i)
            editor.Edit();
        third.db.CollectGarbage();
        EXPECT_TRUE(Test_RunIntegrity().empty());
    }
}

TEST(SdbDbFile, TenThousandPolygonsWithArcsStringsAndGroups)
{
    std::vector<uint8_t> bytes;
    std::string before;
    {
        Design source;
        for (int32_t i = 0; i < 10000; ++i) {
            // Places the polygons on a grid 2000 apart, wider than their 1000 by 700, so none
            // overlap: i = 250 lands at (100000, 4000) on layer 1. Everything stays at depth 0,
            // which the layouts below revision 4 require.
            DB_Poly* p = polygon((i % 100) * 2000, (i / 100) * 2000, i % 3);
            // The layer is also i % 3, so these arcs all fall on layer 0.
            if (i % 3 == 0)
                p->InsertArc(1, SYS_Point((i % 100) * 2000 + 500, (i / 100) * 2000 - 300), 580);
            if (i % 7 == 0) {
                DBD_StringHdr* s = source.db.CreateString(16);
                // The longest name is "n9996", six bytes with its terminator, well inside the 16
                // reserved.
                std::snprintf(s->data->GetText(), 16, "n%d", i);
                source.objects.CreateObject(i)->string = Db_ToAddr(s);
            }
        }
        for (int32_t g = 0; g < 50; ++g) {
            DB_GeomGroup* group = DB_GeomGroup::Create(0, 2, 2);
            group->AddItm({Db_ToAddr(&polygon(g * 3000, -9000, 2)->node), 0, 0});
        }
        before = dump(source);
        bytes = save(source, DBS_SAVE_COLLECT);
    }
    // Today's file, then the same in the layout of every older store revision.
    for (int revision = kSdbStoreRevision; revision >= 1; --revision) {
        SCOPED_TRACE(revision);
        Design target;
        // One saved file serves every pass: the current revision loads it directly and the others
        // load a conversion of it, so all of them must match the same dump.
        std::vector<uint8_t> file = revision == kSdbStoreRevision ? bytes : oldLayout(bytes, revision);
        ASSERT_EQ(load(target, file), 1) << target.db.GetFileError().GetText();
        EXPECT_EQ(dump(target), before);
        for (const std::string& line : Test_RunIntegrity())
            ADD_FAILURE() << line;
    }
}

TEST(SdbDbFile, LargeBlocksOfPointsAndTextRoundTrip)
{
    std::vector<uint8_t> bytes;
    std::string before;
    {
        Design source;
        std::vector<SYS_Point> corners;
        for (int32_t i = 0; i < 12000; ++i)
            corners.emplace_back(i * 10, (i % 2) * 50);
        DB_Poly* big = DB_Poly::Create(static_cast<int32_t>(corners.size()), 1, corners.data(), 0, 0);
        big->InsertArc(7, SYS_Point(75, -30), 40);
        // 12000 points of 12 bytes make 144000 bytes, more than a 64 KB page can hold. The check
        // makes sure the block really is a large one, since the test would prove nothing
        // otherwise.
        ASSERT_TRUE(DBM_FlexDataPool::IsLargeBlock(big->data.get()));
        std::string text(100000, 'q');
        TestObject* o = source.objects.CreateObject(3);
        // One byte more than the text, for the terminator that the copy below takes along; the
        // loader refuses a text without one.
        DBD_StringHdr* s = source.db.CreateString(int32_t(text.size()) + 1);
        std::memcpy(s->data->GetText(), text.c_str(), text.size() + 1);
        o->string = Db_ToAddr(s);
        // An ordinary polygon on the same layer, so that layer's section has normal data as well
        // as the large block.
        polygon(0, 0, 1);
        before = dump(source);
        bytes = save(source, DBS_SAVE_AS_IS);
    }
    Design target;
    ASSERT_EQ(load(target, bytes), 1) << target.db.GetFileError().GetText();
    EXPECT_EQ(dump(target), before);
    for (const std::string& line : Test_RunIntegrity())
        ADD_FAILURE() << line;
}

TEST(SdbDbFile, AFileOnDiskIsWrittenAndReadThroughItsStream)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string before;
    {
        Design source;
        fill(source, 60, 11);
        CArchive out(file, CArchive::store);
        ASSERT_EQ(source.db.WriteDB(out, DBS_SAVE_COLLECT), 1);
        // The archive may still hold bytes of its own; they must reach the stream before it is
        // rewound and read from the start.
        out.Flush();
        before = dump(source);
    }
    std::rewind(file);
    Design target;
    {
        CArchive in(file, CArchive::load);
        ASSERT_EQ(target.db.ReadDB(in, 1), 1) << target.db.GetFileError().GetText();
    }
    EXPECT_EQ(dump(target), before);
    std::fclose(file);
}

TEST(SdbDbFile, SavingWithGarbageNeedsTheDatabasesConsent)
{
    Design d;
    fill(d, 50, 3);
    d.db.SetAllowSaveGarbageFlag(0);
    std::vector<uint8_t> bytes;
    CArchive ar(bytes, CArchive::store);
    // The refusal comes before anything is written, so a caller's archive is not left with half a
    // file.
    EXPECT_EQ(d.db.WriteDB(ar, DBS_SAVE_WITH_GARBAGE), 0);
    EXPECT_TRUE(bytes.empty());
}

TEST(SdbDbFile, AFileWithGarbageIsCollectedOnlyWhenAsked)
{
    std::vector<uint8_t> bytes;
    {
        Design source;
        fill(source, 300, 5);
        bytes = save(source, DBS_SAVE_WITH_GARBAGE);
    }
    // The name takes bytes 0 to 8 and two more bytes follow, so the store word lies at 11 and 12,
    // low byte first. Bit 15 is therefore 0x80 of byte 12.
    EXPECT_TRUE(bytes[12] & 0x80) << "bit 15 of the store word";
    Design kept;
    ASSERT_EQ(load(kept, bytes, 0), 1);
    Design collected;
    ASSERT_EQ(load(collected, bytes, 1), 1);
    // Collecting may change how much memory is in use but not what the design contains, so the
    // dumps agree while the allocated size may shrink.
    EXPECT_EQ(dump(kept), dump(collected));
    EXPECT_LE(collected.db.GetTotalGeomAllocatedSize(), kept.db.GetTotalGeomAllocatedSize());
    EXPECT_EQ(kept.db.GetAllowSaveGarbageFlag(), 1);
}

TEST(SdbDbFile, OnlyControllersUpToTheHighestUsedSlotAreCounted)
{
    Design d;
    std::vector<uint8_t> bytes = save(d, DBS_SAVE_AS_IS);
    // Nine bytes of name, two more, the store word, then 16 into the next block give offset 29.
    // The count is one more than the highest slot in use: 2 + 1 = 3.
    size_t n = 1 + 8 + 2 + 2 + 16;
    EXPECT_EQ(wordAt(bytes, n), kTextType + 1);
}

TEST(SdbDbFile, ADatabaseWithObjectsIsNotReadInto)
{
    std::vector<uint8_t> bytes;
    {
        Design source;
        fill(source, 20, 1);
        bytes = save(source, DBS_SAVE_AS_IS);
    }
    Design target;
    // A single object is enough for the refusal, which has a message of its own, separate from the
    // one for damaged files.
    target.objects.CreateObject(5);
    std::string before = dump(target);
    EXPECT_EQ(load(target, bytes), 0);
    EXPECT_EQ(std::string(target.db.GetFileError().GetText()), std::string(TR(45074).GetText()));
    EXPECT_EQ(dump(target), before);
}

// A target with its own work: a damaged file must leave it exactly as it was.
struct Damage {
    const char* name;
    const char* reason; // what the refusal says
    // Changes the bytes in place and may also lengthen them. Each one gets its own copy of the
    // file of the revision given below.
    void (*apply)(std::vector<uint8_t>& bytes);
    int revision = kSdbStoreRevision; // the store revision of the file damaged
};

// Holds one small example of what the damages aim at: arcs, a graphic record, an owned polygon, a
// string, a group and a text. The offsets used by the damages rely on the order of creation: the
// first polygon's header and data block must come first on layer 0. A change here can move a
// damage onto another field.
std::vector<uint8_t> smallFile()
{
    Design source;
    source.db.EnableDBUndo(1);
    DB_Poly* p = polygon(0, 0, 0);
    p->InsertArc(1, SYS_Point(500, -200), 540);
    // Gives the polygon a graphic record next to its arc, which one of the damages turns into
    // something that reads as an arc.
    p->SetMiscGraData(2, 0x01, 1);
    DB_Circle::Create(1, SYS_Point(3000, 3000), 400, 0);
    TestObject* o = source.objects.CreateObject(7);
    Test_AttachGeometry(source.db, *o, polygon(5000, 0, 0));
    DBD_StringHdr* s = source.db.CreateString(6);
    std::memcpy(s->data->GetText(), "hello", 6);
    o->string = Db_ToAddr(s);
    DB_GeomGroup* group = DB_GeomGroup::Create(0, 2, 1);
    group->AddItm({Db_ToAddr(&polygon(9000, 0, 2)->node), 0, 0});
    addText(source, 8, "U7", 0);
    return save(source, DBS_SAVE_COLLECT);
}

// Offsets of the first layer's geometry section: title, page count H, object count, then the first
// header page record (kind, used, address, content).
size_t geometryAt(const std::vector<uint8_t>& bytes)
{
    // Skips the length byte and the eight letters. From the result g, the page count is at g, the
    // object count at g + 4, the first page's kind at g + 8, its used bytes at g + 12, its address
    // at g + 16 and its content at g + 20.
    return find(bytes, "\x08" "Geometry") + 9;
}

// In a file of revision 4 or below, the first layer's first data block (after the data page
// count and the page record's size, used bytes and address; no large-block count).
size_t oldBlockAt(const std::vector<uint8_t>& bytes)
{
    size_t g = geometryAt(bytes);
    // The header page's content is as long as the word at g + 12 says; the 16 bytes after it are
    // the data page count and the record's three words. So the address lies 4 before the result,
    // the used bytes 8 before and the page size 12 before.
    return g + 20 + size_t(wordAt(bytes, g + 12)) + 16;
}

void insertWords(std::vector<uint8_t>& bytes, size_t at, std::initializer_list<int32_t> words)
{
    for (int32_t word : words) {
        auto* raw = reinterpret_cast<const uint8_t*>(&word);
        // Everything behind the insertion moves up by 4. The position advances with each word, so
        // the words end up in the order given.
        bytes.insert(bytes.begin() + long(at), raw, raw + 4);
        at += 4;
    }
}

// Each entry spoils one thing and names the reason the reader must give, so a file refused for a
// different reason fails the test. Fixed offsets hold because the name is always "Dravonix": the
// controller count is at 29, the unit type at 45, and after three controller bytes the first
// section's slot is at 52 and its page count at 56. Before the first layer title lie the layer
// count (12 back), the depth count (8 back) and the entry flag (4 back); up to revision 3 the
// layer count itself is 4 back.
const Damage kDamages[] = {
    {"store revision 0", "it was written in another store revision", [](std::vector<uint8_t>& b) { b[11] = 0; }},
    {"store revision 6", "it was written in another store revision", [](std::vector<uint8_t>& b) { b[11] = 6; }},
    {"another name", "the application refused it", [](std::vector<uint8_t>& b) { b[1] = 'X'; }},
    {"too many controllers", "it names more controllers than the database has", [](std::vector<uint8_t>& b) { setWord(b, 29, 1000); }},
    {"negative controllers", "it names more controllers than the database has", [](std::vector<uint8_t>& b) { setWord(b, 29, -1); }},
    {"unknown unit", "its unit type is unknown", [](std::vector<uint8_t>& b) { setWord(b, 45, 77); }},
    {"controller index behind", "a controller section names a wrong slot", [](std::vector<uint8_t>& b) { setWord(b, 52, 0); }},
    {"controller index past n", "a controller section names a wrong slot", [](std::vector<uint8_t>& b) { setWord(b, 52, 9); }},
    {"object page count huge", "a controller's section is damaged", [](std::vector<uint8_t>& b) { setWord(b, 56, 0x7FFFFFFF); }},
    {"layer count huge", "its layer count is out of range", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") - 12, 60000); }},
    {"layer count above the file", "it ends too early", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") - 12, 4000); }},
    {"layer count negative", "its layer count is out of range", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") - 12, -3); }},
    {"depth count wrong", "a layer stack does not fit the database", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") - 8, 7); }},
    {"layer flag 2", "a layer entry is damaged", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") - 4, 2); }},
    {"layer title", "a layer's title does not match", [](std::vector<uint8_t>& b) { b[find(b, "\x10Layer 0, Depth 0") + 7] = '4'; }},
    {"scanner end out of range", "an address names no page of the file", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") + 21 + 24, 0x7FFF0010); }},
    {"scanner end in a data page", "an address names a page of the wrong kind", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         // p is the word after the header page, the data page count. The large-block count, page
         // size and used bytes follow, so the first data page's address is at p + 16 and its first
         // block at p + 20.
         size_t p = g + 20 + size_t(wordAt(b, g + 12));
         // The address exists in the file but belongs to a data page, so a range check alone would
         // let it pass; the kind of page has to be compared as well.
         setWord(b, find(b, "\x10Layer 0, Depth 0") + 21 + 24, wordAt(b, p + 16) + 16);
     }},
    {"scanner type", "a scanner is of the wrong type", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") + 21 + 20, 5); }},
    {"header pages huge", "it ends too early", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b), 1 << 30); }},
    {"object count wrong", "its object count is wrong", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 4, 99); }},
    {"header page of another layer", "a page is of the wrong kind", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 8, 2); }},
    {"header page too long", "a page's length is out of range", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 12, 65544); }},
    {"header page cuts a slot", "a page's length is out of range", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 12, wordAt(b, geometryAt(b) + 12) - 4); }},
    {"page address not aligned", "a page address is out of range", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 16, wordAt(b, geometryAt(b) + 16) + 4); }},
    {"page address zero", "a page address is out of range", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 16, 0); }},
    {"page address marked", "a page address is out of range", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 16, int32_t(0x80010000u)); }},
    {"data pointer out of range", "an address names no page of the file", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 4, 0x7FFF0028); }},
    {"data pointer into a header page", "an address names no live data block", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 4, wordAt(b, geometryAt(b) + 16) + 16); }},
    {"data pointer inside a block", "an address names no live data block", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 4, wordAt(b, geometryAt(b) + 20 + 4) + 12); }},
    {"data pointer null", "a geometry has no data", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 4, 0); }},
    {"two headers share a block", "two records share one data block", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 24 + 4, wordAt(b, geometryAt(b) + 20 + 4)); }},
    {"ring link out of range", "a geometry ring names no page of the file", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 8, 0x7FFF0008); }},
    {"ring link not a node", "a geometry ring names no node", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 8, wordAt(b, geometryAt(b) + 20 + 8) + 4); }},
    {"list link to a free slot", "an address names no live record", [](std::vector<uint8_t>& b) { setWord(b, geometryAt(b) + 20 + 20, wordAt(b, geometryAt(b) + 16) + 16 + 24 * 2000); }},
    {"temporary geometry", "it holds temporary geometry", [](std::vector<uint8_t>& b) { b[geometryAt(b) + 20] |= 0x10; }},
    {"unknown kind", "a geometry is of an unknown kind", [](std::vector<uint8_t>& b) { b[geometryAt(b) + 20 + 12] = 9; }},
    {"data page size odd", "a data page's size is out of range", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         setWord(b, g + 20 + size_t(wordAt(b, g + 12)) + 8, 12345);
     }},
    {"data page too long", "a data page's length is out of range", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         // A page of 65536 bytes cannot have 70000 in use.
         setWord(b, g + 20 + size_t(wordAt(b, g + 12)) + 12, 70000);
     }},
    {"block capacity huge", "a data block is out of range", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         // 2^28 points of 12 bytes are 3221225472 bytes, more than a signed 32-bit number holds,
         // so the check must not depend on a product of that type.
         setWord(b, g + 20 + size_t(wordAt(b, g + 12)) + 20, 1 << 28);
     }},
    {"block capacity negative", "a data block is out of range", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         setWord(b, g + 20 + size_t(wordAt(b, g + 12)) + 20, -5);
     }},
    {"block count above capacity", "a data block's count is out of range", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         size_t block = g + 20 + size_t(wordAt(b, g + 12)) + 20;
         // One above the capacity is the smallest wrong count, which tests the exact limit.
         setWord(b, block + 4, wordAt(b, block) + 1);
     }},
    {"corner outside the range", "a corner lies outside the database's range", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         // Past the block's 40-byte header lies the first corner, so this word is its x.
         setWord(b, g + 20 + size_t(wordAt(b, g + 12)) + 20 + 40, 2'000'000'000);
     }},
    {"misc word out of range", "an address names no page of the file", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         // A corner takes 12 bytes: x, y and then its misc word at + 8.
         setWord(b, g + 20 + size_t(wordAt(b, g + 12)) + 20 + 40 + 8, 0x7FFF0010);
     }},
    {"misc word into a header page", "an address names a page of the wrong kind", [](std::vector<uint8_t>& b) {
         size_t g = geometryAt(b);
         // Borrows the address of the first header page, which is real but not a page of misc
         // records.
         setWord(b, g + 20 + size_t(wordAt(b, g + 12)) + 20 + 40 + 8, wordAt(b, g + 16) + 16);
     }},
    {"misc pages huge", "it ends too early", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x04Misc") + 5, 1 << 29); }},
    {"arc page of another type", "a page is of the wrong kind", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x04Misc") + 9, 7); }},
    {"string pages huge", "it ends too early", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x07Strings") + 8, 1 << 29); }},
    {"string count wrong", "its object count is wrong", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x07Strings") + 12, 5); }},
    {"text not terminated", "a text is not terminated", [](std::vector<uint8_t>& b) { b[find(b, std::string("hello\0", 6)) + 5] = '!'; }},
    {"graphic marks that read as an arc", "a graphic record is damaged", [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x04Misc") + 53, 300); }},
    {"misc title", "the misc section's title does not match", [](std::vector<uint8_t>& b) { b[find(b, "\x04Misc") + 1] = 'm'; }},
    {"bytes after the end", "it ends too early", [](std::vector<uint8_t>& b) { b.insert(b.end(), {1, 2, 3}); }},
    {"a big block at the end", "it ends too early", [](std::vector<uint8_t>& b) {
         // A size and an address without the content they announce: the text section reads large
         // blocks until the file ends, so these two words look like the start of one.
         for (int32_t word : {70000, 0x00050010})
             b.insert(b.end(), reinterpret_cast<uint8_t*>(&word), reinterpret_cast<uint8_t*>(&word) + 4);
     }},
    // Files of older store revisions: their conversions are checked as strictly.
    {"old capacity not whole points", "a data block's size is not a whole number of items",
     [](std::vector<uint8_t>& b) { setWord(b, oldBlockAt(b), wordAt(b, oldBlockAt(b)) + 4); }, 4},
    {"old swapped count not whole points", "a data block's size is not a whole number of items",
     [](std::vector<uint8_t>& b) { setWord(b, oldBlockAt(b), wordAt(b, oldBlockAt(b)) + 6); }, 2},
    {"old swapped capacity huge", "a data block is out of range",
     [](std::vector<uint8_t>& b) { setWord(b, oldBlockAt(b) + 4, 12 << 24); }, 1},
    {"old count above capacity", "a data block's count is out of range",
     [](std::vector<uint8_t>& b) { setWord(b, oldBlockAt(b) + 4, wordAt(b, oldBlockAt(b)) + 12); }, 3},
    {"old negative count", "a data block's count is out of range",
     [](std::vector<uint8_t>& b) { setWord(b, oldBlockAt(b), -12); }, 2},
    {"old page too long", "a data page's length is out of range",
     [](std::vector<uint8_t>& b) { setWord(b, oldBlockAt(b) - 8, 70000); }, 2},
    {"old page of several parts", "a data page's length is out of range", [](std::vector<uint8_t>& b) {
         // Up to revision 4 the page size word is not read, so raising it to three parts must not
         // make room for 131072 used bytes; the limit stays at 64 KB.
         setWord(b, oldBlockAt(b) - 12, 3 * 65536);
         setWord(b, oldBlockAt(b) - 8, 2 * 65536);
     }, 4},
    {"old file with a large-block count", "a page address is out of range",
     [](std::vector<uint8_t>& b) { insertWords(b, oldBlockAt(b) - 12, {0}); }, 4},
    {"old layer count huge", "its layer count is out of range",
     [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") - 4, 60000); }, 1},
    {"old layer count above the file", "it ends too early",
     [](std::vector<uint8_t>& b) { setWord(b, find(b, "\x10Layer 0, Depth 0") - 4, 4000); }, 3},
    {"old stack with depth entries", "a layer's title does not match",
     [](std::vector<uint8_t>& b) { insertWords(b, find(b, "\x10Layer 0, Depth 0"), {3, 1}); }, 3},
    {"old stack layer title", "a layer's title does not match",
     [](std::vector<uint8_t>& b) { b[find(b, "\x10Layer 1, Depth 0") + 16] = '1'; }, 2},
    {"old swapped text block capacity", "a data block is out of range",
     [](std::vector<uint8_t>& b) { setWord(b, find(b, std::string("hello\0", 6)) - 4, 7); }, 2},
    {"old text not terminated", "a text is not terminated",
     [](std::vector<uint8_t>& b) { b[find(b, std::string("hello\0", 6)) + 5] = '!'; }, 1},
};

// Prepares the small file in every revision once per test and a target with work of its own.
// expectRefused then compares the target with the dump and page count taken in SetUp, so one
// target can serve thousands of refused loads as long as each leaves it alone.
class SdbDbFileDamage : public ::testing::Test {
protected:
    void SetUp() override
    {
        good = smallFile();
        for (int revision = 1; revision < kSdbStoreRevision; ++revision) {
            files[revision] = oldLayout(good, revision);
            // A conversion that failed would be an empty file, which is refused too but for a
            // wrong reason, so the setup stops here. Slot 0 of the array stays empty, as revisions
            // start at 1.
            ASSERT_FALSE(files[revision].empty()) << revision;
        }
        files[kSdbStoreRevision] = good;
        // The design inside smallFile took over the default and cleared it when it was destroyed.
        // Without this line the polygon below would not go into the target.
        SDB::SetDefaultDB(&target.db);
        // The target's own work, which no damaged file may touch.
        polygon(-100, -100, 2)->InsertArc(2, SYS_Point(-50, -600), 300);
        DBD_StringHdr* s = target.db.CreateString(4);
        std::memcpy(s->data->GetText(), "own", 4);
        before = dump(target);
        // Counted after the target's own work is in place, so any page still held after a refused
        // load shows up as a difference.
        pages = Db_PagesInUse();
    }
    void expectRefused(std::vector<uint8_t> bytes, const std::string& what)
    {
        EXPECT_EQ(load(target, std::move(bytes)), 0) << what;
        // A refusal must come with a text for the user, not just the answer 0.
        EXPECT_NE(target.db.GetFileError().GetLength(), 0) << what;
        EXPECT_EQ(dump(target), before) << what;
        // The dump shows lost or changed records but not pages left allocated by a load that
        // stopped midway; this count does.
        EXPECT_EQ(Db_PagesInUse(), pages) << what;
    }

    std::vector<uint8_t> good;
    std::vector<uint8_t> files[kSdbStoreRevision + 1]; // the small file in every store revision
    Design target;
    std::string before;
    uint32_t pages = 0;
};

TEST_F(SdbDbFileDamage, EachDamageIsRefusedAndTheDesignKept)
{
    for (const Damage& damage : kDamages) {
        // A fresh copy for each entry, so damages do not add up.
        std::vector<uint8_t> bytes = files[damage.revision];
        damage.apply(bytes);
        expectRefused(bytes, damage.name);
        // Compares the whole message, the general sentence with the reason filled in, so a damage
        // caught by some other check counts as a failure.
        EXPECT_EQ(std::string(target.db.GetFileError().GetText()), FormattedString(TR(45073).GetText(), damage.reason).GetText())
            << damage.name;
    }
}

TEST_F(SdbDbFileDamage, EveryTruncationIsRefused)
{
    for (int revision = 1; revision <= kSdbStoreRevision; ++revision) {
        const std::vector<uint8_t>& file = files[revision];
        // Runs from the empty file up to one byte short of the full one, so every field gets cut
        // at each of its bytes. The full length is left out because that file is valid.
        for (size_t size = 0; size < file.size(); ++size)
            expectRefused(std::vector<uint8_t>(file.begin(), file.begin() + long(size)),
                          "revision " + std::to_string(revision) + " cut at " + std::to_string(size));
    }
}

TEST_F(SdbDbFileDamage, TheUndamagedFileReplacesTheDesignInEveryRevision)
{
    std::string loaded;
    for (int revision = 1; revision <= kSdbStoreRevision; ++revision) {
        SCOPED_TRACE(revision);
        Design fresh;
        ASSERT_EQ(load(fresh, files[revision]), 1) << fresh.db.GetFileError().GetText();
        EXPECT_EQ(fresh.texts.GetObjectCount(), 1);
        EXPECT_EQ(fresh.objects.GetObjectCount(), 1);
        EXPECT_TRUE(Test_RunIntegrity().empty());
        // Revision 1 comes first and supplies the dump that the later revisions are compared with;
        // its own comparison is trivially true.
        if (revision == 1)
            loaded = dump(fresh);
        EXPECT_EQ(dump(fresh), loaded);
    }
    // Each fresh design cleared the default when its pass ended, so the target has to be made the
    // default again before it loads.
    SDB::SetDefaultDB(&target.db);
    // The target holds geometry and a string but no application objects, so it may be read into,
    // and its earlier work is replaced.
    ASSERT_EQ(load(target, good), 1) << target.db.GetFileError().GetText();
    EXPECT_NE(dump(target), before);
}

// Faults an application could leave in its database: written as they are, they are refused when
// read, with the reason.
TEST(SdbDbFile, InconsistentRecordsAreRefusedWithTheirReason)
{
    struct Case {
        const char* reason;
        // Works on the live design before it is saved, unlike the damages above, which change
        // bytes of a finished file.
        void (*corrupt)(Design& d);
    };
    const Case cases[] = {
        {"two group items share a geometry",
         [](Design&) {
             // Both groups are complete in themselves; the fault shows only when the reader sees
             // the same geometry claimed a second time.
             DB_Poly* shared = polygon(0, 0, 1);
             DB_GeomGroup::Create(0, 1, 1)->AddItm({Db_ToAddr(&shared->node), 0, 0});
             DB_GeomGroup::Create(0, 1, 1)->AddItm({Db_ToAddr(&shared->node), 0, 0});
         }},
        {"a circle does not hold one item", [](Design&) { DB_Circle::Create(1, SYS_Point(0, 0), 50, 0)->data->used = 0; }},
        {"a group is on a scanner list",
         [](Design& d) { d.db.GetLayer(1)->GetScanner(kObjType)->AddTailGeom(DB_GeomGroup::Create(0, 1, 1)); }},
        {"a corner lies outside the database's range", [](Design&) { polygon(0, 0, 0)->GetPoint(1)->x = 1'500'000'000; }},
        {"a text is not terminated",
         [](Design& d) {
             // The four letters fill the whole string and leave no room for a terminator.
             DBD_StringHdr* s = d.db.CreateString(4);
             std::memcpy(s->data->GetText(), "abcd", 4);
             d.objects.CreateObject(1)->string = Db_ToAddr(s);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes;
        {
            Design source;
            polygon(10, 10, 2);
            c.corrupt(source);
            // Saved as it is, so the fault reaches the file and the refusal has to come from the
            // reader.
            bytes = save(source, DBS_SAVE_AS_IS);
        }
        Design target;
        EXPECT_EQ(load(target, bytes), 0) << c.reason;
        EXPECT_NE(std::string(target.db.GetFileError().GetText()).find(c.reason), std::string::npos)
            << c.reason << ": " << target.db.GetFileError().GetText();
    }
}

// Files of every older store revision, made from today's file by the old layouts' writer, read to
// the design today's file holds, in every save mode; loaded, they are working designs that write
// today's revision.
TEST(SdbDbFileOld, EveryOldRevisionReadsToTheSameDesign)
{
    for (int revision = 1; revision < kSdbStoreRevision; ++revision)
        for (DBS_SaveMode mode : {DBS_SAVE_COLLECT, DBS_SAVE_AS_IS, DBS_SAVE_WITH_GARBAGE}) {
            SCOPED_TRACE("revision " + std::to_string(revision) + " mode " + std::to_string(mode));
            std::vector<uint8_t> bytes;
            std::string before;
            {
                Design source;
                // Below revision 4 a stack holds its prime layer only.
                fill(source, 300, 40u + uint32_t(revision * 3 + mode), revision >= 4);
                bytes = save(source, mode);
                before = dump(source);
            }
            std::vector<uint8_t> old = oldLayout(bytes, revision);
            ASSERT_FALSE(old.empty());
            // Byte 11 is the low byte of the store word, where the revision stands; it shows that
            // the file under test really is an old one.
            EXPECT_EQ(old[11], revision);
            Design target;
            ASSERT_EQ(load(target, old, 0), 1) << target.db.GetFileError().GetText();
            EXPECT_EQ(dump(target), before);
            EXPECT_EQ(target.db.GetAllowSaveGarbageFlag(), 1);
            EXPECT_TRUE(Test_RunIntegrity().empty());
            std::vector<uint8_t> again = save(target, DBS_SAVE_AS_IS);
            // Saving goes by the current layout whatever was loaded, so an old file is brought up
            // to date by its first save.
            EXPECT_EQ(again[11], kSdbStoreRevision);
            Design third;
            ASSERT_EQ(load(third, again), 1) << third.db.GetFileError().GetText();
            EXPECT_EQ(dump(third), before);
            third.db.EnableDBUndo(1);
            Test_RandomEditor editor(third.db, third.objects, 7);
            for (int i = 0; i < 100; ++i)
                editor.Edit();
            third.db.CollectGarbage();
            EXPECT_TRUE(Test_RunIntegrity().empty());
        }
}

// An old file knows no large blocks of points; a text longer than a page is a large block after
// the strings' pages in every revision.
TEST(SdbDbFileOld, LongTextsOfOldFilesAreKept)
{
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> bigPoints;
    std::string before;
    {
        Design source;
        std::string text(100000, 'q');
        // A different last character makes a cut or shifted tail visible, which 100000 equal
        // letters would hide in part.
        text[99999] = 'z';
        TestObject* o = source.objects.CreateObject(3);
        DBD_StringHdr* s = source.db.CreateString(int32_t(text.size()) + 1);
        std::memcpy(s->data->GetText(), text.c_str(), text.size() + 1);
        o->string = Db_ToAddr(s);
        polygon(0, 0, 1)->InsertArc(0, SYS_Point(500, -100), 520);
        before = dump(source);
        // This save comes before the large polygon is added; the second one includes it. The same
        // source thus gives a file the old layouts can hold and one they cannot.
        bytes = save(source, DBS_SAVE_AS_IS);
        std::vector<SYS_Point> corners;
        for (int32_t i = 0; i < 12000; ++i)
            corners.emplace_back(i * 10, (i % 2) * 50);
        DB_Poly::Create(static_cast<int32_t>(corners.size()), 1, corners.data(), 0, 0);
        bigPoints = save(source, DBS_SAVE_AS_IS);
    }
    for (int revision = 1; revision < kSdbStoreRevision; ++revision) {
        SCOPED_TRACE(revision);
        EXPECT_TRUE(oldLayout(bigPoints, revision).empty());
        Design target;
        ASSERT_EQ(load(target, oldLayout(bytes, revision)), 1) << target.db.GetFileError().GetText();
        EXPECT_EQ(dump(target), before);
        EXPECT_TRUE(Test_RunIntegrity().empty());
    }
}

// Before large blocks every data page was 64 KB: the size its record gives is not read.
TEST(SdbDbFileOld, AnOldDataPageIs64KBWhateverItsRecordSays)
{
    std::vector<uint8_t> bytes;
    std::string before;
    {
        Design source;
        polygon(0, 0, 0)->InsertArc(2, SYS_Point(700, 900), -410);
        DB_Circle::Create(1, SYS_Point(3000, 3000), 400, 0);
        before = dump(source);
        bytes = save(source, DBS_SAVE_COLLECT);
    }
    for (int32_t size : {0, 12345, 3 * 65536}) {
        std::vector<uint8_t> old = oldLayout(bytes, 4);
        // Makes sure the word at this offset is the page size before it is overwritten; a wrong
        // offset would spoil another field and the test would mislead.
        ASSERT_EQ(wordAt(old, oldBlockAt(old) - 12), 65536);
        setWord(old, oldBlockAt(old) - 12, size);
        Design target;
        ASSERT_EQ(load(target, old), 1) << size << ": " << target.db.GetFileError().GetText();
        EXPECT_EQ(dump(target), before);
        // One page and no large block, even with a size word of 196608, which in the current
        // layout would not describe an ordinary page.
        EXPECT_EQ(target.db.GetLayer(0)->GetDataPool().GetDataPageCount(), 1);
        EXPECT_EQ(target.db.GetLayer(0)->GetDataPool().GetLargeBlockCount(), 0);
    }
}

TEST(SdbTextOwner, TheIteratorAnswersForTheTextWhoseBoxItWalks)
{
    Design d;
    TextObject* t = addText(d, 4, "C12", 1);
    DBD_GeomHdr* box = t->text.geometry.GetGeometry();
    ASSERT_NE(box, nullptr);
    ODB_GeomIter it(&box->node);
    SYS_String text;
    EXPECT_EQ(it.GetParentText(), &t->text);
    EXPECT_EQ(it.GetText(&text), 1);
    EXPECT_STREQ(text.GetText(), "C12");
    // addText sets the height to 400 + id and the position's x to 1000 * id, hence 404 here and
    // 4000 below.
    EXPECT_EQ(it.GetTextHeight(), 404);
    EXPECT_EQ(it.GetTextWidth(), 20);
    EXPECT_EQ(it.GetTextOrigin().x, t->text.GetStringOrigin().x);
    EXPECT_EQ(it.GetTextPosition().origin.x, 4000);
    // Geometry that is no text's box, owned or not, has no text.
    DB_Poly* loose = polygon(0, 0, 1);
    TestObject* o = d.objects.CreateObject(1);
    DB_Poly* owned = polygon(0, 5000, 1);
    Test_AttachGeometry(d.db, *o, owned);
    // One polygon has no owner and the other belongs to an ordinary object, so having an owner is
    // not enough to be taken for a text's box.
    for (DBD_GeomHdr* h : {static_cast<DBD_GeomHdr*>(loose), static_cast<DBD_GeomHdr*>(owned)}) {
        ODB_PolyGeomIter p(&h->node);
        // Filled beforehand so that the empty result proves GetText cleared the string and did not
        // merely leave it alone.
        text = SYS_String("x");
        EXPECT_EQ(p.GetParentText(), nullptr);
        EXPECT_EQ(p.GetText(&text), 0);
        EXPECT_STREQ(text.GetText(), "");
        EXPECT_EQ(p.GetTextHeight(), 0);
        EXPECT_EQ(p.GetTextPosition().origin.x, 0);
    }
}

} // namespace
