#pragma once
// The remapping form of the D-code table, in force while a design file, an aperture list or a
// merge is read: the D-code indexes of the file (file indexes) are translated into table indexes.
//
// remap[f] is the table index that file index f stands for, or -1 when f stands for the table
// index f itself; map(f) is remap[f] when that is not -1, else f (-1 maps to -1). A file index
// whose aperture found no room in a full table stands for no entry (kRemapNone, mapped to -1)
// until the next reset, so that its objects never take another file's aperture of that index. A free file
// index from s is the first index i from s on whose remap is -1 and whose table entry is unused
// and undefined; failing that, the first such-remap index below s whose entry is free; -1.
//
// Readers call Dcode_StartRemap before and Dcode_EndRemap after reading; in between every
// operation they call on the workspace's table goes through the mapping.
#include <cstdint>

#include "apertures/dcode_table.h"

constexpr int32_t kRemapNone = -2;

struct DcodeRemapTable : DcodeTable {
    ~DcodeRemapTable() override;

    // Adds a clone at a free file index's table entry (plain Add) and answers the file index.
    int32_t Add(const Aperture* ap) override;
    // An equal aperture at the file index is reused (the given one destroyed); an undefined entry
    // takes it; otherwise the file index stands from now on for an equal or newly added entry.
    bool PutAt(int32_t fileIndex, Aperture** p) override;
    bool Remove(int32_t fileIndex) override;
    Aperture* GetAperture(int32_t fileIndex) const override;
    DcodeEntry* GetEntry(int32_t fileIndex) override;
    int MarkUsed(int32_t fileIndex) override;
    int ClearUsed(int32_t fileIndex) override;
    bool IsUsed(int32_t fileIndex) const override;
    int32_t FirstCustom() const override;
    int32_t LastCustom() const override;
    int32_t NextCustom(int32_t fileIndex) const override;
    int32_t FindCustom(const CapDef* def) const override;
    int32_t FindCustomLast(const CapDef* def) const override;
    int32_t FindCustomNext(int32_t fileIndex, const CapDef* def) const override;
    bool IsRemapping() const override { return true; }
    int ObjectSize() const override { return static_cast<int>(sizeof(DcodeRemapTable)); }

    // The file index for an aperture: an equal one's first mapped file index (or a free file
    // index from it, mapped to it), else the remapping Add.
    int32_t FindOrAddMapped(const Aperture* ap);
    int32_t Map(int32_t fileIndex) const;
    int32_t FreeFileIndex(int32_t start) const;

    int32_t* remap = nullptr;
    int32_t remapCount = 0;
    void* plain = nullptr; // the block the plain table takes at the end, had with the remap
};

// The workspace's table becomes a remapping one over the same entries (every file index mapping
// to itself, highestUsed -1); nothing when it is remapping already or memory is short. False only
// when memory was short: a reader would then read its indexes as the design's own, so one that
// must not refuses its file. True when the table remaps now, or when there is no table to remap.
bool Dcode_StartRemap(Workspace* w);
// A plain table takes the entries back (in memory had at the start, so it cannot fail); nothing
// when the table is not remapping.
void Dcode_EndRemap(Workspace* w);
bool Dcode_IsRemapping(const DcodeTable* table);
// While remapping the table index of a file index, otherwise the index itself; -1 for -1 and for
// an index outside the table.
int32_t Dcode_MapIndex(const DcodeTable* table, int32_t fileIndex);
void Dcode_ResetRemap(DcodeTable* table);
// While remapping: a file index without a mapping comes to stand for the first aperture whose
// custom definition has the name (ignoring case).
void Dcode_SetRemapByName(Workspace* w, const char* name, int32_t fileIndex);

// An equal aperture's index, or a newly added clone's, for a reader in the middle of a file.
// The file index form answers an index the reader passes through Dcode_MapIndex as it does the
// file's own D-codes (while remapping: FindOrAddMapped); the table index form an index that
// objects take as it is. Both plain FindOrAdd on a plain table; -1 when the table is full.
int32_t Dcode_FindOrAddFileIndex(DcodeTable* table, const Aperture* ap);
int32_t Dcode_FindOrAddTableIndex(DcodeTable* table, const Aperture* ap);
