#pragma once
// The address space of the geometry database: one arena of 32-bit addresses for every record,
// and the registries through which records name objects that live outside it.
//
// Arena     One range of 2 GB (0x80000000 bytes) of address space, reserved for the whole process
//           when the first page is taken and kept until the process ends. Pages inside it are
//           committed when they are handed out and decommitted when they are given back. All
//           databases of the process share it, as they share the default database.
// DbAddr    A 32-bit offset from the arena's start; this is what every record stores where it
//           refers to another record (links, data pointers, free-list links, forward words).
//           0 is null. Page 0 is never handed out, so a live record's address is >= 0x10000 (it
//           is never mistaken for the 256 marker of an arc record). The arena ends at
//           0x80000000, so bit 31 of an address is always clear and records may use it as their
//           free-slot or forward mark. Record sizes, slot counts and the database file's 32-bit
//           addresses are therefore those of the 32-bit layout.
// Page      64 KB (0x10000) starting at an offset that is a multiple of 0x10000: the page holding
//           a record is its address with the low 16 bits cleared. A large block is a run of whole
//           pages handed out as one; its header sits at its start, so masking a record inside its
//           first 64 KB still finds the header.
// Owner id  The first word of every page: a 32-bit id in the owner registry naming the controller
//           (DBU_Ctl) or the undo controller (DBC_UndoCtl) of the page. A controller takes its id
//           when it is made and gives it back when it is destroyed, after releasing its pages.
// Extern id A 32-bit id in the external registry for an object outside the arena that a record
//           must name: an interface node heading an object's interface list, an application value
//           of the undo journal. The owner of the object registers and releases it.
// Native pointers are kept only outside the arena: in controllers, iterators, item pools and the
// other working objects of a pass.
#include <cstdint>

#include "geodra/geodra_api.h"

using DbAddr = uint32_t;

constexpr uint32_t kDbPageSize = 0x10000;
constexpr uint32_t kDbPageMask = 0xFFFF0000u;
constexpr uint32_t kDbMark = 0x80000000u;          // bit 31: free slot / forward mark
constexpr uint32_t kDbArenaBytes = 0x80000000u;
constexpr uint32_t kDbArenaPages = kDbArenaBytes / kDbPageSize; // 32,768, page 0 never used

// The arena's start, null until the first page is taken (only null addresses exist before that).
GEODRA_API extern unsigned char* Db_ArenaStart;

inline void* Db_ToPtr(DbAddr addr)
{
    return addr ? Db_ArenaStart + addr : nullptr;
}

template <class T>
inline T* Db_To(DbAddr addr)
{
    return static_cast<T*>(Db_ToPtr(addr));
}

// The address of a pointer into the arena (null gives 0). Only arena pointers may be passed.
inline DbAddr Db_ToAddr(const void* pointer)
{
    return pointer ? static_cast<DbAddr>(static_cast<const unsigned char*>(pointer) - Db_ArenaStart) : 0;
}

inline DbAddr Db_PageOf(DbAddr addr)
{
    return addr & kDbPageMask;
}

// The start of the 64 KB page that holds a record of the arena.
inline void* Db_PageOfPtr(const void* record)
{
    return Db_ToPtr(Db_PageOf(Db_ToAddr(record)));
}

// 1 when the pointer lies inside the part of the arena that can be handed out.
GEODRA_API int Db_IsArenaPointer(const void* pointer);

// A 32-bit reference to a T in the arena: what a record holds where the layout has a pointer.
// Plain data: zero-filled memory reads as null.
template <class T>
struct DbPtr {
    DbAddr addr;

    T* get() const { return Db_To<T>(addr); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return addr != 0; }
    void set(const T* pointer) { addr = Db_ToAddr(pointer); }
    bool operator==(const DbPtr& other) const { return addr == other.addr; }
};

// Takes a run of whole pages (bytes rounded up to 64 KB), committed and zero-filled; 0 when the
// arena has no run that long or the system refuses the memory. Nothing is reported here.
GEODRA_API DbAddr Db_TakePages(uint32_t bytes);
// Gives a run back with the byte count it was taken with; its memory returns to the system.
GEODRA_API void Db_GivePages(DbAddr start, uint32_t bytes);
GEODRA_API uint32_t Db_PagesInUse();
// 1 when the address lies in a page that is handed out (committed): a record address read from
// outside data may be looked at only then.
GEODRA_API int Db_IsPageTaken(DbAddr addr);

// Test hooks. Db_SetArenaPageLimit caps the pages in use (0: the whole arena). The page-failure
// countdown makes the n-th system page request from now fail (arena runs and item-pool pages
// alike; 0: none); it is spent by that failure.
GEODRA_API void Db_SetArenaPageLimit(uint32_t pages);
GEODRA_API void Db_SetPageFailureCountdown(int32_t n);
// Answers false when the countdown says this request fails (and spends it); for every system
// page request of the library.
GEODRA_API bool Db_PageRequestAllowed();

enum class DbOwnerKind : uint8_t { None = 0, Controller = 1, UndoController = 2 };

GEODRA_API uint32_t Db_OwnerRegister(void* owner, DbOwnerKind kind);
GEODRA_API void Db_OwnerRelease(uint32_t id);
// The owner of an id when it is of the kind asked; null otherwise (also for 0 and released ids).
GEODRA_API void* Db_OwnerLookup(uint32_t id, DbOwnerKind kind);

GEODRA_API uint32_t Db_ExternRegister(void* object);
GEODRA_API void Db_ExternRelease(uint32_t id);
GEODRA_API void* Db_ExternLookup(uint32_t id);
