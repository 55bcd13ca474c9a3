/*
 * Adds to an already built fixture design the records that only the design file's own sections
 * carry, and gives the tests in-memory saving and reading. DsnTest_AddFileRecords runs the four
 * helpers on the workspace and layers held by the FixtureDesign, so those must exist first.
 * DsnTest_Save turns the workspace into text, and the two read functions feed such text back
 * through a memory source, which lets a test compare one save with the next.
 */
#include "designfile/dsn_test_fixture.h"

#include "designfile/dsn_lex.h"
#include "model/cmpst.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/lset.h"
#include "model/note.h"
#include "model/text_style.h"
#include "model/vertex.h"
#include "platform/os/os_path.h"
#include "support/test_paths.h"

namespace {

void addComposites(Workspace* w, FixtureDesign* f)
{
    // Indexes 0, 3 and 4 are used, leaving a gap at 1 and 2. Composite 3 has a name but no
    // entries, composite 4 an entry but no name.
    CompositeList* list = Cmpst_DesignList(w);
    Composite* c = Cmpst_GetOrCreate(list, 0);
    Cmpst_SetName(c, "Top side");
    c->background = kCmpstClear;
    Cmpst_SetEntryLayer(c, 0, f->top);
    Cmpst_SetEntryLayer(c, 2, f->silk);
    // The entry is looked up and dereferenced directly, which relies on the call above having
    // filled index 2.
    Cmpst_FindEntry(c, 2)->polarity = kCmpstClear;
    Cmpst_SetMirrored(c, 1);
    Composite* unused = Cmpst_GetOrCreate(list, 3);
    Cmpst_SetName(unused, "Empty");
    Composite* second = Cmpst_GetOrCreate(list, 4);
    Cmpst_SetEntryLayer(second, 0, f->bottom);
}

void addLayerSets(Workspace* w, FixtureDesign* f)
{
    LayerSetHead* head = LSet_DesignList(w);
    head->thruDrill = f->nc;
    LayerSet* set = LSet_GetOrCreate(head, 1);
    LSet_SetName(set, "Stackup");
    set->type = kLSetStackup;
    LSet_SetMember(set, 1, f->top);
    LSet_SetMember(set, 2, f->inner);
    // Position 3 is skipped, so the members' positions 1, 2 and 4 differ from a plain running
    // count.
    LSet_SetMember(set, 4, f->bottom);
    LayerSet* span = LSet_GetOrCreate(head, 2);
    span->type = kLSetBlindBuried;
    span->drillLayer = f->nc;
    LSet_SetMember(span, 1, f->top);
    LSet_GetOrCreate(head, 3); // no members: left out
}

void addTextRecords(Workspace* w)
{
    // Quotes here and a backslash in the next line are characters that a quoted field has to carry
    // through a save and a read.
    Note* note = Note_Begin(w, "Fab \"A\"");
    Note_AddLine(note, "Finish: ENIG \\ HASL");
    Note_AddLine(note, "Say \"hello\"");
    Note_Begin(w, "Empty");
    FontRec* font = Font_Add(w, "STROKE.EFN", "Stroke", 65, 66);
    font->flags = kFontLoaded;
    font->metrics[0] = 30;
    font->metrics[1] = 24;
    font->metrics[2] = 8;
    Glyph* a = Font_InitGlyph(font, 65, 20);
    SList* v = Node_NewList();
    // Nine vertices with x = 2i and y cycling through 0, 1, 2: i = 4 gives (8, 1). Only the first
    // has its last argument set to 1.
    for (int i = 0; i < 9; ++i)
        Vtx_Append(v, i * 2, i % 3, static_cast<uint8_t>(i == 0 ? 1 : 0));
    Font_GlyphAddStroke(a, v, kStrokeLine);
    FontRec* unused = Font_Add(w, "UNUSED.EFN", "Unused", 65, 65);
    unused->flags = kFontLoaded;
    Font_InitGlyph(unused, 65, 5);
    TextStyle style = TextStyle_Default();
    style.font = font;
    style.height = 5000;
    style.rotation = 90.0;
    style.justification = kTextJustFit | kTextJustLeft;
    SList* items = Dsn_Items(w);
    DrawAttr attr{Layer_Find(w->layers, 4), 1, 0, -1};
    Item_CreateText(w, items, "Q\\ \"x\"\rNext", 100, 200, 300, 200, &style, &attr, nullptr, 1);
}

void addSettings(Workspace* w, FixtureDesign* f)
{
    WsSettings* s = w->settings;
    s->unit = 1;
    // Single elements at differing indexes are set in these arrays, so a value read back into the
    // wrong place shows up.
    s->viewFilmBox[3] = 1;
    s->viewTestPoints[7][2] = 1;
    s->viewPartOutlineBottom[5] = 2;
    s->gridPresets[2][4] = WsGridPreset{1, 2, 3, 4};
    s->sectorAngle = 22.5;
    s->millAddLine = 1;
    Str_CopyN(s->millAddLineText, "M47 hello", kWsLineTextSize);
    Str_CopyN(s->drillHeader, "my header.txt", kWsPathSize);
    Str_CopyN(s->excellonPointEx, "D10,\"D11\"", kWsLineTextSize);
    w->view->centre[0] = WsXY{12345, -678};
    s->textStyle.height = 4000;
    Layer_SetFileName(f->top, "top copper.gbr");
    Layer_SetMirrored(f->top, 1);
    Layer_SetFileName(f->inner, "inner.gbr");
    Layer_SetNegative(f->inner, 1);
    f->silk->fixture = 1;
    Dsn_Of(w)->originX = 500;
    SList* border = Node_NewList();
    Vtx_Append(border, 0, 0, 0);
    Vtx_Append(border, 100000, 0, 0);
    Vtx_Append(border, 100000, 80000, 0);
    // The design takes the list over; nothing here frees it.
    Dsn_Of(w)->border = border;
}

} // namespace

void DsnTest_AddFileRecords(FixtureDesign* f)
{
    Workspace* w = f->w;
    // All the helpers build under tag 0; the tag is then set to 1, not to whatever it was before.
    Undo_SetTag(w, 0);
    addComposites(w, f);
    addLayerSets(w, f);
    addTextRecords(w);
    addSettings(w, f);
    Undo_SetTag(w, 1);
}

std::string DsnTest_Save(Workspace* w)
{
    DsnOut out;
    // A failed write is reported, yet the text gathered so far is still returned.
    EXPECT_EQ(Dsn_Write(w, &out, "fixture.cam"), 0);
    return out.text;
}

// The tests' reads take the text a few bytes at a time, as an open takes a file a window at a
// time, so that every record, error and kept section is read across window edges.
constexpr size_t kTestWindow = 5;

DsnReadResult DsnTest_Read(Workspace* w, const std::string& text) { return DsnTest_ReadNamed(w, text, "test.cam", 1); }

DsnReadResult DsnTest_ReadNamed(Workspace* w, const std::string& text, const char* name, int quiet)
{
    // With five-byte windows even a keyword such as *SETTINGS, nine characters long, is split.
    DsnMemorySource source(text.data(), text.size(), kTestWindow);
    return Dsn_ReadSource(w, &source, name, quiet);
}

std::string DsnTest_ReadData(const char* name)
{
    std::string text;
    std::string path = Test_DataPath("") + "/designfile/" + name;
    EXPECT_TRUE(Os_ReadFile(path.c_str(), text)) << path;
    return text;
}
