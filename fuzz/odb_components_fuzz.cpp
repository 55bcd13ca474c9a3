// Components files come from other programs: any bytes must read without harm, and what was read
// must write in a form that reads back to the same text (every record, property and toeprint).
// EDA data and notes files read from the same bytes must write texts that read back to themselves.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "odb/odb_components.h"
#include "odb/odb_eda.h"
#include "odb/odb_notes.h"
#include "odb/odb_text.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    OdbErrorLog log;
    OdbComponentsFile file = Odb_ParseComponents(text, &log, "fuzz");
    for (bool bottom : {false, true}) {
        std::string canon = Odb_ComponentsText(file, bottom);
        OdbComponentsFile again = Odb_ParseComponents(canon, nullptr, "fuzz");
        if (again.components.size() != file.components.size())
            fail("the written components file lost a record");
        if (Odb_ComponentsText(again, bottom) != canon)
            fail("the written components file did not read back to itself");
    }
    // The same bytes as EDA data: what was read writes a text that reads back to the same records.
    OdbEdaFile eda = Odb_ParseEdaData(text, &log, "fuzz");
    const std::string edaText = Odb_EdaDataText(eda, 0);
    OdbEdaFile edaAgain = Odb_ParseEdaData(edaText, nullptr, "fuzz");
    if (Odb_EdaDataText(edaAgain, 0) != edaText)
        fail("the written EDA data did not read back to itself");
    // And as a notes file: what was read writes a text that reads back to the same notes.
    const auto notes = Odb_ParseNotes(text, &log, "fuzz");
    const std::string notesText = Odb_NotesText(notes);
    if (Odb_NotesText(Odb_ParseNotes(notesText, nullptr, "fuzz")) != notesText)
        fail("the written notes did not read back to themselves");
    log.FormatText();
    return 0;
}
