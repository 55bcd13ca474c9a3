/*
 * Reads, writes and indexes one table of keyed name lines. Reading starts on a line whose record
 * type the caller has already fetched and hands back the type of the first line beyond the table,
 * so tables can be read one after another. Lookup goes by position: after "$0 r10" and "$5 s20",
 * index 1 gives "s20".
 */
#include "odb/odb_names.h"

void OdbNameTable::Read(OdbMappedFile& file, std::string* type)
{
    std::vector<OdbNameEntry> read;
    while (!type->empty() && (*type)[0] == key_) {
        OdbNameEntry entry;
        entry.key = key_;
        long number = 0;
        file.ReadFieldLong(&number);
        entry.number = static_cast<int32_t>(number);
        entry.name = file.ReadRestOfLine();
        if (entry.name == "\"\"") // how an empty name is written
            entry.name.clear();
        read.push_back(std::move(entry));
        if (!file.ReadRecordType(type))
            type->clear();
    }
    // Replaces the former contents even when no line matched, which leaves the table empty.
    entries_ = std::move(read);
}

void OdbNameTable::Write(OdbTextFile& w) const
{
    for (const OdbNameEntry& entry : entries_) {
        w.PutChar(entry.key);
        w.PutLong(entry.number);
        w.PutFieldText(entry.name);
        w.NewLine();
    }
}

const OdbNameEntry* OdbNameTable::EntryAt(int index) const
{
    return index >= 0 && index < Size() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

bool OdbNameTable::SetEntry(int index, OdbNameEntry entry)
{
    if (index < 0 || index >= Size())
        return false;
    entries_[static_cast<size_t>(index)] = std::move(entry);
    return true;
}
