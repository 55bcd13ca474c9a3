/*
 * Exercises the small building blocks under an ODB job one at a time: linked lists, index maps,
 * names, dynamic text, attribute definitions and values, fonts, transforms, file helpers and name
 * tables. Parser tests feed text from memory and compare the error count, the parsed records and
 * often the text written back. File tests build their trees in scratch folders, and one of them
 * changes HOME for a while. Tests whose input provokes messages mostly open the message catalogue
 * before they parse.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "odb/odb_attr.h"
#include "model/comp.h"
#include "odb/odb_files.h"
#include "odb/odb_font.h"
#include "odb/odb_names.h"
#include "odb/odb_object.h"
#include "odb/odb_string.h"
#include "odb_test_support.h"

namespace {

using archive_test::exists;
using archive_test::ScratchFolder;
using archive_test::writeFile;

// A list element with a number to tell it by. Clone returns a new Node, so a copied list can have
// elements of the right derived type.
struct Node : OdbListNode {
    explicit Node(int v) : value(v) {}
    Node* Clone() const override { return new Node(*this); }
    int value;
};

// Joins the numbers in list order without a separator, so 0, 1, 2 reads "012"; this is clear only
// for single digits. The cast requires that the list holds nothing but Node elements.
std::string values(const OdbList& list)
{
    std::string out;
    for (OdbListNode* n = list.First(); n; n = n->next())
        out += std::to_string(static_cast<Node*>(n)->value);
    return out;
}

TEST(OdbList, InsertUnlinkTakeAllAndClone)
{
    OdbList list;
    auto* first = new Node(1);
    // In an empty list the new element becomes both the first and the last.
    list.InsertBefore(first, nullptr);
    EXPECT_EQ(list.First(), first);
    EXPECT_EQ(list.Last(), first);
    list.Append(new Node(3));
    list.InsertBefore(new Node(2), list.Last());
    // A null position means the front of the list, not its end: 0 lands before 1.
    list.InsertBefore(new Node(0), nullptr);
    EXPECT_EQ(values(list), "0123");
    EXPECT_EQ(list.Count(), 4);
    // Unlink hands the element back to the caller, who then has to delete it.
    delete list.Unlink(list.Last());
    EXPECT_EQ(values(list), "012");
    OdbList* other = new OdbList;
    // The list passed with true comes from new and isn't deleted here. The one on the stack below
    // is passed with false and is still used afterwards, emptied.
    list.TakeAll(other, true); // empty: nothing changes
    EXPECT_EQ(list.Count(), 3);
    OdbList more;
    more.Append(new Node(7));
    list.TakeAll(&more, false);
    EXPECT_TRUE(more.IsEmpty());
    EXPECT_EQ(values(list), "0127");
    OdbList copy(list);
    EXPECT_EQ(values(copy), "0127");
    OdbList single;
    single.Append(new Node(5));
    // Taking out the only element must clear both ends, or Last would still point at the deleted
    // one.
    delete single.Unlink(single.First());
    EXPECT_EQ(single.First(), nullptr);
    EXPECT_EQ(single.Last(), nullptr);
    EXPECT_EQ(single.Count(), 0);
}

TEST(OdbList, CopyKeepsLinksUntilAppended)
{
    OdbList list;
    auto* a = new Node(1);
    list.Append(a);
    list.Append(new Node(2));
    // Copying an element copies its link too, so the copy points into a list it isn't part of.
    Node copy(*a);
    EXPECT_EQ(copy.next(), a->next());
    OdbList other;
    auto* appended = new Node(copy);
    // Append has to clear that stale link; otherwise walking the second list would run on into the
    // elements of the first.
    other.Append(appended);
    EXPECT_EQ(appended->next(), nullptr);
    // The iterator starts before the first element, so Current is null until Next has been called.
    OdbListIter it(&list);
    EXPECT_EQ(it.Current(), nullptr);
    EXPECT_EQ(it.Next(), a);
    EXPECT_EQ(it.Next(), list.Last());
    EXPECT_EQ(it.Next(), nullptr);
    it.Restart();
    EXPECT_EQ(it.Next(), a);
    OdbListIter none(nullptr);
    EXPECT_EQ(none.Next(), nullptr);
}

TEST(OdbIndexMap, FindsBeforeAndAfterSorting)
{
    int objects[4];
    OdbIndexMap map;
    ASSERT_TRUE(map.Reserve(3));
    // Added from the back: objects[3] gets index 0, objects[2] gets 1 and objects[1] gets 2. The
    // map is then at its reserved size and refuses a fourth.
    for (int i = 3; i > 0; --i)
        ASSERT_TRUE(map.Add(&objects[i]));
    EXPECT_FALSE(map.Add(&objects[0]));
    int index = -1;
    ASSERT_TRUE(map.Find(&objects[1], &index));
    EXPECT_EQ(index, 2);
    // Sorting may change how entries are found but not their numbers: objects[3] keeps index 0,
    // although it has the highest address of the three.
    map.Sort();
    ASSERT_TRUE(map.Find(&objects[3], &index));
    EXPECT_EQ(index, 0);
    EXPECT_FALSE(map.Find(&objects[0], &index));
}

TEST(OdbNames, LegalNamesAtTheLengthLimit)
{
    EXPECT_TRUE(Odb_IsLegalName(std::string(64, 'a')));
    EXPECT_FALSE(Odb_IsLegalName(std::string(65, 'a')));
    EXPECT_FALSE(Odb_IsLegalName(""));
    EXPECT_TRUE(Odb_IsLegalName("comp_+_top.x-1"));
    for (const char* bad : {"a/b", "..x/", "a b", "a\\b", "\xc3\xa9"})
        EXPECT_FALSE(Odb_IsLegalName(bad)) << bad;
}

TEST(OdbNames, MakeLegalUniqueCutsReplacesAndNumbers)
{
    // Seventy characters are cut to 60 and the two blanks become underscores. That name is taken,
    // so "_1" follows, and the 62 characters stay within the limit of 64.
    std::string base(70, 'x');
    base[3] = ' ';
    base[10] = ' ';
    std::string first = base.substr(0, 60);
    first[3] = first[10] = '_';
    std::string name = base;
    Odb_MakeLegalUnique(name, {first});
    EXPECT_EQ(name, first + "_1");
    name = "a b";
    // Names clash regardless of case: "a_b" is taken by "A_B" and "a_b_1" by itself, so the number
    // goes on to 2.
    Odb_MakeLegalUnique(name, {"A_B", "a_b_1"});
    EXPECT_EQ(name, "a_b_2");
    name = "free";
    Odb_MakeLegalUnique(name, {"other"});
    EXPECT_EQ(name, "free");
}

TEST(OdbNames, ItemsAreTakenAsTheyStand)
{
    EXPECT_EQ(Odb_CountItems(""), 0);
    EXPECT_EQ(Odb_CountItems("a"), 1);
    // Blanks aren't trimmed and empty items count, also the one after the last semicolon: "a", "",
    // "b", " c" and "".
    auto items = Odb_SplitItems("a;;b; c;");
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[1], "");
    EXPECT_EQ(items[3], " c");
    EXPECT_EQ(items[4], "");
}

TEST(OdbDynamicText, MacrosExpandInTableOrder)
{
    OdbDynamicContext c;
    c.job = "board", c.step = "pcb", c.layer = "top";
    c.year = 2027, c.month = 1, c.day = 2, c.hour = 4, c.minute = 5;
    c.xInch = 1, c.yInch = 0.5, c.decimals = 3;
    // Returning false for an unknown name leaves the macro in the text as written, as the
    // "$$.missing" row expects.
    c.attribute = [](std::string_view name, std::string* text) {
        if (name != ".customer")
            return false;
        *text = "ACME";
        return true;
    };
    // A macro needs no word end after it, so "$$jobX" gives "boardX". "$$date-mmddyy" has no form
    // of its own: "$$date" matches and the rest stays as text. "$$x_mm" has to be tried before
    // "$$x", or 1 inch would come out as "1.000_mm" instead of "25.400". Hours and minutes are
    // padded with a blank, not a zero.
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"$$DATE", "01/02/27"},
        {"$$date-ddmmyyyy", "02/01/2027"},
        {"$$date-ddmmyy", "02/01/27"},
        {"$$date-mmddyyyy", "01/02/2027"},
        {"$$date-mmddyy", "01/02/27-mmddyy"},
        {"$$time", " 4: 5"},
        {"$$jobX $$step/$$layer", "boardX pcb/top"},
        {"$$x_mm $$x $$y_mm $$y", "25.400 1.000 12.700 0.500"},
        {"by $$.customer now", "by ACME now"},
        {"$$.missing x", "$$.missing x"},
        {"cost $5 and $", "cost $5 and $"},
        {"$$", "$$"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(Odb_ExpandDynamicText(r.in, c), r.out) << r.in;
}

// Parses attribute definitions from text and returns them even when some were faulty; the error
// count is passed on only if the caller asks for it.
OdbAttrDefFile definitions(const std::string& text, int* errors = nullptr)
{
    odb_test::openCatalogue();
    OdbAttrDefFile file;
    int e = Odb_ParseStructuredText(file, "attr", text, nullptr);
    if (errors)
        *errors = e;
    return file;
}

TEST(OdbAttributes, EntitiesAreReadAsBitsAndWrittenInBitOrder)
{
    int errors = 0;
    OdbAttrDefFile file = definitions("TEXT {\nNAME=a\nENTITY=JOB;LAYER\n}\nTEXT {\nNAME=b\nENTITY=ALL\n}\n"
                                      "TEXT {\nNAME=c\nENTITY=JOB; STEP\n}\nTEXT {\nNAME=d\nENTITY=\n}\n", &errors);
    // JOB is bit 1 and LAYER is bit 8, the first and fourth names in the full list below; ALL sets
    // all eight bits.
    EXPECT_EQ(file.Find("a")->Entities(), 1u | 8u);
    EXPECT_EQ(file.Find("b")->Entities(), 0xFFu);
    EXPECT_EQ(Odb_EntityText(file.Find("b")->Entities()), "JOB;STEP;SYMBOL;LAYER;STACKUP;WHEEL;FEATURE;COMPONENT");
    EXPECT_EQ(file.Find("c")->Entities(), 1u);
    EXPECT_EQ(errors, 2); // " STEP" unknown, empty list
}

TEST(OdbAttributes, OptionDefaultMustBeAnOption)
{
    int errors = 0;
    OdbAttrDefFile file = definitions("OPTION {\nNAME=.drill\nENTITY=FEATURE\nOPTIONS=plated;non_plated;via\n"
                                      "DELETED=NO;YES;NO\nDEF=blind\n}\n", &errors);
    // The lookup ignores case. A default that isn't among the options costs one error and gives
    // -1, but the definition and its three options are kept.
    const OdbAttrDef* def = file.Find(".DRILL");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->Options().size(), 3u);
    EXPECT_TRUE(def->Deleted()[1]);
    EXPECT_EQ(def->DefaultOption(), -1);
    EXPECT_EQ(errors, 1);
}

TEST(OdbAttributes, ListValuesTakeTheirKindFromTheDictionary)
{
    OdbAttrDictionary dict;
    Odb_ParseStructuredText(dict.system, "sys",
                            "BOOLEAN {\nNAME=.smd\nENTITY=ALL\n}\nFLOAT {\nNAME=.h\nENTITY=ALL\nUNITS=INCH_MM\n}\n"
                            "OPTION {\nNAME=.side\nENTITY=ALL\nOPTIONS=top;bottom\n}\nINTEGER {\nNAME=.n\nENTITY=ALL\n}\n"
                            "TEXT {\nNAME=.comp\nENTITY=ALL\n}\n", nullptr);
    // A leading dot is part of the name, so ".comp" and "comp" are two attributes, one from each
    // dictionary.
    Odb_ParseStructuredText(dict.user, "user", "TEXT {\nNAME=comp\nENTITY=ALL\n}\n", nullptr);
    EXPECT_NE(dict.FindDefinition(".comp"), dict.FindDefinition("comp"));
    EXPECT_EQ(dict.FindDefinition(".h")->Units(), 1);
    // The list refers to the dictionary for the kind of each value, so both parts are filled
    // before it is parsed.
    OdbAttrValueList list(&dict);
    OdbErrorLog log;
    int errors = Odb_ParseStructuredText(list, "attrlist",
                                         ".smd=yes\n.h = 0.25\n.side=BOTTOM\n.n=12\ncomp=R1\n.nope=1\n.smd=maybe\n", &log);
    // The two errors are the undefined ".nope" and "maybe", which is no boolean. The bad second
    // ".smd" leaves the earlier "yes" in place, as the next check shows.
    EXPECT_EQ(errors, 2);
    EXPECT_TRUE(list.FindValue(".SMD")->boolean);
    EXPECT_EQ(list.FindValue(".h")->FormatValue(), "0.250000");
    // "BOTTOM" matches the option at index 1 regardless of case, and the text shown is the
    // dictionary's spelling.
    EXPECT_EQ(list.FindValue(".side")->option, 1);
    EXPECT_EQ(list.FindValue(".side")->DisplayText(), "bottom");
    EXPECT_EQ(list.FindValue(".n")->integer, 12);
    EXPECT_EQ(list.FindValue("comp")->text, "R1");
    EXPECT_EQ(list.FindValue(".nope"), nullptr);
    bool named = false;
    for (const std::string& line : log.Lines())
        named = named || line.find(".nope") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST(OdbFont, ReadsCharactersAndWritesBackAsRead)
{
    odb_test::openCatalogue();
    // The numbers and spacing differ from what the writer itself would produce, so an equal result
    // below proves that an unchanged font is written back as its original text.
    const std::string text = "XSIZE  0.302000\nYSIZE  0.302000\nOFFSET 0.000000\nCHAR !\n"
                             "LINE 0.0 0.0 0.0 0.2 P R 0.012\nLINE 0 0 0 0 N S 0.02\nECHAR\nCHAR A\nECHAR\n";
    OdbFontHeader font;
    EXPECT_EQ(Odb_ParseFontText(font, "standard", text, nullptr), 0);
    ASSERT_EQ(font.chars.size(), 2u);
    EXPECT_EQ(font.chars[0].code, '!');
    EXPECT_DOUBLE_EQ(font.xSize, 0.302);
    EXPECT_TRUE(font.chars[0].lines[1].negative);
    EXPECT_FALSE(font.chars[0].lines[1].round);
    EXPECT_DOUBLE_EQ(font.StrokeWidth(), 0.012);
    // A character without lines has no width to take, so it gets the default.
    EXPECT_DOUBLE_EQ(font.chars[1].StrokeWidth(), kOdbDefaultStrokeWidth);
    EXPECT_EQ(Odb_FontText(font), text);
    OdbFontHeader moved = font;
    // Changing one coordinate is enough to make the writer drop the original text and format all
    // records anew: XSIZE then has one blank and four decimals.
    moved.chars[0].lines[0].y2 = 0.3;
    EXPECT_EQ(Odb_FontText(moved).find("XSIZE 0.3020\n"), 0u);
    font.chars.pop_back();
    std::string canonical = Odb_FontText(font);
    // LineCount must agree with the formatted text, including the blank line after OFFSET: here 8
    // lines, three of header, one blank and four for the character.
    EXPECT_EQ(font.LineCount(), std::count(canonical.begin(), canonical.end(), '\n'));
    EXPECT_EQ(Odb_FontText(font), "XSIZE 0.3020\nYSIZE 0.3020\nOFFSET 0.0000\n\nCHAR !\n"
                                  "LINE 0.0000 0.0000 0.0000 0.2000 P R 0.0120\nLINE 0.0000 0.0000 0.0000 0.0000 N S 0.0200\nECHAR\n");
}

TEST(OdbFont, UnknownLinesAndAMissingEcharAreReported)
{
    odb_test::openCatalogue();
    OdbFontHeader font;
    // One error is for the BOGUS line, the other for the end of the text inside a character, which
    // is kept with the line it has.
    EXPECT_EQ(Odb_ParseFontText(font, "standard", "XSIZE 1\nBOGUS 2\nCHAR x\nLINE 0 0 1 1 P R 0.1\n", nullptr), 2);
    ASSERT_EQ(font.chars.size(), 1u);
    EXPECT_EQ(font.chars[0].lines.size(), 1u);
}

TEST(OdbTransform, QuarterTurnsMirrorAndCompose)
{
    OdbTransform t;
    t.Rotate(-90);
    OdbTransform u;
    u.Rotate(270);
    EXPECT_EQ(std::tie(t.a, t.b, t.c, t.d), std::tie(u.a, u.b, u.c, u.d));
    OdbTransform id;
    // Only quarter turns are taken; 45 degrees leaves the identity.
    id.Rotate(45);
    EXPECT_EQ(std::tie(id.a, id.b, id.c, id.d), std::make_tuple(1, 0, 0, 1));
    OdbTransform r;
    r.Rotate(90);
    EXPECT_EQ(std::tie(r.a, r.b, r.c, r.d), std::make_tuple(0, -1, 1, 0));
    // With the turn above this makes four, which must end exactly at the identity.
    for (int i = 0; i < 3; ++i)
        r.Rotate(90);
    EXPECT_EQ(std::tie(r.a, r.b, r.c, r.d), std::make_tuple(1, 0, 0, 1));
    r.Rotate(90);
    r.Mirror(true);
    r.Mirror(true);
    EXPECT_EQ(std::tie(r.a, r.b, r.c, r.d), std::make_tuple(0, -1, 1, 0));
    r.originX = 5;
    // The origin of r, 5, isn't carried into the result, though its rotation is.
    OdbTransform c = r.Compose(OdbTransform());
    EXPECT_EQ(std::tie(c.a, c.b, c.c, c.d, c.originX), std::make_tuple(0, -1, 1, 0, 0));
    // x is 0 * 10 - 1 * 20 + 5 = -15 and y is 1 * 10 + 0 * 20 = 10.
    OdbPointUnits p = r.ApplyUnits({10, 20});
    EXPECT_EQ(p.x, -15);
    EXPECT_EQ(p.y, 10);
}

// Sums that leave 32 bits stay within the coordinate limit: just below, at and above it.
TEST(OdbTransform, ApplyUnitsClampsAtTheCoordinateLimit)
{
    OdbTransform t;
    t.originX = kOdbCoordLimit;
    struct Row {
        int32_t x;
        int32_t want;
    } rows[] = {{-1, kOdbCoordLimit - 1}, {0, kOdbCoordLimit}, {1, kOdbCoordLimit}, {INT32_MAX, kOdbCoordLimit}};
    for (const Row& r : rows)
        EXPECT_EQ(t.ApplyUnits({r.x, 0}).x, r.want) << r.x;
    t.originX = -kOdbCoordLimit;
    // Point, offset and origin are all far negative, so the sum has to be clamped rather than wrap
    // round to a positive value.
    EXPECT_EQ(t.ApplyUnitsOffset({INT32_MIN, 0}, {INT32_MIN, 0}).x, -kOdbCoordLimit);
    // Inches become units at 12,700,000 to the inch, and the origin is stored with its sign
    // turned: 1.0 gives -12,700,000 and -0.5 gives 6,350,000.
    t.SetOrigin(1.0, -0.5);
    EXPECT_EQ(t.originX, -12'700'000);
    EXPECT_EQ(t.originY, 6'350'000);
    EXPECT_EQ(Odb_InchToUnits(1e9), kOdbCoordLimit);
    EXPECT_EQ(Odb_InchToUnits(-1e9), -kOdbCoordLimit);
}

TEST(OdbApertureCache, EntriesMatchByNameRotationAndMirror)
{
    // The last field takes no part in the match (3 against -1 still matches), and the name is
    // compared without regard to case.
    OdbApertureCacheEntry a{"R10", 90, false, 3};
    EXPECT_TRUE(a.Matches({"r10", 90, false, -1}));
    EXPECT_FALSE(a.Matches({"r10", 0, false, 3}));
    EXPECT_FALSE(a.Matches({"r10", 90, true, 3}));
}

TEST(OdbFiles, JobDirectoryNeedsTheMatrixFile)
{
    ScratchFolder root;
    ASSERT_EQ(mkdir((root / "job").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root / "job/matrix").c_str(), 0700), 0);
    EXPECT_FALSE(Odb_IsJobDirectory(root / "job"));
    // A folder at matrix/matrix isn't enough; it has to be a file.
    ASSERT_EQ(mkdir((root / "job/matrix/matrix").c_str(), 0700), 0);
    EXPECT_FALSE(Odb_IsJobDirectory(root / "job"));
    ASSERT_EQ(rmdir((root / "job/matrix/matrix").c_str()), 0);
    ASSERT_TRUE(writeFile(root / "job/matrix/matrix", "STEP {\n}\n"));
    EXPECT_TRUE(Odb_IsJobDirectory(root / "job"));
    // The trailing "/." must be dropped before splitting, or the job's name would be ".". The path
    // is changed in place to the parent folder.
    std::string path = root / "job/.";
    std::string name;
    ASSERT_TRUE(Odb_SplitJobDirectory(path, &name));
    EXPECT_EQ(name, "job");
    EXPECT_EQ(path, root.path());
}

// Removal goes through links without following them: the tree a link points to is untouched.
TEST(OdbFiles, RemoveTreeNeverFollowsALink)
{
    ScratchFolder outside;
    ScratchFolder root;
    ASSERT_TRUE(writeFile(outside / "keep", "keep\n"));
    std::string tree = root / "tree";
    ASSERT_EQ(mkdir(tree.c_str(), 0700), 0);
    // The folder lacks write permission, which must not stop the removal.
    ASSERT_EQ(mkdir((tree + "/sub").c_str(), 0500), 0);
    ASSERT_EQ(symlink(outside.path().c_str(), (tree + "/link").c_str()), 0);
    ASSERT_EQ(symlink((outside / "keep").c_str(), (tree + "/file_link").c_str()), 0);
    ASSERT_TRUE(writeFile(tree + "/a", "a"));
    EXPECT_TRUE(Odb_RemoveTree(tree));
    EXPECT_FALSE(exists(tree));
    EXPECT_EQ(archive_test::readFile(outside / "keep"), "keep\n");
    // A link given as the tree itself is treated like one inside it: its target keeps its files.
    std::string link = root / "only_link";
    ASSERT_EQ(symlink(outside.path().c_str(), link.c_str()), 0);
    EXPECT_TRUE(Odb_RemoveTree(link));
    EXPECT_TRUE(exists(outside / "keep"));
}

TEST(OdbFiles, RemoveTreeRefusesRootHomeAndTheTemporaryRoot)
{
    ScratchFolder home;
    const char* oldHome = std::getenv("HOME");
    std::string saved = oldHome ? oldHome : "";
    // HOME points at a scratch folder here, so if the refusal failed, only that folder would be
    // lost.
    setenv("HOME", home.path().c_str(), 1);
    EXPECT_FALSE(Odb_RemoveTree(home.path()));
    EXPECT_FALSE(Odb_RemoveTree(home.path() + "/."));
    EXPECT_TRUE(exists(home.path()));
    setenv("HOME", saved.c_str(), 1);
    for (const char* refused : {"/", "", "relative/path", "/tmp", "/tmp/"})
        EXPECT_FALSE(Odb_RemoveTree(refused)) << refused;
    EXPECT_TRUE(exists("/tmp"));
}

} // namespace

namespace {

// Reads the name tables of a features head: "$" symbols then "@" attribute names.
class TableReader : public OdbRecordSource {
public:
    // Each Read consumes the lines with its own marker and leaves the type of the first line that
    // isn't its own in type. The calls therefore have to follow the order of the tables in the
    // file, and rest ends up with the type of the first record after them.
    bool ReadRecords(OdbMappedFile& f, const std::string& first) override
    {
        std::string type = first;
        symbols.Read(f, &type);
        attributes.Read(f, &type);
        rest = type;
        return true;
    }
    const char* TokenCharacters() const override { return "$@&;="; }
    OdbNameTable symbols{'$'};
    OdbNameTable attributes{'@'};
    std::string rest;
};

TEST(OdbNameTable, EntriesTakeSlotsInReadOrder)
{
    odb_test::openCatalogue();
    TableReader reader;
    OdbMappedFile f(nullptr, &reader);
    f.OpenText("features", "$0 r10\n$5 s20\n@0 .smd\n#\nL 0 0 1 1 0 P 0\n");
    EXPECT_TRUE(f.ReadAll());
    ASSERT_EQ(reader.symbols.Size(), 2);
    // The slot is the reading position, not the number in the file: "$5" is the second entry, so
    // it is in slot 1 and slot 5 is empty.
    EXPECT_EQ(reader.symbols.EntryAt(1)->name, "s20");
    EXPECT_EQ(reader.symbols.EntryAt(1)->number, 5);
    EXPECT_EQ(reader.symbols.EntryAt(5), nullptr);
    EXPECT_EQ(reader.symbols.EntryAt(-1), nullptr);
    EXPECT_EQ(reader.attributes.EntryAt(0)->name, ".smd");
    EXPECT_EQ(reader.rest, "L");
    OdbMappedFile w(nullptr, nullptr);
    w.OpenWrite("");
    // Writing uses the stored number, so "$5" comes back as 5 and not as its slot.
    reader.symbols.Write(w);
    EXPECT_EQ(w.Written(), "$0 r10\n$5 s20\n");
    // SetEntry can't extend the table: with two entries, slot 2 is one past the end.
    EXPECT_FALSE(reader.symbols.SetEntry(2, {'$', 2, "x"}));
    OdbNameTable empty('&');
    OdbMappedFile e(nullptr, nullptr);
    e.OpenWrite("");
    empty.Write(e);
    EXPECT_EQ(e.Written(), "");
}

} // namespace

namespace {

// Components are numbered in the map of their side: mirror codes 1 and 2 are the bottom.
TEST(OdbDesignIndex, ComponentsAreLookedUpByTheirSide)
{
    PlacedComp top {};
    PlacedComp bottom {};
    PlacedComp flipped {};
    PlacedComp rotated {};
    bottom.mirror = 1;
    flipped.mirror = 2;
    rotated.mirror = 3;
    OdbDesignIndex index;
    // Each map needs its room reserved before the first Add. The numbers follow the order of
    // adding within one side, so top and bottom each have a component 0 and a component 1.
    index.topComps.Reserve(2);
    index.topComps.Add(&top);
    index.topComps.Add(&rotated);
    index.bottomComps.Reserve(2);
    index.bottomComps.Add(&bottom);
    index.bottomComps.Add(&flipped);
    index.topComps.Sort();
    index.bottomComps.Sort();
    EXPECT_EQ(index.ComponentNumber(&top), 0);
    EXPECT_EQ(index.ComponentNumber(&rotated), 1);
    EXPECT_EQ(index.ComponentNumber(&bottom), 0);
    EXPECT_EQ(index.ComponentNumber(&flipped), 1);
    // A null component, net or package gives -1, which can't be mistaken for a number in a map.
    EXPECT_EQ(index.ComponentNumber(nullptr), -1);
    EXPECT_EQ(index.NetNumber(nullptr), -1);
    EXPECT_EQ(index.PackageNumber(nullptr), -1);
}

} // namespace
