#pragma once
// Page headers and page lists of the paged record store.
//
// Every page is 64 KB in the arena (sdb_arena.h) and starts with a header whose first word is the
// owner id of its controller. The headers are raw words in the arena; nothing here has a virtual
// table. Page kinds and their 16- or 20-byte headers:
//   DBM_ObjPage        owner, next, previous, record type (10000 until set)   fixed-size records
//   DBM_LayerPage      owner, next, previous, layer number                   geometry/string headers
//   DBM_LayerDataPage  owner, next, previous, size in bytes (65,536 or more)  variable-size blocks
//   DBM_UndoPage       owner, next, previous, first record, end of records    the undo journal
// A page list keeps two chains (first page, last page, count each). Fixed-slot pages always go to
// the first chain; data pages put 64 KB pages in the first and large blocks in the second. A list
// owns its pages: destroying it releases every page of both chains.
//
// Page allocation reports exhaustion through SSM_AssertFailed ("Out of memory", source
// "sdb/SDB_Memory_Inline", line 570, kind 2) and then raises SSM_Throw: no caller receives a null
// page.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_arena.h"

class DBU_Ctl;
class DBC_Ctl;
class DBC_UndoCtl;

constexpr int32_t kDbPageHeaderBytes = 16;
constexpr int32_t kDbUndoPageHeaderBytes = 20;

// Record type numbers of the library's own records (application types use small numbers).
constexpr int32_t kDbTypeUndefined = 10000;
constexpr int32_t kDbTypeGeomHdr = 10001;
constexpr int32_t kDbTypeStringHdr = 10002;
constexpr int32_t kDbTypeFixData = 10003;
constexpr int32_t kDbTypeFlexData = 10004;

struct GEODRA_API DBM_Page {
    uint32_t owner; // owner id (sdb_arena.h)

    DBC_Ctl* GetCtl() const; // null when the owner is no controller
    void SetCtl(const DBU_Ctl* ctl);
    int IsLarge() const { return 0; }
    DbAddr GetAddr() const { return Db_ToAddr(this); }
    // The page (or large block) that holds an arena record.
    static DBM_Page* Of(const void* record) { return static_cast<DBM_Page*>(Db_PageOfPtr(record)); }
};

struct GEODRA_API DBM_LinkedPage : DBM_Page {
    DbAddr next;
    DbAddr prev;
};

struct GEODRA_API DBM_ObjPage : DBM_LinkedPage {
    int32_t type;

    int32_t GetType() const { return type; }
    void SetType(int32_t t) { type = t; }
    int32_t GetSize() const { return static_cast<int32_t>(kDbPageSize); }
    void SetSize(int32_t) {}
    void Init() { *this = DBM_ObjPage{{{0}, 0, 0}, kDbTypeUndefined}; }
    void Reset() { Init(); }
};

struct GEODRA_API DBM_LayerPage : DBM_LinkedPage {
    int32_t layer;

    int32_t GetLayerNumber() const { return layer; }
    void SetLayerNumber(int32_t number) { layer = number; }
    int32_t GetSize() const { return static_cast<int32_t>(kDbPageSize); }
    void SetSize(int32_t) {}
    void Init() { *this = DBM_LayerPage{{{0}, 0, 0}, 0}; }
    void Reset() { Init(); }
};

struct GEODRA_API DBM_LayerDataPage : DBM_LinkedPage {
    int32_t size;

    int32_t GetSize() const { return size; }
    void SetSize(int32_t bytes) { size = bytes; }
    int IsLarge() const { return size > static_cast<int32_t>(kDbPageSize); }
    void Init() { *this = DBM_LayerDataPage{{{0}, 0, 0}, static_cast<int32_t>(kDbPageSize)}; }
    void Reset() { *this = DBM_LayerDataPage{{{0}, 0, 0}, 0}; }
};

struct GEODRA_API DBM_UndoPage : DBM_LinkedPage {
    DbAddr first; // first record: byte 20 of the page
    DbAddr end;   // the last record written in the page; byte 20 when the page is empty

    DBC_UndoCtl* GetOwner() const;
    void SetOwner(const DBC_UndoCtl* undo);
    int32_t GetSize() const { return static_cast<int32_t>(kDbPageSize); }
    void SetSize(int32_t) {}
    // Empty page linked to itself.
    void Init();
    void Reset() { Init(); }
};

static_assert(sizeof(DBM_Page) == 4 && sizeof(DBM_ObjPage) == 16 && sizeof(DBM_LayerPage) == 16);
static_assert(sizeof(DBM_LayerDataPage) == 16 && sizeof(DBM_UndoPage) == 20);

// True when page start <= address < page start + size of the page.
template <class P>
inline int DBM_IsInPage(const P* page, const void* address)
{
    auto* start = reinterpret_cast<const unsigned char*>(page);
    auto* at = static_cast<const unsigned char*>(address);
    return at >= start && at < start + page->GetSize();
}

// Takes bytes rounded up to 64 KB from the arena, zero-filled; reports and throws when it cannot.
GEODRA_API void* DBM_AllocatePages(uint32_t bytes);
GEODRA_API void DBM_ReleasePages(void* start, uint32_t bytes);

// One chain of pages of kind P: first page, last page, count.
template <class P>
class DBR_List {
public:
    P* GetFirst() const { return Db_To<P>(first); }
    P* GetLast() const { return Db_To<P>(last); }
    int32_t GetCount() const { return count; }
    static P* GetNext(const P* page) { return Db_To<P>(page->next); }
    static P* GetPrev(const P* page) { return Db_To<P>(page->prev); }

    void Append(P* page)
    {
        page->next = 0;
        page->prev = last;
        if (last)
            Db_To<P>(last)->next = Db_ToAddr(page);
        else
            first = Db_ToAddr(page);
        last = Db_ToAddr(page);
        ++count;
    }
    void Unlink(P* page)
    {
        DbAddr self = Db_ToAddr(page);
        if (first == self)
            first = page->next;
        if (last == self)
            last = page->prev;
        if (page->prev)
            Db_To<P>(page->prev)->next = page->next;
        if (page->next)
            Db_To<P>(page->next)->prev = page->prev;
        page->next = page->prev = 0;
        --count;
    }
    void Clear() { first = last = 0, count = 0; }

    DbAddr first = 0;
    DbAddr last = 0;
    int32_t count = 0;
};

template <class P>
class DBM_PageAllocator {
public:
    // A page or large block of at least bytes, its header made (Init) and owned by the controller.
    static P* AllocatePage(uint32_t bytes, const DBU_Ctl* owner)
    {
        auto* page = static_cast<P*>(DBM_AllocatePages(bytes));
        page->Init();
        page->SetCtl(owner);
        page->SetSize(static_cast<int32_t>((uint64_t(bytes) + kDbPageSize - 1) & ~uint64_t(kDbPageSize - 1)));
        return page;
    }
    static void ReleasePage(P* page)
    {
        uint32_t bytes = static_cast<uint32_t>(page->GetSize());
        page->Reset();
        DBM_ReleasePages(page, bytes);
    }
};

// The two chains of a page list; the list owns and releases its pages.
template <class P>
class DBM_PageList : public DBM_PageAllocator<P> {
public:
    DBM_PageList() = default;
    DBM_PageList(const DBM_PageList&) = delete;
    DBM_PageList& operator=(const DBM_PageList&) = delete;
    ~DBM_PageList() { ReleaseAll(); }

    // A 64 KB page appended to the first chain.
    P* CreatePage(const DBU_Ctl* owner)
    {
        P* page = this->AllocatePage(kDbPageSize, owner);
        chain1.Append(page);
        return page;
    }
    void DeletePage(DBR_List<P>& chain, P* page)
    {
        chain.Unlink(page);
        this->ReleasePage(page);
    }
    void ReleaseAll()
    {
        while (P* page = chain1.GetFirst())
            DeletePage(chain1, page);
        while (P* page = chain2.GetFirst())
            DeletePage(chain2, page);
    }
    int32_t GetPageCount() const { return chain1.count + chain2.count; }

    DBR_List<P> chain1; // full pages, or the only chain the store fills
    DBR_List<P> chain2; // walked after the first; large blocks of a data page list
};

class DBM_ObjPageList : public DBM_PageList<DBM_ObjPage> {};
class DBM_LayerPageList : public DBM_PageList<DBM_LayerPage> {};
class DBM_LayerDataPageList : public DBM_PageList<DBM_LayerDataPage> {};

// Old-to-new page map used while a database file is read: one 16-bit page number per 64 KB page
// of the 32-bit address space.
class GEODRA_API DBM_AddressTable {
public:
    DBM_AddressTable() = default;
    DBM_AddressTable(const DBM_AddressTable&) = delete;
    DBM_AddressTable& operator=(const DBM_AddressTable&) = delete;
    ~DBM_AddressTable() { TerminateAddressTable(); }

    int InitAddressTable(); // zeroed and active; 0 when no memory
    void SetAddressInTable(DbAddr oldAddr, DbAddr newAddr);
    DbAddr GetAddressFromTable(DbAddr oldAddr) const;
    void TerminateAddressTable();
    int IsActive() const { return active_ != nullptr; }

private:
    uint16_t* buffer_ = nullptr;
    int32_t capacity_ = 0;
    int32_t used_ = 0;
    uint16_t* active_ = nullptr;
};
