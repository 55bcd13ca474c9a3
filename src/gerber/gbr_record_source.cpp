// Sources of records for the builder: a file's record reader, or a list of records.
#include "gerber/gbr_file.h"
#include "gerber/gbr_records.h"

namespace {

// Puts a file reader and an in-memory list behind the same callbacks, each casting self back to
// the type its factory function stored.
GbrRecordKind nextOfReader(void* self, const GbrNumberFormat& format, GbrRecord* rec)
{
    auto* rr = static_cast<GbrRecordReader*>(self);
    // The caller's format replaces the one the reader took from an FS statement, so it must
    // precede the read.
    rr->format = format;
    return Gbr_NextRecord(rr, rec);
}

int64_t tellOfReader(const void* self) { return GbrFile_Tell(static_cast<const GbrRecordReader*>(self)->file); }

GbrRecordKind nextOfList(void* self, const GbrNumberFormat&, GbrRecord* rec)
{
    auto* list = static_cast<GbrRecordList*>(self);
    // Once the list is used up, every call gives a default record, of kind kGbrRecordEnd.
    if (list->next >= list->records.size()) {
        *rec = GbrRecord{};
        return rec->kind;
    }
    *rec = list->records[list->next++];
    return rec->kind;
}

} // namespace

GbrRecordSource Gbr_ReaderRecordSource(GbrRecordReader* rr) { return GbrRecordSource{nextOfReader, rr, tellOfReader}; }

GbrRecordSource Gbr_ListRecordSource(GbrRecordList* list) { return GbrRecordSource{nextOfList, list}; }
