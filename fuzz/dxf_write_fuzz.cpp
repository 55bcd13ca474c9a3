// DXF round trip: any bytes read as a drawing are converted into a new design (every layer onto
// the first design layer), and the design is written out as DXF. D-code 0, whose block is always
// written, gets an aperture shape chosen by a hash of the input (type, sizes, rotation), so that
// every class's block shape is written. The file must open with a SECTION, end with EOF, and
// read back through our own reader without a failure.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "apertures/ap_plain.h"
#include "apertures/ap_shape.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "fuzz_workspace.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "platform/ui/ui_msgbox.h"
#include "translators/dxf/dxf_convert.h"
#include "translators/dxf/dxf_read.h"
#include "translators/dxf/dxf_write.h"
#include "translators/trx_services.h"

namespace {

int answerBox(UiWindow*, const char*, const char*, uint32_t) { return kIdOk; }

// An aperture of one of the first 30 types at D-code 0, its type, sizes and rotation taken from a
// hash of the whole input (a comment line in a drawing chooses another shape).
void chooseAperture(Workspace* w, const uint8_t* data, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    Aperture* ap = Ap_NewOfType(static_cast<int>(h % 30));
    if (!ap)
        return;
    Ap_SetSizeX(ap, 1000 + static_cast<int32_t>((h >> 8) & 0xff) * 20000);
    Ap_SetSizeY(ap, 1000 + static_cast<int32_t>((h >> 16) & 0xff) * 20000);
    Ap_SetRotation(ap, static_cast<double>((h >> 24) & 0xffff) / 100.0);
    if (Dcode_PutAt(Dcode_TableOf(w), 0, &ap) != 1)
        Ap_Delete(ap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const UiMessageBoxFn kept = Ui_SetMessageBoxBackend(answerBox);
    (void)kept;
    Workspace* w = Fuzz_ApertureWorkspace();
    Trx_RegisterApertureWriters();
    chooseAperture(w, data, size);
    FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!f)
        return 0;
    DxfWarnings warnings;
    auto r = Dxf_ReadStream(w, f, "input.dxf", &warnings);
    std::fclose(f);
    if (r) {
        r->importUnit = 1;
        Dxf_ConvertOntoLayer(r.get(), Layer_GetOrCreate(w->layers, 0));
    }
    DxfWriter d;
    d.workspace = w;
    d.unit = 1;
    d.precision = 1000;
    d.layers.push_back(0);
    if (!DxfOut_WriteFile(&d))
        std::abort();
    if (d.out.compare(0, 12, "  0\nSECTION\n") != 0 || d.out.size() < 8 || d.out.compare(d.out.size() - 8, 8, "  0\nEOF\n") != 0)
        std::abort();
    FILE* back = fmemopen(d.out.data(), d.out.size(), "rb");
    if (!back)
        return 0;
    auto again = Dxf_ReadStream(nullptr, back, "output.dxf", &warnings);
    std::fclose(back);
    if (!again)
        std::abort();
    Fuzz_NoteResult(d.out);
    Fuzz_DoneWorkspace(w);
    return 0;
}
