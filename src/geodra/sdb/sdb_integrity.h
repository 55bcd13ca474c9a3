#pragma once
// The integrity test of the default database's record store and its problem reports.
//
// The test object supplies the checks and the bookkeeping; each slot controller of the default
// database (and then its string controller) walks its own chains and calls the checks from its
// TestIntegrity. Every check answers 1 for a sound slot and 0 after reporting one problem to the
// receiver; the walk always goes on. Geometry layers, the misc and the temporary-geometry
// controllers are neither mapped nor tested.
//
// Slot addresses in reports are the records' 32-bit arena addresses (sdb_arena.h).
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"
#include "geodra/sdb/sdb_pages.h"
#include "platform/kerlib/ker_string.h"

class DBC_Ctl;
class DBT_IntegrityTest;

// One bit per 64 KB page of the 32-bit address space: the pages of the database.
class GEODRA_API DBT_PageMap {
public:
    DBT_PageMap() { Clear(); }
    // Clears the map, then lets every slot controller of the default database and its string
    // controller enter their pages (AddToPageMap).
    void Init();
    void Clear();
    void AddPage(const void* address);
    int IsDBPage(const void* address) const;
    int IsInDBPage(const void* address) const { return IsDBPage(address); }
    // The page start when its page is marked, else null.
    void* GetDBPage(const void* address) const;

private:
    uint32_t bits_[2048];
};

class GEODRA_API DBT_Problem {
public:
    virtual ~DBT_Problem() = default;
    virtual int32_t GetId() = 0;

    int32_t severity = 0;
    SYS_String userMessage;
    SYS_String developerMessage;
    SYS_String third;

protected:
    // Severity and the two default messages (catalogue formats 45066-45068 and 45069-45072 with
    // the problem's id); called by each concrete report's constructor.
    void Init(int32_t level);
    SYS_String DefaultUserMsg();
    SYS_String DefaultDevMsg();
};

class GEODRA_API DBT_RepInfo : public DBT_Problem {
protected:
    void Init() { DBT_Problem::Init(0); }
};
class GEODRA_API DBT_RepWarning : public DBT_Problem {
protected:
    void Init() { DBT_Problem::Init(1); }
};
class GEODRA_API DBT_RepError : public DBT_Problem {
protected:
    void Init() { DBT_Problem::Init(2); }
};
class GEODRA_API DBT_RepSevereError : public DBT_Problem {
protected:
    void Init() { DBT_Problem::Init(3); }
};

// A slot report: " (title(context), slot)" after the user message, the error text of its id
// after the developer message.
class GEODRA_API DBT_SlotReport : public DBT_RepSevereError {
protected:
    void Describe(DBC_Ctl* ctl, DbAddr slot, int context, int32_t id);
};

template <int32_t Id>
class DBT_SlotRep : public DBT_SlotReport {
public:
    DBT_SlotRep(DBC_Ctl* ctl, DbAddr slot, int context) { Describe(ctl, slot, context, Id); }
    int32_t GetId() override { return Id; }
};

using DBT_RepFreeSlotNotInPage = DBT_SlotRep<1>;
using DBT_RepFreeSlotNotMarked = DBT_SlotRep<2>;
using DBT_RepObjNotInPage = DBT_SlotRep<3>;
using DBT_RepObjWithoutData = DBT_SlotRep<4>;
using DBT_RepObjBadPrev = DBT_SlotRep<5>;
using DBT_RepObjMarkedFree = DBT_SlotRep<6>;
using DBT_RepIncorrectPage = DBT_SlotRep<9>;
using DBT_RepSlotNotAligned = DBT_SlotRep<10>;
using DBT_RepIncorrectFreeSlotSize = DBT_SlotRep<12>;

class GEODRA_API DBT_RepBadParent : public DBT_RepSevereError {
public:
    DBT_RepBadParent(DBT_IntegrityTest& test, DbAddr object);
    int32_t GetId() override { return 7; }
};

class GEODRA_API DBT_RepBadCount : public DBT_RepSevereError {
public:
    DBT_RepBadCount(DBT_IntegrityTest& test, DbAddr object);
    int32_t GetId() override { return 8; }
};

class GEODRA_API DBT_RepSlotLeaks : public DBT_RepInfo {
public:
    DBT_RepSlotLeaks(DBC_Ctl* ctl, int32_t leaked, int context);
    int32_t GetId() override { return 11; }
};

// The receiver of the problems; the application derives from it.
class GEODRA_API DBT_Reports {
public:
    virtual ~DBT_Reports() = default;
    virtual void Report(DBT_Problem&) {}
};

class GEODRA_API DBT_IntegrityTest {
public:
    enum Context : int {
        kFixHeader = 0,
        kFixData = 1,
        kFlexHeader = 2,
        kFlexData = 3,
        kOne2One = 4,
        kOne = 5,
        kStrongOne2Variant = 6,
        kVariant = 7,
        kOne2Many = 8,
        kMany = 9,
        kStringParent = 10,
    };

    // Builds the page map of the default database and keeps the receiver (not owned).
    explicit DBT_IntegrityTest(DBT_Reports* receiver);
    DBT_IntegrityTest(const DBT_IntegrityTest&) = delete;
    DBT_IntegrityTest& operator=(const DBT_IntegrityTest&) = delete;

    // Clears both counts, then every slot controller's TestIntegrity in slot order, then the
    // string controller's.
    void TestIntegrity();
    void Report(DBT_Problem& problem);
    DBT_PageMap& GetPageMap() { return map_; }

    // The default database's controller of a record type; 10002 gives its string controller.
    DBC_Ctl* GetController(int32_t type) const;
    static const char* GetContextString(int context);
    static int IsAlignedSlot(const void* slot, const void* page, uint32_t size);
    int IsFlexSlotInPage(const void* block, const void* page, uint32_t headerSize, uint32_t itemSize) const;

    int TestHeader(const void* slot, int32_t type, uint32_t size, int context);
    int TestHeader(const void* slot, int context);
    int TestFixData(const void* slot, int32_t type, uint32_t size) { return TestHeader(slot, type, size, kFixData); }
    int TestFlexData(const void* block, int32_t type, uint32_t headerSize, uint32_t itemSize);
    int TestFreeSlot(const void* slot, int32_t type, uint32_t size, int context);
    // Walks a free list of text blocks; each sound block counts as a data block.
    void TestStringFreeList(DbAddr list, int32_t smallest, int32_t limit);
    int CheckFixSlotLeaks(int32_t pages, uint32_t size, int32_t found, int context);
    int CheckFlexSlotLeaks(const DBM_LayerDataPageList& list, uint32_t headerSize, uint32_t itemSize, int32_t found,
                           int context);

    void SetCtlUnderTest(DBC_Ctl* ctl) { ctl_ = ctl; }
    DBC_Ctl* GetCtlUnderTest() const { return ctl_; }
    int32_t GetDataCount() const { return dataCount_; }
    int32_t GetHeaderCount() const { return headerCount_; }
    void CountData() { ++dataCount_; }
    void CountHeader() { ++headerCount_; }

private:
    DBT_PageMap map_;
    DBT_Reports* receiver_;
    DBC_Ctl* ctl_ = nullptr;
    int32_t dataCount_ = 0;
    int32_t headerCount_ = 0;
};
