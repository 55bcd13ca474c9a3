#pragma once
// Shared pieces of the Geodra tests: an assertion handler that records reports, a database and
// layer that can be built without the application, a small application controller whose objects
// own strings and geometry, and a canonical text dump of a database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geodra/sdb/sdb_database.h"
#include "geodra/sdb/sdb_integrity.h"
#include "geodra/sdb/sdb_layer.h"
#include "geodra/sdb/sdb_poly.h"
#include "platform/kerlib/ker_assert.h"

// Records every SSM_AssertFailed while alive; answers `answer` (0: the caller throws).
class AssertRecorder {
public:
    explicit AssertRecorder(int answer = 1) : previous_(SSM_SetAssertHandler(handler))
    {
        current() = this;
        answer_ = answer;
    }
    ~AssertRecorder()
    {
        SSM_SetAssertHandler(previous_);
        current() = nullptr;
    }
    AssertRecorder(const AssertRecorder&) = delete;
    AssertRecorder& operator=(const AssertRecorder&) = delete;

    struct Report {
        std::string message;
        std::string source;
        int line;
        int kind;
    };
    std::vector<Report> reports;

private:
    static AssertRecorder*& current()
    {
        static AssertRecorder* recorder = nullptr;
        return recorder;
    }
    static int handler(const char* message, const char* source, int line, int kind, int32_t)
    {
        AssertRecorder* self = current();
        self->reports.push_back({message ? message : "", source ? source : "", line, kind});
        return self->answer_;
    }

    SSM_AssertHandler previous_;
    int answer_ = 1;
};

class TestDatabase : public DBS_Database {
public:
    TestDatabase() = default;
    TestDatabase(int32_t slots, int32_t layers, int32_t colors) : DBS_Database(slots, layers, colors) {}
    DBS_Database* GetDB() override { return this; }
};

// A layer of the database without scanners, numbered as the test asks.
class TestLayer : public DBL_Layer {
public:
    TestLayer(DBS_Database* db, int32_t number) : DBL_Layer(db, 0) { SetLayerNumber(number); }
};

// An application object: its flags word (free mark), an id, the string it owns and the owner
// node of its geometry (kind 4). 24 bytes in object pages of the controller's record type.
struct TestObject {
    uint32_t flags;
    int32_t id;
    DbAddr string;
    SYS_GeomNode owner;
    uint32_t spare;

    DBD_StringHdr* GetString() const { return Db_To<DBD_StringHdr>(string); }
    DBD_GeomHdr* GetGeometry() const;
};

static_assert(sizeof(TestObject) == 24);

// The application controller of TestObject records, entered into the database's slot of its type.
// Its objects never move; its garbage pass 2 repairs their string and geometry links, and its
// integrity test checks its slots and the strings they own, as an application controller does.
// Records may be longer than a TestObject (recordBytes, a multiple of 8) as long as they begin
// as one. It writes its pages to the database file and reads them back.
class TestObjCtl : public DBC_Ctl {
public:
    TestObjCtl(DBS_Database* db, int32_t type, uint32_t recordBytes = sizeof(TestObject));
    ~TestObjCtl() override;

    TestObject* CreateObject(int32_t id);
    const std::vector<TestObject*>& GetObjects() const { return objects_; }

    DBS_Database* GetDB() override { return db_; }
    int32_t GetType() override { return type_; }
    SYS_String GetTypeTitle() override { return SYS_String("Test Objects"); }
    int32_t GetObjectCount() const override { return static_cast<int32_t>(objects_.size()); }
    int32_t GetAllocatedSize() override;
    int32_t GetUsedSize() override;
    void AddToPageMap(DBT_PageMap& map) const override;
    void TestIntegrity(DBT_IntegrityTest& test) override;
    void CollectGarbagePass1() override {}
    void CollectGarbagePass2() override;
    void CollectGarbagePass3() override {}
    SDB_IOType GetIOType() override { return SDB_IO_STREAM; }
    int Write(CArchive& ar, int) override;
    int Read(CArchive& ar, uint16_t) override;
    void AbortRead() override;
    // The string and owner links of every object (also after a garbage pass: null table).
    void UpdatePagePointers(DBM_AddressTable* table) override;

private:
    DBS_Database* db_;
    int32_t type_;
    uint32_t bytes_;
    DBM_ObjPageList pages_;
    DbAddr free_ = 0;
    std::vector<TestObject*> objects_;
};

// A corner of a test polygon and the arc (centre, signed radius; 0 straight) of the piece that
// starts at it.
struct TestArcCorner {
    SYS_Point p;
    SYS_Point c = {};
    int32_t r = 0;
};
// A temporary polygon of the default database through the corners, with their arcs.
DB_Poly* Test_MakeArcPoly(const std::vector<TestArcCorner>& corners);

// Links a database geometry after an object's owner node and indexes it, recording every step
// (the owner's link as a plain value) as an application does.
void Test_AttachGeometry(DBS_Database& db, TestObject& object, DBD_GeomHdr* header);
// Deletes the object's geometry, its owner link recorded as a plain value first.
void Test_DeleteGeometry(DBS_Database& db, TestObject& object);

// The canonical dump: one line per geometry (layer, depth, kind, tag, flags without the recorded
// bits, width, data flags without the hidden mark, owner id, corners with their arcs and marks),
// per string, per object and per non-empty scanner list (its owner ids, sorted), and the scanner
// colours, and one line per temporary geometry; lines sorted, integers only.
std::string Test_DumpDatabase(DBS_Database& db);
// The owner ids along each non-empty scanner list, in list order.
std::string Test_DumpScannerOrder(DBS_Database& db);
// Every problem the integrity test of the default database reports, one line each.
std::vector<std::string> Test_RunIntegrity();

// Random edits of a database, as an application makes them: geometry created, edited and deleted
// on layers and depths, geometry attached to objects, strings given to objects and taken away,
// layer colours changed, now and then a temporary checkpoint. Deterministic for a seed.
class Test_RandomEditor {
public:
    Test_RandomEditor(DBS_Database& db, TestObjCtl& objects, uint32_t seed) : db_(db), objects_(objects), seed_(seed) {}
    void Edit();
    // Graphic marks on random corners (not recorded for undo) and temporary polygons with arcs,
    // half of them deleted again: more kinds of records for garbage collection.
    void MarkCorners(int32_t count);
    void MakeTemporaries(int32_t count);
    // New polygons go to depths below this (2 unless set; 1 keeps every stack to its prime layer).
    void SetDepths(int32_t depths) { depths_ = depths; }

private:
    uint32_t next() { return seed_ = seed_ * 1664525u + 1013904223u, seed_ >> 8; }
    int32_t below(int32_t n) { return n > 0 ? static_cast<int32_t>(next() % uint32_t(n)) : 0; }
    int32_t coordinate() { return below(2'000'001) - 1'000'000; }
    DBD_GeomHdr* pickGeometry(SGN_Type kind);
    TestObject* pickObject(bool withGeometry, bool withString);
    void createPolygon();
    void createCircle();
    void editPolygon(DBD_GeomHdr* header);
    void deleteGeometry(DBD_GeomHdr* header);
    void attach();
    void giveString();
    void takeString();

    DBS_Database& db_;
    TestObjCtl& objects_;
    uint32_t seed_;
    int32_t depths_ = 2;
};
