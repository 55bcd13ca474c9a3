// The CAD format ids and the dispatch of the CAD Data statements to the translators.
#include "translators/cadcore/cad_data.h"

#include "core/msg_catalog.h"
#include "dispatch/cmd_registry.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/trx_services.h"

namespace {

// Maps CAD statements onto the translators: each registered handler unpacks its arguments and
// calls Cad_ImportOp or Cad_ExportOp, which picks a reader or writer by format id. The older-style
// Brevik statements take the same path with their arguments converted first. A result of 0 means
// failure or a format with no translator in that direction.
constexpr int kMsgCadCommands = 332;

// A null name marks a direction that is not offered: Voltrace 2.1 and 3.0 have no import name of
// their own, and Mentor has no export name. Mentor also lacks an extension because its import
// takes a folder. Rows are found by id, so their order is free.
constexpr CadFormat kFormats[] = {
    {kCadFormatBrevik, "Brevik", "Brevik", "asc"},
    {kCadFormatVoltrace20, "Voltrace", "Voltrace 2.0", "asc"},
    {kCadFormatVoltrace21, nullptr, "Voltrace 2.1", "asc"},
    {kCadFormatVoltrace30, nullptr, "Voltrace 3.0", "asc"},
    {kCadFormatCorrin, "Norrel-Corrin", "Norrel-Corrin", "paf"},
    {kCadFormatMentor, "Mentor", nullptr, nullptr},
    {kCadFormatWendrel, "WendrelPRO", "WendrelPRO", "pcb"},
    {kCadFormatZarnoc, "Zarnoc EDA", "Zarnoc EDA", "pcb"},
    {kCadFormatGencad, "GenCAD", "GenCAD", "cad"},
};

constexpr int32_t kOpImportCad = 10297;
constexpr int32_t kOpExportCad = 10315;
constexpr int32_t kOpImportBrevik = 10868;
constexpr int32_t kOpExportBrevik = 10869;

// Comparing with 0 before the cast matters: a result of 256 would otherwise be cut to 0 and read
// as failure.
uint8_t importCad(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Cad_ImportOp(w, c.a[0], c.a[1], c.text) != 0);
}

uint8_t exportCad(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Cad_ExportOp(w, c.a[0], c.text) != 0); }

// This statement carries no flag, so the power-layer flag is fixed at 1.
uint8_t importBrevik(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Cad_ImportOp(w, kCadFormatBrevik, 1, c.text) != 0);
}

// The argument is a version number such as 210, not a format id.
uint8_t exportBrevik(Workspace* w, const CmdOpCall& c)
{
    return static_cast<uint8_t>(Cad_ExportOp(w, Cad_BrevikExportFormat(c.a[0]), c.text) != 0);
}

// The four Voltrace ids differ only in the writer's flavour; one reader takes them all.
bool isVoltrace(int format) { return format >= kCadFormatBrevik && format <= kCadFormatVoltrace30; }

} // namespace

const CadFormat* Cad_FormatOf(int id)
{
    for (const CadFormat& f : kFormats)
        if (f.id == id)
            return &f;
    return nullptr;
}

const CadFormat* Cad_Formats(int* count)
{
    if (count)
        *count = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);
    return kFormats;
}

// Versions other than 200, 210 and 300 are sorted by range: 199 gives the Brevik format, while 205
// and 400 both give Voltrace 3.0.
int Cad_BrevikExportFormat(int32_t version)
{
    switch (version) {
    case 200:
        return kCadFormatVoltrace20;
    case 210:
        return kCadFormatVoltrace21;
    case 300:
        return kCadFormatVoltrace30;
    default:
        return version < 200 ? kCadFormatBrevik : kCadFormatVoltrace30;
    }
}

int Cad_ImportOp(Workspace* w, int format, int flag, const char* path)
{
    Trx_Services().showPrompt(w, Msg_GetText(kMsgCadCommands, 3));
    // A statement may come without text; the translators then get an empty path, never a null one.
    if (!path)
        path = "";
    if (isVoltrace(format))
        return Vtr_ImportFile(w, flag, 2, path);
    switch (format) {
    case kCadFormatCorrin:
        return Corrin_ImportViaTessel(w, path);
    case kCadFormatMentor:
        return Mentor_Import(w, flag, path);
    case kCadFormatWendrel:
    // One reader serves both formats; on export, the last argument of Zarnoc_ExportFile tells them
    // apart.
    case kCadFormatZarnoc:
        return Zarnoc_ImportFile(w, flag, path);
    case kCadFormatGencad:
        return Gencad_ImportFile(w, path);
    default:
        return 0;
    }
}

// Mentor ends in the default case and returns 0, as it has no writer.
int Cad_ExportOp(Workspace* w, int format, const char* path)
{
    Trx_Services().showPrompt(w, Msg_GetText(kMsgCadCommands, 4));
    if (!path)
        path = "";
    if (isVoltrace(format))
        return Vtr_ExportFile(w, format - 1, path);
    switch (format) {
    case kCadFormatCorrin:
        return Vorlax_ExportFile(w, path);
    case kCadFormatWendrel:
        return Zarnoc_ExportFile(w, path, 0);
    case kCadFormatZarnoc:
        return Zarnoc_ExportFile(w, path, 1);
    case kCadFormatGencad:
        return Gencad_ExportFile(w, path);
    default:
        return 0;
    }
}

// Returns the sum of the four registration results.
int Cad_RegisterOps()
{
    return Cmd_RegisterOp(kOpImportCad, importCad) + Cmd_RegisterOp(kOpExportCad, exportCad) +
           Cmd_RegisterOp(kOpImportBrevik, importBrevik) + Cmd_RegisterOp(kOpExportBrevik, exportBrevik);
}
