// Geometry database files come from outside: any bytes must be read whole or refused, with no
// harm either way. A file that is read must write again, in every mode, and read back to the same
// database (the same canonical dump); otherwise the target aborts and the fuzzer keeps the input.
//
// The database has three layers and, in slot 1, a small application controller that stores its
// objects in the file: a flags word, an id and the owner node of its geometry.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_boxes.h"
#include "fuzz_result.h"
#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_dbfile.h"
#include "geodra/sdb/sdb_group.h"
#include "geodra/sdb/sdb_layer.h"

namespace {

struct FuzzObject {
    uint32_t flags;
    int32_t id;
    SYS_GeomNode owner;
};

class FuzzDatabase : public DBS_Database {
public:
    FuzzDatabase() : DBS_Database(2, 3, 1) {}
    DBS_Database* GetDB() override { return this; }
};

// The objects of slot 1. An object's owner link is kept after a load only when it names the node
// of a loaded geometry header (or the object itself): the controller checks its own records.
class FuzzObjCtl : public DBC_Ctl {
public:
    explicit FuzzObjCtl(DBS_Database* db) : db_(db) { db->SetCtl(1, this); }
    ~FuzzObjCtl() override { db_->SetCtl(1, nullptr); }

    DBS_Database* GetDB() override { return db_; }
    int32_t GetType() override { return 1; }
    SYS_String GetTypeTitle() override { return SYS_String("Fuzz Objects"); }
    int32_t GetObjectCount() const override { return static_cast<int32_t>(objects_.size()); }
    int32_t GetAllocatedSize() override { return pages_.GetPageCount() * static_cast<int32_t>(kDbPageSize); }
    int32_t GetUsedSize() override { return GetObjectCount() * static_cast<int32_t>(sizeof(FuzzObject)); }
    void AddToPageMap(DBT_PageMap& map) const override
    {
        for (DBM_ObjPage* page = pages_.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
            map.AddPage(page);
    }
    void TestIntegrity(DBT_IntegrityTest&) override {}
    void CollectGarbagePass1() override {}
    void CollectGarbagePass3() override {}
    // Links to moved headers follow their forward words, as the loaded rings run.
    void CollectGarbagePass2() override
    {
        for (FuzzObject* object : objects_)
            for (SYS_GeomNode* node = &object->owner;;) {
                DbAddr next = node->link;
                if (next == Db_ToAddr(&object->owner) || !next)
                    break;
                if (Db_To<SYS_GeomNode>(next)->kind == SGN_OWNER) {
                    node->link = Db_ToAddr(&object->owner);
                    break;
                }
                uint32_t word = *Db_To<uint32_t>(next - 8);
                if (word & kDbMark)
                    node->link = (word & ~kDbMark) + 8;
                node = Db_To<SYS_GeomNode>(node->link);
            }
    }
    SDB_IOType GetIOType() override { return SDB_IO_STREAM; }
    int Write(CArchive& ar, int) override { return DBM_WriteObjPages(ar, pages_, sizeof(FuzzObject)); }
    int Read(CArchive& ar, uint16_t) override
    {
        if (!DBM_ReadObjPages(ar, pages_, sizeof(FuzzObject), 1, this, db_->GetAddressTable(), &free_, nullptr))
            return 0;
        for (DBM_ObjPage* page = pages_.chain1.GetFirst(); page; page = DBR_List<DBM_ObjPage>::GetNext(page))
            for (int32_t i = 0; i < DBM_SlotsPerPage(sizeof(FuzzObject)); ++i) {
                auto* object = reinterpret_cast<FuzzObject*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes +
                                                             i * sizeof(FuzzObject));
                if (!(object->flags & kDbMark))
                    objects_.push_back(object);
            }
        return 1;
    }
    void AbortRead() override
    {
        objects_.clear();
        pages_.ReleaseAll();
        free_ = 0;
    }
    void UpdatePagePointers(DBM_AddressTable* table) override
    {
        for (FuzzObject* object : objects_) {
            DbAddr self = Db_ToAddr(&object->owner);
            DbAddr old = object->owner.link;
            DbAddr link = DBM_IsMappedAddress(*table, old) ? table->GetAddressFromTable(old) : 0;
            object->owner.kind = SGN_OWNER;
            object->owner.link = link == self || ringReturns(link, self) ? link : self;
        }
    }
    FuzzObject* CreateObject(int32_t id)
    {
        if (!free_) {
            DBM_ObjPage* page = pages_.CreatePage(this);
            page->SetType(1);
            free_ = DBM_ThreadPage(page, sizeof(FuzzObject));
        }
        auto* object = static_cast<FuzzObject*>(DBM_TakeFixSlot(free_));
        *object = FuzzObject{0, id, {}};
        object->owner.InitAlone();
        object->owner.kind = SGN_OWNER;
        objects_.push_back(object);
        return object;
    }
    const std::vector<FuzzObject*>& Objects() const { return objects_; }

private:
    // The ring from a header's node comes back to this owner through live headers only (the
    // headers' links are moved before the application's).
    bool ringReturns(DbAddr link, DbAddr self) const
    {
        for (int32_t steps = 0; steps < 100000; ++steps) {
            if (!headerNode(link))
                return false;
            link = Db_To<SYS_GeomNode>(link)->link;
            if (link == self)
                return true;
        }
        return false;
    }
    // A live geometry header's node inside a page of one of this database's layers. The links are
    // the file's until the loader has checked the rings (after every controller moved its records),
    // so a link may name a page that is not handed out: that is looked at no further.
    bool headerNode(DbAddr node) const
    {
        if ((node & 0xFFFF) < kDbPageHeaderBytes + 8 || (node - kDbPageHeaderBytes - 8) % sizeof(DBD_GeomHdr) != 0 ||
            !Db_IsPageTaken(node))
            return false;
        auto* ctl = DBU_Ctl::FromOwnerId(DBM_Page::Of(Db_ToPtr(node))->owner);
        auto* geometry = ctl && ctl->IsGeomCtl() ? static_cast<DBC_GeomCtl*>(ctl) : nullptr;
        return geometry && geometry->GetDB() == db_ && !Db_To<DBM_FixBase>(node - 8)->IsFreeSlot();
    }

    DBS_Database* db_;
    DBM_ObjPageList pages_;
    DbAddr free_ = 0;
    std::vector<FuzzObject*> objects_;
};

struct Design {
    FuzzDatabase db;
    FuzzObjCtl objects{&db};
};

// The canonical dump: geometry by layer in slot order with points, arcs, marks and group items
// by what they name; scanner lists by their headers' positions; strings; objects and what they own.
std::string dump(Design& d)
{
    std::ostringstream out;
    std::vector<DbAddr> order;
    auto position = [&order](DbAddr at) -> long {
        for (size_t i = 0; i < order.size(); ++i)
            if (order[i] == at)
                return long(i);
        return -1;
    };
    for (int32_t number = 0; number < d.db.GetLayerCount(); ++number) {
        DBL_MultiLayer* stack = d.db.GetLayerStackTable(number);
        stack->ForEachLayer([&](DBL_Layer* layer) {
            auto* list = static_cast<DBM_LayerPageList*>(layer);
            for (auto* page = list->chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
                auto* headers = reinterpret_cast<DBD_GeomHdr*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
                for (int32_t s = 0; s < DBM_SlotsPerPage(sizeof(DBD_GeomHdr)); ++s)
                    if (!headers[s].IsFreeSlot())
                        order.push_back(Db_ToAddr(&headers[s]));
            }
        });
    }
    for (DbAddr at : order) {
        auto* h = Db_To<DBD_GeomHdr>(at);
        DBD_GeomData* data = h->data.get();
        out << "G" << h->GetLayerNumber() << ' ' << h->node.kind << ' ' << h->node.tag << ' ' << (h->flags & ~0xFu) << ' '
            << data->width << ' ' << data->dataFlags << ' ' << data->used << " ->"
            << (Db_To<SYS_GeomNode>(h->node.link)->kind == SGN_OWNER ? -2 : position(h->node.link - 8));
        if (h->node.kind == SGN_GROUP) {
            auto* entries = reinterpret_cast<DBD_GGroupData*>(data->GetPoints());
            out << " p" << position(entries[0].node) << " i" << static_cast<int32_t>(entries[0].group);
            for (int32_t i = 1; i < data->used; ++i)
                out << " (" << (entries[i].node ? position(entries[i].node - 8) : -1) << ',' << position(entries[i].group)
                    << ')';
        } else {
            DBD_GeomPoint* points = data->GetPoints();
            for (int32_t i = 0; i < data->used; ++i) {
                out << " (" << points[i].x << ',' << points[i].y;
                if (h->node.kind == SGN_CIRCLE) {
                    out << " r" << static_cast<int32_t>(points[i].misc) << ')';
                    continue;
                }
                auto* record = Db_To<DBD_MiscGeomData>(points[i].misc);
                if (DBD_GeomArc* arc = record ? record->GetArc() : nullptr)
                    out << " a" << arc->x << ',' << arc->y << ',' << arc->radius;
                if (DBD_MiscGraData* gra = record ? record->GetGraPtr() : nullptr)
                    out << " g" << gra->marks;
                out << ')';
            }
        }
        out << '\n';
    }
    for (int32_t number = 0; number < d.db.GetLayerCount(); ++number)
        d.db.GetLayerStackTable(number)->ForEachLayer([&](DBL_Layer* layer) {
            out << "L" << number << ',' << layer->GetLayerDepth() << ' ' << layer->GetLayerFlags();
            for (int32_t type = 0; type < layer->GetScannerCount(); ++type) {
                SDB_Scanner* scanner = layer->GetScanner(type);
                out << " [" << scanner->GetColor() << ' ' << scanner->GetSpecialColor() << ' ' << scanner->IsVisible();
                for (DBD_GeomHdr* h = scanner->GetFirst(); h; h = Db_To<DBD_GeomHdr>(h->next))
                    out << ' ' << position(Db_ToAddr(h));
                out << ']';
            }
            out << '\n';
        });
    DBC_StringCtl& strings = d.db.GetStringCtl();
    for (auto* page = strings.chain1.GetFirst(); page; page = DBR_List<DBM_LayerPage>::GetNext(page)) {
        auto* headers = reinterpret_cast<DBD_StringHdr*>(reinterpret_cast<unsigned char*>(page) + kDbPageHeaderBytes);
        for (int32_t s = 0; s < DBM_SlotsPerPage(sizeof(DBD_StringHdr)); ++s)
            if (!headers[s].IsFreeSlot()) {
                DBD_StringData* text = headers[s].data.get();
                out << "S " << (text && text->used > 0 ? text->GetText() : "-") << '\n';
            }
    }
    for (FuzzObject* object : d.objects.Objects())
        out << "O " << object->id << ' ' << (object->owner.link == Db_ToAddr(&object->owner) ? -1 : position(object->owner.link - 8))
            << '\n';
    out << "D " << d.db.GetBackgroundColor(0) << ' ' << d.db.GetOriginX() << ' ' << d.db.GetOriginY() << ' '
        << d.db.GetAllowSaveGarbageFlag() << '\n';
    return out.str();
}

[[noreturn]] void fail(const char* what, const std::string& first, const std::string& second)
{
    std::fprintf(stderr, "database file round trip: %s\n--- first\n%s--- second\n%s", what, first.c_str(), second.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    std::vector<uint8_t> bytes(data, data + size);
    Design first;
    SDB::SetDefaultDB(&first.db);
    CArchive in(bytes, CArchive::load);
    if (!first.db.ReadDB(in, 0)) {
        if (first.db.GetFileError().GetLength() == 0)
            fail("a refusal without a message", "", "");
        if (!first.db.IsEmpty() || first.db.GetLayer(0)->GetObjectCount() != 0)
            fail("a refused file left records behind", "", "");
        Fuzz_NoteResult("refused");
        SDB::SetDefaultDB(nullptr);
        return 0;
    }
    std::string loaded = dump(first);
    // Written as is, with garbage (collected after the read, and the first database with it) and
    // after collecting: each file reads back to what the first database then holds.
    for (DBS_SaveMode mode : {DBS_SAVE_AS_IS, DBS_SAVE_WITH_GARBAGE, DBS_SAVE_COLLECT}) {
        SDB::SetDefaultDB(&first.db);
        std::vector<uint8_t> saved;
        {
            CArchive out(saved, CArchive::store);
            if (!first.db.WriteDB(out, mode) && (mode != DBS_SAVE_WITH_GARBAGE || first.db.GetAllowSaveGarbageFlag()))
                fail("a loaded database did not write", dump(first), "");
        }
        if (saved.empty())
            continue;
        Design second;
        SDB::SetDefaultDB(&second.db);
        CArchive again(saved, CArchive::load);
        int collect = mode == DBS_SAVE_WITH_GARBAGE ? 1 : 0;
        if (!second.db.ReadDB(again, collect))
            fail(second.db.GetFileError().GetText(), dump(first), "");
        SDB::SetDefaultDB(&first.db);
        if (collect)
            first.db.CollectGarbage();
        std::string expected = dump(first);
        SDB::SetDefaultDB(&second.db);
        std::string got = dump(second);
        if (got != expected)
            fail("the second read differs", expected, got);
    }
    Fuzz_NoteResult(loaded);
    SDB::SetDefaultDB(nullptr);
    return 0;
}

#ifdef TRAZEL_DBFILE_SEEDS
// Writes the seed corpus: databases with polygons, arcs, circles, marks, a group tree with an
// owner, strings, and the three save modes; flat.sdb (saved as is) keeps every geometry on its
// stack's prime layer, as files of store revisions below 4 can hold. The seeds of older store
// revisions (rev<r>_<seed>.sdb) are these files rewritten by the tests' writer of old layouts
// (tests/geodra/sdb_dbfile_old.h: one application section, two slots).
#include "geodra/sdb/sdb_poly.h"

int main(int argc, char** argv)
{
    const char* folder = argc > 1 ? argv[1] : ".";
    for (int pass = 0; pass < 4; ++pass) {
        int mode = pass < 3 ? pass : 1;
        bool flat = pass == 3;
        Design d;
        SDB::SetDefaultDB(&d.db);
        d.db.EnableDBUndo(1);
        for (int32_t i = 0; i < 4; ++i) {
            SYS_Point c[] = {{i * 100, 0}, {i * 100 + 60, 0}, {i * 100 + 60, 40}, {i * 100, 0}};
            DB_Poly* p = DB_Poly::Create(4, i % 3, c, 0, i == 3 && !flat ? 1 : 0);
            if (i % 2 == 0)
                p->InsertArc(1, SYS_Point(i * 100 + 30, -20), 36);
            if (i == 1)
                p->SetMiscGraData(2, 0x04, 1);
            if (i == 2 && mode == 1)
                p->Delete();
        }
        DB_Circle::Create(1, SYS_Point(500, 500), -70, 0);
        DB_GeomGroup* top = DB_GeomGroup::Create(0, 2, 1);
        DB_GeomGroup* sub = DB_GeomGroup::Create(0, 2, 1);
        SYS_Point c[] = {{0, 900}, {50, 900}, {0, 950}};
        sub->AddItm({Db_ToAddr(&DB_Poly::Create(3, 2, c, 0, 0)->node), 0, 0});
        top->AddItm({0, Db_ToAddr(sub), 0});
        FuzzObject* owner = d.objects.CreateObject(7);
        DB_Poly* owned = DB_Poly::Create(3, 0, c, 0, 0);
        owned->node.link = owner->owner.link;
        owner->owner.link = Db_ToAddr(&owned->node);
        owned->ScanInsert();
        d.objects.CreateObject(8);
        DBD_StringHdr* s = d.db.CreateString(6);
        std::snprintf(s->data->GetText(), 6, "net%d", mode);
        d.db.RecordCheckpoint(nullptr);
        std::vector<uint8_t> bytes;
        {
            CArchive out(bytes, CArchive::store);
            d.db.WriteDB(out, static_cast<DBS_SaveMode>(mode));
        }
        std::string path = std::string(folder) + (flat ? std::string("/flat") : "/mode" + std::to_string(mode)) + ".sdb";
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        SDB::SetDefaultDB(nullptr);
    }
    return 0;
}
#endif
