// The block and word layer of the photoplot readers: any bytes read as blocks in each format, every
// block scanned word by word with zero completion and rewritten in word order; then read as
// records, each written as its canonical line.
#include <cstddef>
#include <cstdint>

#include "core/app_workspace.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_records.h"
#include "model/geom_types.h"
#include "model/machine_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WsSettings settings{};
    static Workspace w{};
    w.settings = &settings;
    Fmt_SetZeros(&w, 0, size > 0 ? data[0] % 3 : 0);
    Fmt_SetDigits(&w, 0, 9, 9);
    GbrReader reader;
    Gbr_SetParameterMarker(&reader, '%');
    for (int32_t type = 0; type < 3; ++type) {
        GbrFile* f = GbrFile_FromMemory(data, size);
        while (Gbr_ReadBlock(&reader, f, type) != kGbrBlockEndOfFile) {
            char letter = 0;
            int32_t value = 0;
            GeomPoint p{};
            while (Gbr_ReadWord(&reader, &w, &letter, &value))
                Gbr_ConvertPoint(nullptr, &w, value, value, &p);
            Gbr_SetReadPosition(&reader, 0);
            Gbr_OrderBlockWords(&reader);
        }
        GbrFile_Close(f);
    }
    for (int32_t type = 0; type < 3; ++type) {
        GbrReader lexer;
        Gbr_SetParameterMarker(&lexer, type == kPlotRs274X ? '%' : 0);
        GbrFile* f = GbrFile_FromMemory(data, size);
        GbrRecordReader rr;
        GbrNumberFormat format;
        format.trailingOmitted = size > 0 && data[0] % 2 == 1;
        Gbr_StartRecords(&rr, &lexer, f, type, format);
        GbrRecord rec;
        while (Gbr_NextRecord(&rr, &rec) != kGbrRecordEnd)
            Gbr_RecordText(rec);
        GbrFile_Close(f);
    }
    return 0;
}
