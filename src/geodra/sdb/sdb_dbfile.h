#pragma once
// The page records of the database file, for the sections of controllers (sdb_dbfile_*.cpp).
//
// A page of fixed-size records is written as: i32 kind (the page's fourth word), i32 used bytes
// after the 16-byte header (65,520 for a page that does not hold the end of used space), the
// page's 32-bit address, then the used bytes. An application controller whose GetIOType is 1
// writes its object pages with DBM_WriteObjPages and reads them back with DBM_ReadObjPages; its
// own records' addresses it moves itself in UpdatePagePointers, through the database's table.
#include <cstdint>

#include "geodra/geodra_api.h"
#include "geodra/sdb/sdb_pages.h"
#include "platform/kerlib/ker_archive.h"

class DBU_Ctl;

constexpr uint16_t kSdbStoreRevision = 5;
constexpr uint16_t kSdbStoreAllowGarbage = 0x4000;
constexpr uint16_t kSdbStoreWithGarbage = 0x8000;
constexpr uint16_t kSdbStoreRevisionMask = 0x3FFF;

// i32 page count, then a record per page (first chain, then second); the last page holds the end
// of used space: the end of its last live slot. 1 unless the archive failed.
GEODRA_API int DBM_WriteObjPages(CArchive& ar, const DBM_ObjPageList& list, uint32_t slotBytes);

// Reads what DBM_WriteObjPages wrote into an empty list: each page of the record type given, its
// old page entered into the table, slots past the used bytes and slots marked free chained into
// *freeHead (their links are never read). Live slots are counted into *live. 0, with the pages
// taken so far left in the list, when a count, kind, length or address is out of range, a page
// is short or no page can be had.
GEODRA_API int DBM_ReadObjPages(CArchive& ar, DBM_ObjPageList& list, uint32_t slotBytes, int32_t type,
                                const DBU_Ctl* owner, DBM_AddressTable& table, DbAddr* freeHead, int32_t* live);

// 1 when the old address names a page that the table has a new page for.
GEODRA_API int DBM_IsMappedAddress(const DBM_AddressTable& table, DbAddr oldAddr);
