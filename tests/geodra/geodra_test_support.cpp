/*
 * Builds small databases for tests, changes them at random and renders them as text that can be
 * compared. The dump helpers walk layers, pages and scanner lists and print owner ids and contents
 * instead of addresses, so a record may change its place without changing its line. TestObjCtl
 * supplies objects that each own a string and a ring of geometry nodes starting at the object's
 * owner node; garbage collection, file reading and the integrity test all work on those two links.
 * The random editor picks its targets through the same walks and records an owner or string link
 * for undo before it writes the link.
 */
#include "geodra_test_support.h"

#include <algorithm>
#include <cstring>
#include <sstream>

#include "geodra/sdb/sdb_dbfile.h"
#include "geodra/sdb/sdb_gc.h"
#include "geodra/sdb/sdb_poly.h"

namespace {

constexpr uint32_t kObjectBytes = sizeof(TestObject);

// Steps back from the embedded owner node to the object around it. The node must be the owner
// member of a TestObject; for any other node the result points at unrelated memory.
TestObject* objectOfOwnerNode(SYS_GeomNode* node)
{
    return reinterpret_cast<TestObject*>(reinterpret_cast<unsigned char*>(node) - offsetof(TestObject, owner));
}

std::string ownerIdOf(const DBD_GeomHdr& header)
{
    // The search follows the geometry's ring to its owner node. A header that is in no object's
    // ring prints as "-".
    SYS_GeomNode* owner = header.node.GetNextRoot(SGN_OWNER);
    return owner ? std::to_string(objectOfOwnerNode(owner)->id) : "-";
}

// The corners of a polygon with their arcs and graphic marks; a circle's item.
std::string pointsOf(const DBD_GeomHdr& header)
{
    std::ostringstream out;
    // The data block is used without a null check, so a header passed here must have one.
    DBD_GeomData* data = header.data.get();
    DBD_GeomPoint* points = data->GetPoints();
    if (header.node.kind == SGN_GROUP) {
        // Entries by what they name, not by address: the index in the parent, then per item the
        // member's first corner and the sub-group's item count.
        auto* entries = reinterpret_cast<DBD_GGroupData*>(points);
        // Entry 0 of a group holds the group's own index, not an item, so the loop below starts at
        // 1.
        out << " [i" << static_cast<int32_t>(entries[0].group);
        for (int32_t i = 1; i < data->used; ++i) {
            // A node link addresses the node, which lies 8 bytes into its geometry header; taking
            // off 8 gives the header. A zero link must be caught before the subtraction.
            auto* member = entries[i].node ? Db_To<DBD_GeomHdr>(entries[i].node - 8) : nullptr;
            auto* sub = Db_To<DBD_GeomHdr>(entries[i].group);
            out << " (";
            if (member && member->data && member->data->used)
                out << member->data->GetPoints()[0].x << ',' << member->data->GetPoints()[0].y;
            // The sub-group's own entry 0 is left out of the count: a used of 4 prints as s3.
            out << (sub ? " s" + std::to_string(sub->data->used - 1) : std::string()) << ')';
        }
        out << ']';
        return out.str();
    }
    for (int32_t i = 0; i < data->used; ++i) {
        out << " (" << points[i].x << ',' << points[i].y;
        if (header.node.kind == SGN_CIRCLE) {
            // In a circle misc is the radius itself, while below it is taken as the address of a
            // record. The continue keeps a radius from being followed as an address.
            out << " r" << static_cast<int32_t>(points[i].misc) << ')';
            continue;
        }
        if (DBD_GeomArc* arc = header.GetArc(i))
            out << " a" << arc->x << ',' << arc->y << ',' << arc->radius;
        auto* record = Db_To<DBD_MiscGeomData>(points[i].misc);
        if (DBD_MiscGraData* gra = record ? record->GetGraPtr() : nullptr)
            out << " g" << gra->marks;
        out << ')';
    }
    return out.str();
}

std::string geometryLine(const DBD_GeomHdr& header, int32_t number, int32_t depth)
{
    std::ostringstream out;
    DBD_GeomData* data = header.data.get();
    // The low four flag bits and the hide mark are masked out, so headers that differ just in
    // these print alike: flags 0x23 print as f32.
    out << "G L" << number << " D" << depth << " k" << header.node.kind << " t" << header.node.tag << " f"
        << (header.flags & ~0xFu) << " w" << data->width << " df" << (data->dataFlags & ~DBD_GeomData::kSasHide)
        << " o" << ownerIdOf(header) << " n" << data->used << pointsOf(header);
    return out.str();
}

// Visits the records of type H on both page chains, skipping free slots. The list's pages must
// hold H records, as the slot size and count come from sizeof(H). The next page is read from the
// current one after its slots were visited, so visit must not release that page.
template <class H, class F>
void forEachLive(DBM_LayerPageList& list, F visit)
{
    for (auto* chain : {&list.chain1, &list.chain2})
        for (DBM_LayerPage* page = chain->GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
            auto* first = reinterpret_cast<H*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
            for (int32_t i = 0; i < DBM_SlotsPerPage(sizeof(H)); ++i)
                if (!first[i].IsFreeSlot())
                    visit(&first[i]);
        }
}

template <class F>
void forEachLayer(DBS_Database& db, F visit)
{
    // A layer number without a stack is passed over; for the others the visitor gets the layers of
    // the stack.
    for (int32_t number = 0; number < db.GetLayerCount(); ++number)
        if (DBL_MultiLayer* stack = db.GetLayerStackTable(number))
            stack->ForEachLayer(visit);
}

void scannerLines(DBL_Layer* layer, std::vector<std::string>& lines, bool sorted)
{
    for (int32_t type = 0; type < layer->GetScannerCount(); ++type) {
        SDB_Scanner* scanner = layer->GetScanner(type);
        std::vector<std::string> ids;
        for (DBD_GeomHdr* header = scanner->GetFirst(); header; header = Db_To<DBD_GeomHdr>(header->next))
            ids.push_back(ownerIdOf(*header));
        // Ids are sorted as text, so 10 comes before 9. That is enough for comparing membership,
        // which is what the sorted form is for; the unsorted form keeps the list order.
        if (sorted)
            std::sort(ids.begin(), ids.end());
        if (ids.empty() && scanner->GetColor() == 0 && scanner->IsVisible() == 1)
            continue; // a layer made later (not undone) shows only what was changed on it
        std::ostringstream out;
        out << "C L" << layer->GetLayerNumber() << " D" << layer->GetLayerDepth() << " T" << type << " c"
            << scanner->GetColor() << " v" << scanner->IsVisible();
        for (const std::string& id : ids)
            out << ' ' << id;
        lines.push_back(out.str());
    }
}

std::string joined(std::vector<std::string> lines, bool sort)
{
    // Sorting whole lines removes the influence of page and slot order. Every line ends in a
    // newline, and no lines give an empty text.
    if (sort)
        std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

class ProblemList : public DBT_Reports {
public:
    void Report(DBT_Problem& problem) override { lines.push_back(problem.developerMessage.GetText()); }
    std::vector<std::string> lines;
};

} // namespace

DBD_GeomHdr* TestObject::GetGeometry() const
{
    // An owner without geometry has either a zero link or a link to itself, the ring of one that
    // CreateObject sets up.
    if (!owner.link || owner.link == Db_ToAddr(&owner))
        return nullptr;
    return Db_To<DBD_GeomHdr>(owner.link - 8);
}

TestObjCtl::TestObjCtl(DBS_Database* db, int32_t type, uint32_t recordBytes) : db_(db), type_(type), bytes_(recordBytes)
{
    db->SetCtl(type, this);
}

TestObjCtl::~TestObjCtl()
{
    // The slot is cleared only while it still holds this controller, so one entered later for the
    // same type stays in place. The database must outlive the controller, since it is used here.
    if (db_->GetCtl(type_) == this)
        db_->SetCtl(type_, nullptr);
}

TestObject* TestObjCtl::CreateObject(int32_t id)
{
    // A page is added only when the free chain is empty. Its slots are threaded into a new chain,
    // from which the object is then taken.
    if (!free_) {
        DBM_ObjPage* page = pages_.CreatePage(this);
        page->SetType(type_);
        free_ = DBM_ThreadPage(page, bytes_);
    }
    auto* object = static_cast<TestObject*>(DBM_TakeFixSlot(free_));
    *object = TestObject{0, id, 0, {}, 0};
    // The assignment above has overwritten the owner node, so the ring is set up after it. The
    // kind must be set as well, because searches from a geometry find the object by SGN_OWNER.
    object->owner.InitAlone();
    object->owner.kind = SGN_OWNER;
    objects_.push_back(object);
    return object;
}

int32_t TestObjCtl::GetAllocatedSize()
{
    // Counts whole pages, with page headers and free slots, whereas GetUsedSize counts the records
    // of live objects.
    return pages_.GetPageCount() * static_cast<int32_t>(kDbPageSize);
}

int32_t TestObjCtl::GetUsedSize()
{
    return GetObjectCount() * static_cast<int32_t>(bytes_);
}

void TestObjCtl::AddToPageMap(DBT_PageMap& map) const
{
    for (DBM_ObjPage* page = pages_.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
        map.AddPage(page);
}

// Each object's slot, its string header (a string parent's check) and text block; then the free
// chain and the leak count of the object pages.
void TestObjCtl::TestIntegrity(DBT_IntegrityTest& test)
{
    test.SetCtlUnderTest(this);
    // Counts live and free slots together. A slot on the pages that is neither an object nor on
    // the free chain is missing from this sum, which is how the leak check at the end can notice
    // it.
    int32_t found = 0;
    for (TestObject* object : objects_) {
        found += test.TestHeader(object, type_, bytes_, DBT_IntegrityTest::kFixHeader);
        DBD_StringHdr* string = object->GetString();
        if (!string || !test.TestHeader(string, DBT_IntegrityTest::kStringParent))
            continue;
        test.CountHeader();
        if (string->data && test.TestFlexData(string->data.get(), kDbTypeStringHdr, 8, 1))
            test.CountData();
    }
    for (DbAddr slot = free_; slot; slot = Db_To<DBM_FixBase>(slot)->GetNextFreeSlot()) {
        // The walk stops at the first bad slot, because its next link could lead anywhere. The
        // slots behind it then stay uncounted.
        if (!test.TestFreeSlot(Db_ToPtr(slot), type_, bytes_, DBT_IntegrityTest::kFixHeader))
            break;
        ++found;
    }
    test.CheckFixSlotLeaks(pages_.GetPageCount(), bytes_, found, DBT_IntegrityTest::kFixHeader);
}

// The string follows a moved header; the owner's ring is walked, every link to a moved geometry
// header re-pointed to its new place, until the walk is back at the owner.
void TestObjCtl::CollectGarbagePass2()
{
    for (TestObject* object : objects_) {
        object->string = DBM_ForwardAddr(object->string);
        SYS_GeomNode* owner = &object->owner;
        for (SYS_GeomNode* node = owner; node;) {
            auto* next = node->GetLink();
            // The kind is read at the header's old place, so apart from its first word the old
            // copy must still be intact during this pass.
            if (!next || next == owner || next->kind == SGN_OWNER) {
                // Whichever owner node the last link reached, the ring is closed on this object's
                // own owner.
                if (next && next->kind == SGN_OWNER)
                    node->SetLink(owner);
                break;
            }
            // The first word of a moved header carries the mark and the new address. With a link
            // of 0x108 the word is read at 0x100; if it is marked and holds 0x240, the link
            // becomes 0x248, the node inside the new header.
            uint32_t word = *Db_To<uint32_t>(node->link - 8);
            if (word & kDbMark)
                node->link = (word & ~kDbMark) + 8;
            // Steps through the link just repaired, so the next round changes the link in the
            // moved copy and not in the old one.
            node = node->GetLink();
        }
    }
}

int TestObjCtl::Write(CArchive& ar, int)
{
    return DBM_WriteObjPages(ar, pages_, bytes_);
}

int TestObjCtl::Read(CArchive& ar, uint16_t)
{
    // Reading needs an empty controller; existing objects or pages make it fail before anything is
    // changed.
    if (!objects_.empty() || pages_.GetPageCount())
        return 0;
    if (!DBM_ReadObjPages(ar, pages_, bytes_, type_, this, db_->GetAddressTable(), &free_, nullptr))
        return 0;
    // The object list is not read from the file, so it is rebuilt from the slots of the pages just
    // read.
    for (DBM_ObjPage* page = pages_.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
        for (int32_t i = 0; i < DBM_SlotsPerPage(bytes_); ++i) {
            // Steps by the record size, which may exceed sizeof(TestObject): with 32-byte records,
            // record 2 starts 64 bytes after the page header.
            auto* object = reinterpret_cast<TestObject*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes + i * bytes_);
            if (!(object->flags & kDbMark))
                objects_.push_back(object);
        }
    return 1;
}

void TestObjCtl::AbortRead()
{
    // The object pointers and the free chain both refer into the pages, so all three are dropped
    // together.
    objects_.clear();
    pages_.ReleaseAll();
    free_ = 0;
}

void TestObjCtl::UpdatePagePointers(DBM_AddressTable* table)
{
    // Without a table there is nothing to translate; after a garbage pass the links were already
    // repaired in pass 2.
    if (!table)
        return;
    for (TestObject* object : objects_) {
        // Zero means no string or no link and stays zero instead of being looked up.
        object->string = object->string ? table->GetAddressFromTable(object->string) : 0;
        object->owner.link = object->owner.link ? table->GetAddressFromTable(object->owner.link) : 0;
    }
}

void Test_AttachGeometry(DBS_Database& db, TestObject& object, DBD_GeomHdr* header)
{
    // Recorded before the link is overwritten below, while it still has its old value.
    db.GetUndoCtl().Record(&object.owner.link, 0);
    header->RecordObjectChange();
    // The geometry takes over the owner's old link before the owner is pointed at it. A lone owner
    // becomes the ring owner, geometry, owner. The header must not be in another ring, as its own
    // link is overwritten.
    header->node.link = object.owner.link;
    object.owner.SetLink(&header->node);
    header->ScanInsert();
}

void Test_DeleteGeometry(DBS_Database& db, TestObject& object)
{
    DBD_GeomHdr* header = object.GetGeometry();
    if (!header)
        return;
    // Recorded before Delete, while the link still leads to the geometry. An object without
    // geometry has returned by now and records nothing.
    db.GetUndoCtl().Record(&object.owner.link, 0);
    header->Delete();
}

std::string Test_DumpDatabase(DBS_Database& db)
{
    std::vector<std::string> lines;
    forEachLayer(db, [&lines](DBL_Layer* layer) {
        int32_t number = layer->GetLayerNumber();
        int32_t depth = layer->GetLayerDepth();
        forEachLive<DBD_GeomHdr>(*layer, [&](DBD_GeomHdr* header) { lines.push_back(geometryLine(*header, number, depth)); });
        scannerLines(layer, lines, true);
    });
    // Temporary geometry has no layer; its lines start with "TG L-1 D0", which sets them apart
    // from layer geometry.
    forEachLive<DBD_GeomHdr>(db.GetTempGeomCtl(), [&lines](DBD_GeomHdr* header) {
        lines.push_back("T" + geometryLine(*header, -1, 0));
    });
    forEachLive<DBD_StringHdr>(db.GetStringCtl(), [&lines](DBD_StringHdr* header) {
        lines.push_back("S " + std::string(header->data->GetText()) + " u" + std::to_string(header->data->used));
    });
    // The cast yields null for an empty slot and for controllers of other classes, so both are
    // skipped.
    for (int32_t type = 0; type < db.GetCtlCount(); ++type)
        if (auto* objects = dynamic_cast<TestObjCtl*>(db.GetCtl(type)))
            for (TestObject* object : objects->GetObjects()) {
                DBD_StringHdr* string = object->GetString();
                DBD_GeomHdr* geometry = object->GetGeometry();
                // Only the kind of the geometry is given here; its contents are in its own line,
                // which names the object by id.
                lines.push_back("O " + std::to_string(object->id) + " s" +
                                (string ? std::string(string->data->GetText()) : "-") + " g" +
                                (geometry ? std::to_string(geometry->node.kind) : "-"));
            }
    return joined(lines, true);
}

std::string Test_DumpScannerOrder(DBS_Database& db)
{
    std::vector<std::string> lines;
    // Neither the ids nor the lines are sorted, so a change of order within a scanner list changes
    // the text.
    forEachLayer(db, [&lines](DBL_Layer* layer) { scannerLines(layer, lines, false); });
    return joined(lines, false);
}

std::vector<std::string> Test_RunIntegrity()
{
    ProblemList problems;
    DBT_IntegrityTest test(&problems);
    test.TestIntegrity();
    return problems.lines;
}

DBD_GeomHdr* Test_RandomEditor::pickGeometry(SGN_Type kind)
{
    // Gathers the matching geometry on layers, then draws one; temporary geometry is not a
    // candidate. The candidates stand in page order, so the same number can pick a different
    // header once records have moved. Without a match the result is null and no number is drawn.
    std::vector<DBD_GeomHdr*> found;
    forEachLayer(db_, [&found, kind](DBL_Layer* layer) {
        forEachLive<DBD_GeomHdr>(*layer, [&found, kind](DBD_GeomHdr* h) {
            if (h->node.kind == kind)
                found.push_back(h);
        });
    });
    return found.empty() ? nullptr : found[size_t(below(static_cast<int32_t>(found.size())))];
}

TestObject* Test_RandomEditor::pickObject(bool withGeometry, bool withString)
{
    std::vector<TestObject*> found;
    // Both conditions must match exactly: false asks for an object that lacks the geometry or
    // string, not for either kind.
    for (TestObject* object : objects_.GetObjects())
        if ((object->GetGeometry() != nullptr) == withGeometry && (object->string != 0) == withString)
            found.push_back(object);
    return found.empty() ? nullptr : found[size_t(below(static_cast<int32_t>(found.size())))];
}

void Test_RandomEditor::createPolygon()
{
    int32_t layer = below(db_.GetLayerCount());
    // Keeps layer plus depth below the layer count. With 4 layers and depths_ 2, layer 3 leaves
    // min(2, 1) = 1, so the depth is 0.
    int32_t depth = below(std::min(depths_, db_.GetLayerCount() - layer));
    // Gives 2 to 7 corners.
    std::vector<SYS_Point> corners(size_t(2 + below(6)));
    for (SYS_Point& p : corners)
        p = SYS_Point(coordinate(), coordinate());
    DB_Poly* poly = DB_Poly::Create(static_cast<int32_t>(corners.size()), layer, corners.data(), below(3), depth);
    if (below(2))
        poly->InsertArc(0, SYS_Point(coordinate(), coordinate()), coordinate());
}

void Test_RandomEditor::createCircle()
{
    int32_t layer = below(db_.GetLayerCount());
    DB_Circle::Create(layer, SYS_Point(coordinate(), coordinate()), coordinate(), 0);
}

void Test_RandomEditor::editPolygon(DBD_GeomHdr* header)
{
    // The cast is unchecked, so callers must pass a header of kind SGN_POLY, as Edit does.
    auto* poly = static_cast<DB_Poly*>(header);
    int32_t count = poly->GetPointCount();
    int32_t id = below(count);
    switch (below(7)) {
    case 0: poly->AddCorner(SYS_Point(coordinate(), coordinate())); break;
    case 1: poly->InsertCorner(id, SYS_Point(coordinate(), coordinate())); break;
    case 2: poly->SetCorner(id, SYS_Point(coordinate(), coordinate())); break;
    case 3:
        // A polygon with two corners is left as it is, so this edit never takes one below two.
        if (count > 2)
            poly->DeleteCorner(id);
        break;
    case 4: poly->InsertArc(id, SYS_Point(coordinate(), coordinate()), coordinate()); break;
    case 5: poly->DeleteArc(id); break;
    default: poly->Invert(0, -1); break;
    }
}

void Test_RandomEditor::deleteGeometry(DBD_GeomHdr* header)
{
    // Owned geometry is deleted through its object, so that the owner's link is recorded too;
    // geometry without an owner has no such link.
    if (SYS_GeomNode* owner = header->node.GetNextRoot(SGN_OWNER))
        Test_DeleteGeometry(db_, *objectOfOwnerNode(owner));
    else
        header->Delete();
}

void Test_RandomEditor::attach()
{
    TestObject* object = pickObject(false, below(2) != 0);
    DBD_GeomHdr* header = pickGeometry(below(2) ? SGN_POLY : SGN_CIRCLE);
    // Geometry that already has an owner is refused, because attaching would overwrite its link in
    // the other ring. A pick that does not fit makes this edit do nothing.
    if (object && header && !header->node.GetNextRoot(SGN_OWNER) && header->GetGeomCtl()->GetLayer())
        Test_AttachGeometry(db_, *object, header);
}

void Test_RandomEditor::giveString()
{
    TestObject* object = pickObject(below(2) != 0, false);
    if (!object)
        return;
    std::string text = "text " + std::to_string(next() % 100000);
    // One byte more than the text for its terminator: "text 7" has 6 characters and asks for 7.
    // The copy below includes that byte.
    DBD_StringHdr* string = db_.CreateString(static_cast<int32_t>(text.size()) + 1);
    std::memcpy(string->data->GetText(), text.c_str(), text.size() + 1);
    db_.GetUndoCtl().Record(&object->string, 0);
    object->string = Db_ToAddr(string);
}

void Test_RandomEditor::takeString()
{
    TestObject* object = pickObject(below(2) != 0, true);
    if (!object)
        return;
    // Fetched before the link is cleared, since GetString reads that link. The string is deleted
    // once the object no longer refers to it.
    DBD_StringHdr* string = object->GetString();
    db_.GetUndoCtl().Record(&object->string, 0);
    object->string = 0;
    db_.DeleteString(string);
}

void Test_RandomEditor::MarkCorners(int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        if (DBD_GeomHdr* poly = pickGeometry(SGN_POLY))
            poly->SetMiscGraData(below(poly->GetPointCount()), 1u << below(7), 1);
}

void Test_RandomEditor::MakeTemporaries(int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // Gives 3 to 22 corners. They are filled before the arc is inserted, because the fill
        // overwrites whole points.
        DB_Poly* poly = DB_Poly::CreateTemp(3 + below(20), below(4));
        for (int32_t k = 0; k < poly->GetPointCount(); ++k)
            *poly->GetPoint(k) = {coordinate(), coordinate(), 0};
        poly->InsertArc(0, SYS_Point(coordinate(), coordinate()), coordinate());
        if (below(2))
            poly->Delete();
    }
}

void Test_RandomEditor::Edit()
{
    // The 20 choices are equally likely, so the number of cases sets the weight: 4 create a
    // polygon, 5 edit one, 2 delete, 2 attach, and the other 7 have one case each. An edit that
    // finds no target leaves the database unchanged.
    int32_t choice = below(20);
    DBD_GeomHdr* poly = choice >= 6 && choice < 13 ? pickGeometry(SGN_POLY) : nullptr;
    switch (choice) {
    case 0: case 1: case 2: createPolygon(); break;
    case 3: createCircle(); break;
    case 4: case 5:
        // Two times in three the victim is a polygon, otherwise a circle.
        if (DBD_GeomHdr* victim = pickGeometry(below(3) ? SGN_POLY : SGN_CIRCLE))
            deleteGeometry(victim);
        break;
    case 6: case 7: case 8: case 9: case 10:
        if (poly)
            editPolygon(poly);
        break;
    case 11:
        if (poly)
            poly->SetWidth(below(100'000));
        break;
    case 12:
        if (DBD_GeomHdr* circle = pickGeometry(SGN_CIRCLE))
            static_cast<DB_Circle*>(circle)->SetCircle(SYS_Point(coordinate(), coordinate()), coordinate());
        break;
    case 13: case 14: attach(); break;
    case 15: giveString(); break;
    case 16: takeString(); break;
    case 17:
        if (DBL_Layer* layer = db_.GetLayer(below(db_.GetLayerCount())))
            layer->SetGeomColor(below(db_.GetCtlCount()), below(16));
        break;
    case 18: db_.RecordTempCheckpoint(); break;
    default: createPolygon(); break;
    }
}

DB_Poly* Test_MakeArcPoly(const std::vector<TestArcCorner>& corners)
{
    DB_PolyBuffer buffer;
    // At least one corner is required, as the first is read unconditionally.
    buffer.AddPoint(corners[0].p);
    for (size_t i = 1; i < corners.size(); ++i) {
        // An arc is stored with the corner it starts at, but the buffer takes it together with its
        // end point, so centre and radius come from the corner before. For A with r 5, then B with
        // r 0, then C, the calls are AddPoint(A), AddArc(B, A.c, 5), AddPoint(C). The last
        // corner's c and r are not read.
        if (corners[i - 1].r)
            buffer.AddArc(corners[i].p, corners[i - 1].c, corners[i - 1].r);
        else
            buffer.AddPoint(corners[i].p);
    }
    return DB_Poly::CreateTemp(buffer);
}
