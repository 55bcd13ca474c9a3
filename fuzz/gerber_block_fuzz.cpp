// The block and word layer of the photoplot readers: any bytes read as blocks in each format, every
// block scanned word by word with zero completion and rewritten in word order; then read as
// records, each written as its canonical line. The records are read once more, as the record
// reader gives them (simple data blocks straight from the file's buffer) and block by block through
// the general path, with an end character the input picks: the records, the block reader's state
// and the file's position must agree after every record, or the target aborts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/app_workspace.h"
#include "fuzz_boxes.h"
#include "gerber/gbr_block.h"
#include "gerber/gbr_file.h"
#include "gerber/gbr_records.h"
#include "model/geom_types.h"
#include "model/machine_format.h"

namespace {

// What a record and the reader that gave it show the builder.
std::string stateOf(const GbrRecord& rec, const GbrReader& lexer, const GbrFile* f)
{
    return Gbr_RecordText(rec) + " |" + rec.text + "| " + std::string(lexer.block, static_cast<size_t>(lexer.length)) +
           " " + std::to_string(lexer.length) + " " + std::to_string(lexer.position) + " " +
           std::to_string(lexer.line) + " " + std::to_string(lexer.blockLine) + " " + std::to_string(lexer.cut) +
           std::to_string(lexer.longWord) + " " + std::to_string(GbrFile_Tell(f));
}

// Whether everything stateOf shows is the same, without making its text: equal fields give equal
// texts, and the texts are made only to judge and show a difference (making them for every record
// was most of an input's time).
bool sameFields(const GbrRecord& a, const GbrReader& la, const GbrFile* fa, const GbrRecord& b, const GbrReader& lb,
                const GbrFile* fb)
{
    const auto sameWords = [](const std::vector<GbrWordRecord>& x, const std::vector<GbrWordRecord>& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](const GbrWordRecord& u, const GbrWordRecord& v) {
            return u.letter == v.letter && u.value == v.value;
        });
    };
    return a.kind == b.kind && a.line == b.line && std::strcmp(a.text, b.text) == 0 &&
           std::memcmp(a.keyword, b.keyword, sizeof a.keyword) == 0 && sameWords(a.words, b.words) &&
           a.hasBody == b.hasBody && a.body == b.body && a.resultStands == b.resultStands && la.length == lb.length &&
           std::memcmp(la.block, lb.block, static_cast<size_t>(la.length)) == 0 && la.position == lb.position &&
           la.line == lb.line && la.blockLine == lb.blockLine && la.cut == lb.cut && la.longWord == lb.longWord &&
           GbrFile_Tell(fa) == GbrFile_Tell(fb);
}

void readBothWays(const uint8_t* data, size_t size)
{
    // Room after the input, so that its blocks are far enough from the buffer's end to be simple.
    std::string text(reinterpret_cast<const char*>(data), size);
    text += std::string(130, size > 2 && data[2] % 2 ? ' ' : '\n');
    static const char kEnds[] = {'*', '$', '\n', ' ', '\x7f', 'D', '0', '#', '%'};
    const char eob = kEnds[size > 1 ? data[1] % sizeof kEnds : 0];
    for (int32_t type = 0; type < 3; ++type) {
        GbrReader fastLexer, slowLexer;
        GbrFile* fast = GbrFile_FromMemory(text.data(), text.size());
        GbrFile* slow = GbrFile_FromMemory(text.data(), text.size());
        GbrRecordReader fastReader, slowReader;
        GbrNumberFormat format;
        format.trailingOmitted = size > 0 && data[0] % 2 == 1;
        for (GbrReader* lexer : {&fastLexer, &slowLexer}) {
            Gbr_SetParameterMarker(lexer, type == kPlotRs274X ? '%' : 0);
            Gbr_SetEndOfBlock(lexer, eob);
        }
        Gbr_StartRecords(&fastReader, &fastLexer, fast, type, format);
        Gbr_StartRecords(&slowReader, &slowLexer, slow, type, format);
        GbrRecord fastRec, slowRec;
        GbrScannedBlock scanned;
        for (;;) {
            const GbrRecordKind kind = Gbr_NextRecord(&fastReader, &fastRec);
            GbrRecordKind want = Gbr_NextRecordScanned(&slowReader, &slowRec, &scanned);
            if (want == kGbrRecordData)
                want = Gbr_CompleteDataRecord(&slowLexer, slowReader.format, scanned.words, scanned.count, &slowRec);
            if (kind == want && sameFields(fastRec, fastLexer, fast, slowRec, slowLexer, slow)) {
                if (kind == kGbrRecordEnd)
                    break;
                continue;
            }
            const std::string got = stateOf(fastRec, fastLexer, fast), wanted = stateOf(slowRec, slowLexer, slow);
            if (kind != want || got != wanted) {
                std::fprintf(stderr, "the record reader and the general path differ:\n  %s\n  %s\n", got.c_str(),
                             wanted.c_str());
                std::abort();
            }
            if (kind == kGbrRecordEnd)
                break;
        }
        GbrFile_Close(fast);
        GbrFile_Close(slow);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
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
    readBothWays(data, size);
    return 0;
}
