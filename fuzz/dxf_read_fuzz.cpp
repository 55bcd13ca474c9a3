// DXF files come from every CAD system: any bytes must read through the group-code reader, the
// section frame and the entity readers without harm, and every object read must have a finite
// box or none. Message boxes are answered at once: the first with OK, later ones alternately,
// so that the extrusion question is answered both ways.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "fuzz_boxes.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/dxf/dxf_read.h"

namespace {

int answer = 0;

int answerBox(UiWindow*, const char*, const char*, uint32_t) { return (answer++ & 1) ? kIdCancel : kIdOk; }

void checkObject(const DxfObject& o)
{
    if (Dxf_ExtentsFound(&o) && !(std::isfinite(o.xmin) && std::isfinite(o.ymin) && std::isfinite(o.xmax) &&
                                  std::isfinite(o.ymax)))
        __builtin_trap();
    for (const auto& e : o.entities)
        checkObject(*e);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    static const UiMessageBoxFn kept = Ui_SetMessageBoxBackend(answerBox);
    (void)kept;
    answer = size > 0 ? data[0] & 1 : 0;
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    DxfWarnings warnings;
    auto r = Dxf_ReadStream(nullptr, f, "input.dxf", &warnings);
    std::fclose(f);
    if (!r)
        return 0;
    for (const auto& o : r->objects)
        checkObject(*o);
    for (const auto& b : r->blocks.blocks)
        checkObject(*b);
    return 0;
}
