// Fuzz target of the AOI station's description file (camtek.ini): any bytes are read as the file;
// a file that is taken must tile a shape at every magnification it names without dividing by
// zero, within the frame limit, and give its tables and learn types.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "aoi/aoi_frames.h"
#include "aoi/aoi_machine.h"
#include "fuzz_boxes.h"
#include "fuzz_result.h"
#include "platform/ui/ui_msgbox.h"

namespace {

int quiet(UiWindow*, const char*, const char*, uint32_t) { return kIdOk; }

void tileAll(const AoiMachine& m, std::string* note)
{
    AoiList<AoiIniEntry> mags;
    if (!AoiIni_ReadMagnifications(m, &mags))
        std::abort();
    for (AoiNode<AoiIniEntry>* n = mags.head; n; n = n->next)
        for (int32_t rot = 0; rot < 3; rot++) {
            AoiLayerSetup layer;
            layer.mag = AoiText_ToInt(n->data->key);
            layer.rotation = rot;
            AoiShape shape;
            shape.box = Box{0, 20000 * kAoiUnitsPerMil, 30000 * kAoiUnitsPerMil, 0};
            AoiShape_SetOrigin(&layer, &shape, 0, shape.box.ymax, shape.box.xmax, 0);
            const bool ok = AoiShape_TileFrames(m, &layer, &shape);
            if (shape.frames.count > kAoiMaxFramesPerShape || (ok && shape.frames.count != shape.xFrames * shape.yFrames))
                std::abort();
            *note += std::to_string(shape.frames.count) + " ";
        }
    AoiList_Clear(&mags);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzClearBoxes clearBoxes;
    static const UiMessageBoxFn kept = Ui_SetMessageBoxBackend(quiet);
    (void)kept;
    AoiMachine m;
    if (!AoiIni_LoadText(std::string(reinterpret_cast<const char*>(data), size), "camtek.ini", &m))
        return 0;
    if (m.frameWidth < 1 || m.frameHeight < 1)
        std::abort();
    std::string note = AoiIni_Station(m) + "\n";
    tileAll(m, &note);
    AoiList<AoiLearnParam> params;
    AoiList<AoiIniEntry> table;
    AoiList<AoiText> ips;
    if (!AoiIni_ReadRuntimeParams(m, &params, 1) || !AoiIni_ReadCalibrations(m, &table) ||
        !AoiIni_ReadResolutionLut(m, 0, &table) || !AoiIni_ReadResolutionLut(m, 1, &table))
        std::abort();
    AoiIni_ServerAddresses(m, &ips);
    note += std::to_string(params.count) + " " + std::to_string(table.count) + " " + std::to_string(ips.count);
    AoiList_Clear(&params);
    AoiList_Clear(&table);
    AoiList_Clear(&ips);
    Fuzz_NoteResult(note);
    return 0;
}
