#pragma once
// The name tables of a features file: lines of a key character, a serial number and a name
// ("$0 r10", "@1 .smd", "&0 top"). Entries are stored in the order read; the numbers in the
// lines stay in the entries but do not choose the slot.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "odb/odb_text.h"

struct OdbNameEntry {
    char key = '\0';
    int32_t number = 0;
    std::string name;
    bool operator==(const OdbNameEntry&) const = default;
};

class OdbNameTable {
public:
    explicit OdbNameTable(char key) : key_(key) {}
    char Key() const { return key_; }
    // Reads the current line and every following one that begins with the key; `type` is the
    // current line's record type and receives the type of the first line after the table (empty
    // at the end of the file).
    void Read(OdbMappedFile& file, std::string* type);
    void Write(OdbTextFile& writer) const;
    int LineCount() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }
    // Null outside the table.
    const OdbNameEntry* EntryAt(int index) const;
    bool SetEntry(int index, OdbNameEntry entry);
    void SetSize(int n) { entries_.assign(static_cast<size_t>(n < 0 ? 0 : n), OdbNameEntry{key_, 0, ""}); }
    int Size() const { return static_cast<int>(entries_.size()); }
    const std::vector<OdbNameEntry>& Entries() const { return entries_; }
    void Append(OdbNameEntry entry) { entries_.push_back(std::move(entry)); }

private:
    char key_;
    std::vector<OdbNameEntry> entries_;
};
