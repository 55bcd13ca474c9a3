// Zarnoc ASCII reader: any bytes cut into tokens while the object tree is walked with every
// navigation and value reader, in both file units. The token stays within its buffer and the
// line count only grows.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz_boxes.h"
#include "translators/zarnoc/zasc_reader.h"

namespace {

void walk(ZascReader* r, int depth)
{
    int n = 0;
    for (int steps = 0; steps < 100000; ++steps) {
        const int32_t before = r->line;
        const int result = Zasc_NextObject(r, &n);
        if (r->line < before || std::strlen(r->token) >= kZascTokenSize)
            std::abort();
        if (result != 0)
            return;
        char text[64];
        int32_t x = 0, y = 0;
        double d = 0;
        int b = 0;
        switch (n % 6) {
        case 0: Zasc_ReadPoint(r, &x, &y); break;
        case 1: Zasc_ReadDimension(r, &x); break;
        case 2: Zasc_ReadString(r, text, sizeof text); break;
        case 3: Zasc_ReadInteger(r, &x); break;
        case 4: Zasc_ReadReal(r, &d); break;
        default: Zasc_ReadBool(r, &b); break;
        }
        if (depth < 8 && r->kind != kZtClose && n % 2)
            walk(r, depth + 1);
        else if (Zasc_FinishObject(r) != 0)
            return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    FILE* f = std::tmpfile();
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::rewind(f);
    ZascReader* r = Zasc_NewReader(nullptr, f);
    if (!r)
        std::abort();
    for (int unit = 0; unit < 2; ++unit) {
        Zasc_ResetReader(r, f);
        std::rewind(f);
        r->unit = unit;
        int word = 0;
        Zasc_ReadValueKeyword(r, &word);
        walk(r, 0);
    }
    Zasc_FreeReader(r);
    std::fclose(f);
    return 0;
}
