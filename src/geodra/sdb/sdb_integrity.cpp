/*
 * Checks the database's memory pages for damaged, misplaced and lost slots, and words a report for
 * each problem found. A bitmap of the pages that the controllers own is built when a test object
 * is constructed, and the slot checks consult it before they read a slot. A test run passes the
 * test object to each controller in turn and to the string controller last. The slot checks stop
 * at the first problem, send it to the receiver and return 0, or return 1 when nothing is wrong.
 * The leak checks work on totals instead: they compare what the pages hold with the number of
 * slots the caller found.
 */
#include "geodra/sdb/sdb_integrity.h"

#include <cstring>

#include "geodra/sdb/sdb_database.h"

namespace {

// Each format takes the controller title, the context text and the slot address, in that order, so
// a new case must keep the same three arguments. An id without a case gets the bare slot text.
const char* errorFormat(int32_t id)
{
    switch (id) {
    case 1: return "%s(%s): Slot %#08x from free list isn't in DB page";
    case 2: return "%s(%s): Slot %#08x from free list not marked as free in page";
    case 3: return "%s(%s): Slot %#08x isn't in DB page";
    case 4: return "%s(%s): Header %#08x has NULL data pointer";
    case 5: return "%s(%s): Slot %#08x from free list isn't marked as free in page";
    case 6: return "%s(%s): Slot %#08x is marked as free in page";
    case 9: return "%s(%s): Slot %#08x is in incorrect DB page";
    case 10: return "%s(%s): Slot %#08x isn't properly aligned in DB page";
    case 12: return "%s(%s): Size of free slot %#08x is outsize the range required for the free list being scanned";
    default: return "%s(%s): Slot %#08x";
    }
}

// A null controller gives an empty title, so a report can still be worded when no controller is
// known.
SYS_String titleOf(DBC_Ctl* ctl)
{
    return ctl ? ctl->GetTypeTitle() : SYS_String();
}

// Pages are numbered in units of 64 KiB of database address: address 0x00234567 lies in page 0x23.
uint32_t pageNumber(const void* address)
{
    return Db_ToAddr(address) >> 16;
}

// A string block of the string controller's free lists; capacity is its data byte count.
const DBM_FlexBase* block(DbAddr addr)
{
    return Db_To<DBM_FlexBase>(addr);
}

} // namespace

void DBT_PageMap::Clear()
{
    std::memset(bits_, 0, sizeof bits_);
}

void DBT_PageMap::Init()
{
    Clear();
    DBS_Database* db = SDB::default_db;
    if (!db)
        return;
    for (int32_t type = 0; type < db->GetCtlCount(); ++type)
        if (DBC_Ctl* ctl = db->GetCtl(type))
            ctl->AddToPageMap(*this);
    // The string controller is the database object itself, so it is reached by a cast and not
    // through the type table.
    static_cast<DBC_StringCtl&>(*db).AddToPageMap(*this);
}

void DBT_PageMap::AddPage(const void* address)
{
    // Only an arena pointer has a page number that can index the bitmap, so anything else is
    // ignored here and answered with 0 in IsDBPage.
    if (!Db_IsArenaPointer(address))
        return;
    uint32_t page = pageNumber(address);
    // One bit a page, 32 pages a word: page 37 is bit 5 of word 1.
    bits_[page >> 5] |= 1u << (page & 31);
}

int DBT_PageMap::IsDBPage(const void* address) const
{
    if (!Db_IsArenaPointer(address))
        return 0;
    uint32_t page = pageNumber(address);
    return (bits_[page >> 5] >> (page & 31)) & 1;
}

// Null means that the address is in no known page; the tests rely on this before they touch the
// slot.
void* DBT_PageMap::GetDBPage(const void* address) const
{
    return IsDBPage(address) ? Db_PageOfPtr(address) : nullptr;
}

void DBT_Problem::Init(int32_t level)
{
    // The severity must be set first, since both default messages are chosen by it.
    severity = level;
    userMessage = DefaultUserMsg();
    developerMessage = DefaultDevMsg();
}

SYS_String DBT_Problem::DefaultUserMsg()
{
    // Severities 1 to 3 select texts 45066 to 45068. Severity 0 has no user text, though it does
    // have a developer text.
    if (severity < 1 || severity > 3)
        return SYS_String();
    return FormattedString(TR(45065 + severity).GetText(), GetId());
}

SYS_String DBT_Problem::DefaultDevMsg()
{
    if (severity < 0 || severity > 3)
        return SYS_String();
    return FormattedString(TR(45069 + severity).GetText(), GetId());
}

void DBT_SlotReport::Describe(DBC_Ctl* ctl, DbAddr slot, int context, int32_t id)
{
    // Init assigns both messages, so it has to run before the details are appended; called later
    // it would wipe them out.
    Init();
    SYS_String title = titleOf(ctl);
    userMessage += FormattedString(" (%s(%d), %#08x)", title.GetText(), context, slot);
    developerMessage += FormattedString(errorFormat(id), title.GetText(), DBT_IntegrityTest::GetContextString(context), slot);
}

DBT_RepBadParent::DBT_RepBadParent(DBT_IntegrityTest& test, DbAddr object)
{
    Init();
    SYS_String title = titleOf(test.GetCtlUnderTest());
    userMessage += FormattedString(" (%s, %#08x)", title.GetText(), object);
    developerMessage +=
        FormattedString("%s(DBR_Many): Object %#08x from one2many list has incorrent parent reference", title.GetText(), object);
}

DBT_RepBadCount::DBT_RepBadCount(DBT_IntegrityTest& test, DbAddr object)
{
    Init();
    SYS_String title = titleOf(test.GetCtlUnderTest());
    userMessage += FormattedString(" (%s, %#08x)", title.GetText(), object);
    developerMessage +=
        FormattedString("%s(DBR_One2Many): Object %#08x  list has incorrent child count ", title.GetText(), object);
}

DBT_RepSlotLeaks::DBT_RepSlotLeaks(DBC_Ctl* ctl, int32_t leaked, int context)
{
    Init();
    SYS_String title = titleOf(ctl);
    userMessage += FormattedString(" (%s(%d), %d)", title.GetText(), context, leaked);
    developerMessage += FormattedString("%s(%s): Memory leak of %d slots delected", title.GetText(),
                                        DBT_IntegrityTest::GetContextString(context), leaked);
}

DBT_IntegrityTest::DBT_IntegrityTest(DBT_Reports* receiver) : receiver_(receiver)
{
    // The map is filled once here and TestIntegrity does not refresh it, so a page added
    // afterwards counts as outside the database for this object.
    map_.Init();
}

void DBT_IntegrityTest::TestIntegrity()
{
    dataCount_ = headerCount_ = 0;
    DBS_Database* db = SDB::default_db;
    if (!db)
        return;
    for (int32_t type = 0; type < db->GetCtlCount(); ++type)
        if (DBC_Ctl* ctl = db->GetCtl(type))
            ctl->TestIntegrity(*this);
    static_cast<DBC_StringCtl&>(*db).TestIntegrity(*this);
}

void DBT_IntegrityTest::Report(DBT_Problem& problem)
{
    // Without a receiver the problem is dropped, but the calling test still returns its failure.
    if (receiver_)
        receiver_->Report(problem);
}

DBC_Ctl* DBT_IntegrityTest::GetController(int32_t type) const
{
    DBS_Database* db = SDB::default_db;
    if (!db)
        return nullptr;
    // The string header type has no entry to look up in the table; its controller is the database
    // object.
    if (type == kDbTypeStringHdr)
        return &static_cast<DBC_StringCtl&>(*db);
    return db->GetCtl(type);
}

const char* DBT_IntegrityTest::GetContextString(int context)
{
    static const char* const texts[] = {"Fix Header",  "Fix Data",    "Flex Header", "Flex Data",
                                        "DBR_One2One", "DBR_One",     "DBR_StrongOne2Variant",
                                        "DBR_Variant", "DBR_One2Many", "DBR_Many",    "DBD_StringParent"};
    return context >= 0 && context <= 10 ? texts[context] : "???";
}

// The slot must start after the page header, end within the page and lie a whole number of slots
// from the first one. With size 24, offsets 0, 24 and 48 past the header fit, while 50 does not.
// The size must not be zero, as it is the divisor.
int DBT_IntegrityTest::IsAlignedSlot(const void* slot, const void* page, uint32_t size)
{
    auto at = reinterpret_cast<uintptr_t>(slot);
    auto start = reinterpret_cast<uintptr_t>(page);
    return at >= start + kDbPageHeaderBytes && at + size <= start + kDbPageSize &&
           (at - start - kDbPageHeaderBytes) % size == 0;
}

// A null page gives 0, so callers may pass the result of GetDBPage unchecked. The end is measured
// against the size stored in the page, not the standard page size.
int DBT_IntegrityTest::IsFlexSlotInPage(const void* flex, const void* page, uint32_t headerSize, uint32_t itemSize) const
{
    if (!page || !map_.IsDBPage(page))
        return 0;
    auto at = reinterpret_cast<uintptr_t>(flex);
    auto start = reinterpret_cast<uintptr_t>(page);
    if (at < start + kDbPageHeaderBytes)
        return 0;
    // The capacity is read only once the slot is known to start past the page header. Taken as
    // unsigned and widened to 64 bits, a negative value becomes a huge length that fails the limit
    // instead of wrapping round to a small one.
    uint64_t capacity = uint32_t(static_cast<const DBM_FlexBase*>(flex)->capacity);
    uint64_t pageSize = uint32_t(static_cast<const DBM_LayerDataPage*>(page)->size);
    return at + headerSize + itemSize * capacity <= start + pageSize;
}

// The order matters: the page is looked up before the slot is read, and alignment is settled
// before the free mark, because a misaligned address would yield bytes from the middle of some
// slot. The owner is compared last, by controller identity.
int DBT_IntegrityTest::TestHeader(const void* slot, int32_t type, uint32_t size, int context)
{
    DbAddr addr = Db_ToAddr(slot);
    void* page = map_.GetDBPage(slot);
    if (!page) {
        DBT_RepObjNotInPage problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    if (!IsAlignedSlot(slot, page, size)) {
        DBT_RepSlotNotAligned problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    if (static_cast<const DBM_FixBase*>(slot)->IsFreeSlot()) {
        DBT_RepObjMarkedFree problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    if (static_cast<DBM_Page*>(page)->GetCtl() != GetController(type)) {
        DBT_RepIncorrectPage problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    return 1;
}

// For callers that know neither type nor slot size: only page membership and the free mark are
// checked, not alignment or owner.
int DBT_IntegrityTest::TestHeader(const void* slot, int context)
{
    DbAddr addr = Db_ToAddr(slot);
    if (!map_.IsDBPage(slot)) {
        DBT_RepObjNotInPage problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    if (static_cast<const DBM_FixBase*>(slot)->IsFreeSlot()) {
        DBT_RepObjMarkedFree problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    return 1;
}

// Flexible slots vary in length, so the test that the whole extent fits the page stands in for the
// alignment check.
int DBT_IntegrityTest::TestFlexData(const void* flex, int32_t type, uint32_t headerSize, uint32_t itemSize)
{
    DbAddr addr = Db_ToAddr(flex);
    void* page = map_.GetDBPage(flex);
    if (!IsFlexSlotInPage(flex, page, headerSize, itemSize)) {
        DBT_RepObjNotInPage problem(ctl_, addr, kFlexData);
        Report(problem);
        return 0;
    }
    if (static_cast<const DBM_FlexBase*>(flex)->IsFree()) {
        DBT_RepObjMarkedFree problem(ctl_, addr, kFlexData);
        Report(problem);
        return 0;
    }
    if (static_cast<DBM_Page*>(page)->GetCtl() != GetController(type)) {
        DBT_RepIncorrectPage problem(ctl_, addr, kFlexData);
        Report(problem);
        return 0;
    }
    return 1;
}

// The counterpart of TestHeader for slots taken from a free list: here a missing free mark is the
// problem.
int DBT_IntegrityTest::TestFreeSlot(const void* slot, int32_t type, uint32_t size, int context)
{
    DbAddr addr = Db_ToAddr(slot);
    void* page = map_.GetDBPage(slot);
    if (!page) {
        DBT_RepFreeSlotNotInPage problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    if (!IsAlignedSlot(slot, page, size)) {
        DBT_RepSlotNotAligned problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    if (!static_cast<const DBM_FixBase*>(slot)->IsFreeSlot()) {
        DBT_RepFreeSlotNotMarked problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    if (static_cast<DBM_Page*>(page)->GetCtl() != GetController(type)) {
        DBT_RepIncorrectPage problem(ctl_, addr, context);
        Report(problem);
        return 0;
    }
    return 1;
}

// Follows the list through each slot's third link until address 0. A good slot has a capacity from
// smallest up to but not including limit: with 16 and 32, a capacity of 31 passes and 32 is
// reported.
void DBT_IntegrityTest::TestStringFreeList(DbAddr list, int32_t smallest, int32_t limit)
{
    for (DbAddr at = list; at; at = Db_To<DBM_FlexFreeSlot>(at)->third) {
        const DBM_FlexBase* free = block(at);
        void* page = map_.GetDBPage(free);
        int problemId = 0;
        // The null page comes first because the next test reads the page. At most one problem is
        // reported for a slot, the first that matches.
        if (!page)
            problemId = 1;
        else if (static_cast<DBM_Page*>(page)->GetCtl() != GetController(kDbTypeStringHdr))
            problemId = 9;
        else if (!free->IsFree())
            problemId = 2;
        else if (free->capacity < smallest || free->capacity >= limit)
            problemId = 12;
        if (problemId == 1) {
            DBT_RepFreeSlotNotInPage problem(ctl_, at, kFlexData);
            Report(problem);
            return; // the list's links cannot be trusted beyond a slot outside the database
        }
        if (problemId == 9) {
            DBT_RepIncorrectPage problem(ctl_, at, kFlexData);
            Report(problem);
        } else if (problemId == 2) {
            DBT_RepFreeSlotNotMarked problem(ctl_, at, kFlexData);
            Report(problem);
        } else if (problemId == 12) {
            DBT_RepIncorrectFreeSlotSize problem(ctl_, at, kFlexData);
            Report(problem);
        } else {
            // Only slots that pass every check are counted.
            ++dataCount_;
        }
    }
}

int DBT_IntegrityTest::CheckFixSlotLeaks(int32_t pages, uint32_t size, int32_t found, int context)
{
    // The division drops the unusable tail of a page. If 2 pages hold 100 slots each and 198 were
    // found, 2 are reported as leaked; a negative figure means more were found than the pages can
    // hold.
    int32_t expected = pages * static_cast<int32_t>((kDbPageSize - kDbPageHeaderBytes) / size);
    if (found == expected)
        return 1;
    DBT_RepSlotLeaks problem(ctl_, expected - found, context);
    Report(problem);
    return 0;
}

// Free and used slots are walked alike, so the caller's count has to include both.
int DBT_IntegrityTest::CheckFlexSlotLeaks(const DBM_LayerDataPageList& list, uint32_t headerSize, uint32_t itemSize,
                                          int32_t found, int context)
{
    int32_t walked = 0;
    for (auto* page = list.chain1.GetFirst(); page; page = DBR_List<DBM_LayerDataPage>::GetNext(page)) {
        auto* start = reinterpret_cast<unsigned char*>(page);
        const DBM_FlexBase* last = nullptr;
        // The loop stops where a whole slot header no longer fits, so the capacity is never read
        // across the page end.
        for (unsigned char* at = start + kDbPageHeaderBytes; at <= start + kDbPageSize - headerSize;) {
            auto* flex = reinterpret_cast<const DBM_FlexBase*>(at);
            // A filler marks a gap between slots; it is stepped over 8 bytes at a time and not
            // counted.
            if (flex->capacity == DBM_FlexDataPool::kGapFiller) {
                at += 8;
                continue;
            }
            last = flex;
            ++walked;
            // The capacity leads to the next slot: a 16-byte header and 4 items of 8 bytes advance
            // by 48.
            at += headerSize + uint64_t(uint32_t(flex->capacity)) * itemSize;
        }
        // Checking the last slot is enough: an earlier one that overran the page would have ended
        // the loop and so been the last.
        if (last && !IsFlexSlotInPage(last, page, headerSize, itemSize)) {
            DBT_RepFreeSlotNotInPage problem(ctl_, Db_ToAddr(last), kFlexData);
            Report(problem);
        }
    }
    // Pages on the second chain are not walked; its count is added as one slot for each entry.
    walked += list.chain2.count;
    if (walked == found)
        return 1;
    DBT_RepSlotLeaks problem(ctl_, walked - found, context);
    Report(problem);
    return 0;
}
