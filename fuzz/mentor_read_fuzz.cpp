// The Board Station text reader: any bytes read as tokens, as statements with their optional
// fields of every class (point lists and groups included), and as lines; never a crash, a token
// longer than its buffer or a line number that goes back.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_boxes.h"
#include "translators/mentor/mentor_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    FILE* f = std::tmpfile();
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::rewind(f);
    MentorImport m;
    BsReader r;
    r.file = f;
    int32_t line = 1;
    // Statements, each with a field list of a class chosen by its word's length.
    static constexpr int kClasses[] = {0, 1, 2, 3, 4, 1, 2, 0, 4, 2};
    for (int guard = 0; guard < 100000 && Bs_NextStatement(&m, &r) == 0 && r.kind != kBsEnd; ++guard) {
        if (std::strlen(r.text) > 255 || r.line < line)
            std::abort();
        line = r.line;
        Mentor_LookupSymbol(r.text);
        if (Bs_ExpectOpen(&m, &r))
            continue;
        const int first = static_cast<int>(std::strlen(r.text)) % 5;
        std::vector<MentorPoint> points;
        Bs_ReadFields(&m, &r, first & 1, kClasses + first, 10 - first, [&](int, BsReader* t) {
            if (t->kind == kBsOpen)
                return Bs_SkipGroup(&m, t);
            double v = 0;
            Bs_ReadField(t->kind, t->text, &v);
            Mentor_ConvertWith(v, Mentor_LookupSymbol(t->text), kMsTmil);
            return 0;
        });
        m.error = false;
        m.errorText.clear();
    }
    std::rewind(f);
    CadxLines lines(kMentorLineLength);
    lines.attach(f, "fuzz");
    char buffer[kMentorLineLength + 1];
    while (Mentor_ReadLine(&lines, buffer, sizeof buffer) >= 0)
        if (std::strlen(buffer) > kMentorLineLength)
            std::abort();
    std::fclose(f);
    return 0;
}
