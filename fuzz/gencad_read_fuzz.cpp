// GenCAD file reader: any bytes recognised, then every line parsed as a record of the section it
// stands in, the units applied as the import applies them.
#include <cstdio>
#include <cstdlib>

#include "fuzz_boxes.h"
#include "translators/gencad/gencad_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    FILE* f = std::tmpfile();
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::rewind(f);
    Gencad_Recognise(nullptr, f);
    if (std::ftell(f) != 0)
        std::abort();
    GencadReader* r = Gencad_NewReader(nullptr, f);
    if (!r)
        std::abort();
    r->quiet = 1;
    int section = kGcNoSection;
    GencadRecord rec;
    while (Gencad_NextLine(r)) {
        if (r->tokenCount < 1 || r->tokenCount > kGencadMaxTokens)
            std::abort();
        if (Gencad_ParseRecord(r, section, &rec) != 0)
            continue;
        if (rec.kind == 1)
            section = rec.section;
        else if (rec.kind == 2)
            section = kGcNoSection;
        else if (rec.keyword == kGkUnits && section == kGcHeader)
            Gencad_SetUnits(r, rec.textA, rec.option ? rec.integer : 0);
    }
    Gencad_FreeReader(r);
    std::fclose(f);
    return 0;
}
