#pragma once
// The D-code table: the apertures of the design by index. Items, net nodes, pins and padstack
// pads name their aperture by its index; users and files by its D-code number (dcode_number.h).
//
// Glossary
//   entry        {aperture, D-code number of the index, used flag}
//   undefined    an entry that holds no aperture (a null pointer: the entries array starts as
//                zero bytes, so a table's start writes nothing) or the shared null aperture (type
//                29); both read as the shared null aperture, the table never destroys that one,
//                and "undefined" is always tested as type 29
//   highest...   highestDefined: the highest index that holds a real aperture (-1 none);
//                highestUsed: the highest index whose used flag was set (-1 none; it may lag
//                behind when flags are cleared)
//   remapping    while a design, an aperture list or a merge is read, the workspace's table is
//                a DcodeRemapTable: indexes found in the file (file indexes) are translated to
//                table indexes, so equal apertures already in the table are reused and new
//                ones land in free entries (dcode_remap.h)
//
// Ownership: the table owns the entries array and every real aperture in it. Add, FindEqual and
// FindOrAdd leave the given aperture with the caller (Add stores a clone); PutAt takes over the
// aperture it is given. Destroying a table object (Dcode_DestroyObject) frees the object alone:
// the entries pass from table to table when the workspace switches between the plain and the
// remapping form.
//
// Journal: a table that belongs to a workspace (owner set) records every change of an entry with
// the workspace's journal (kind kUndoKindDcodeEntry): a replaced or removed aperture then goes to
// the journal instead of being destroyed, and undo puts it back. Working copies have no owner and
// record nothing. The used flags are not journalled: they are stale after edits until the next
// RecomputeUsage.
#include <cstdint>

#include "core/ws_records.h"
#include "model/aperture_base.h"

struct Workspace;

// An entry's D-code number is that of its index (ApBase_DcodeIndexToNumber). Read the aperture through
// DcodeTable::ApertureAt: a null pointer here stands for the shared null aperture.
struct DcodeEntry {
    Aperture* aperture;
    uint8_t used;
};

struct DcodeTable {
    DcodeTable() = default;
    DcodeTable(const DcodeTable&) = delete;
    DcodeTable& operator=(const DcodeTable&) = delete;
    virtual ~DcodeTable() = default; // the object only; see Dcode_DestroyObject

    // Stores a clone in FirstFreeIndex and answers that index; -1 for a null aperture or when no
    // entry is free (nothing is kept then).
    virtual int32_t Add(const Aperture* ap);
    // The first index 0 .. highestDefined, other than skip, whose aperture equals ap; -1 when none.
    virtual int32_t FindEqual(const Aperture* ap, int32_t skip) const;
    virtual int32_t FindOrAdd(const Aperture* ap, int32_t skip);
    // Puts *p at the index and takes it over: the aperture already there answers true and changes
    // nothing; a real aperture there is destroyed (or kept by the journal); the null aperture
    // empties the entry and lowers highestDefined; false for an invalid index, a null pointer or a
    // null aperture.
    virtual bool PutAt(int32_t index, Aperture** p);
    // Empties the entry (its aperture destroyed, or taken by the journal); true for an undefined
    // entry too; false for an invalid index.
    virtual bool Remove(int32_t index);
    virtual Aperture* GetAperture(int32_t index) const; // null for an invalid index
    virtual DcodeEntry* GetEntry(int32_t index);
    virtual bool IsValidIndex(int32_t index) const;
    virtual bool IsValidDcode(int32_t number) const;
    virtual int SetUsed(int32_t index, uint8_t flag); // raises highestUsed also for flag 0
    virtual int MarkUsed(int32_t index);
    virtual int ClearUsed(int32_t index);
    virtual bool IsUsed(int32_t index) const;
    virtual int32_t FirstCustom() const;
    virtual int32_t LastCustom() const;
    virtual int32_t NextCustom(int32_t index) const;
    virtual int32_t FindCustom(const CapDef* def) const;
    virtual int32_t FindCustomLast(const CapDef* def) const;
    virtual int32_t FindCustomNext(int32_t index, const CapDef* def) const;
    virtual bool IsRemapping() const { return false; }
    // The first index that holds the null aperture and is not used; -1 when none.
    virtual int32_t FirstFreeIndex() const;
    // The first index that is used and holds the null aperture; -1 when none.
    virtual int32_t FirstUsedUndefined() const;
    // The index itself when the aperture is unchanged by turning it by whole degrees; otherwise
    // the index of an equal turned copy, found or added; -1 for an invalid index.
    virtual int32_t RotatedIndex(int32_t index, int32_t degrees);
    virtual int ObjectSize() const { return static_cast<int>(sizeof(DcodeTable)); }

    // Makes count undefined entries with clear flags; false when count < 1 or the array cannot be
    // allocated (the table then has none). The array comes zeroed from the system: its pages are
    // only touched when an entry is first written.
    bool SetCapacity(int32_t count);
    bool ClearAll(); // destroys every real aperture; highestDefined -1
    void ClearUsedAll();
    void RemoveUnused();
    void RecomputeUsage(Workspace* w); // dcode_usage.cpp
    int Compress(Workspace* w);        // dcode_compress.cpp
    bool ReleaseDisplayObjects();
    void MaxSizes(int32_t* x, int32_t* y) const;
    // Every custom aperture of the definition has its draw list freed and built again.
    void RefreshCustom(const CapDef* def);

    // The plain-table answers, for the remapping form and its base operations.
    bool IsUndefinedAt(int32_t index) const;
    // The aperture of an entry inside the capacity (not checked): the shared null aperture for an
    // entry that holds none.
    Aperture* ApertureAt(int32_t index) const
    {
        Aperture* ap = entries[index].aperture;
        return ap ? ap : ApBase_NullAperture();
    }
    // Records the change of an entry with the owner's journal and puts ap there; the old aperture
    // goes to the journal or is destroyed. Keeps highestDefined.
    void ReplaceEntry(int32_t index, Aperture* ap);
    // Moves the aperture of one entry into another undefined entry (journalled as one exchange).
    void MoveEntry(int32_t from, int32_t to);
    void FixHighestDefined(int32_t index);

    DcodeEntry* entries = nullptr;
    int32_t highestDefined = -1;
    int32_t highestUsed = -1;
    // Every entry above this index has a clear used flag (-1: every entry). Unlike highestUsed it
    // never comes down while flags are set, so ClearUsedAll and copies stop there instead of
    // walking the whole capacity.
    int32_t usedCeiling = -1;
    int32_t capacity = 0;
    Workspace* owner = nullptr; // the workspace whose journal records the changes; null none
};
// Its slot in the workspace's records; the D-code table's service makes, clears and frees it,
// and a design load may put a fresh table in its place.
inline constexpr WsSlot kWsSlotDcodeTable{"D-code table"};

// A new plain table object without entries (memory short: null), and the end of a table object
// alone; Dcode_FreeTable also destroys the apertures and the entries (working copies, shut-down).
DcodeTable* Dcode_NewTable();
void Dcode_DestroyObject(DcodeTable* table);
void Dcode_FreeTable(DcodeTable* table);
// A new plain table of the capacity for the workspace, and the end of such a table: a table
// made while one of the same capacity is there (a design's open or import reads into a fresh
// table and then frees one of the two) takes the entries array the last one left, zeroed, in
// place of a new one (of the full capacity, made zeroed and freed each time). Null when memory
// is short; without a workspace the two are Dcode_NewTable with SetCapacity and Dcode_FreeTable.
DcodeTable* Dcode_NewTableFor(Workspace* w, int32_t capacity);
void Dcode_FreeTableFor(Workspace* w, DcodeTable* table);
// A deep copy: the source's capacity, a clone of every real aperture 0 .. highestDefined and the
// used flags; no owner. Null when memory is short.
DcodeTable* Dcode_CopyTable(const DcodeTable* source);
// The workspace's table (null without one).
DcodeTable* Dcode_TableOf(const Workspace* w);

// The journal kind of entry changes (undo_registry.h) and of padstack pad changes made by the
// aperture module; registered by Dcode_RegisterUndoKinds.
constexpr int kUndoKindDcodeEntry = 53;
constexpr int kUndoKindPadstackPad = 54;
void Dcode_RegisterUndoKinds();
