// The netlist import statements (each names the file in its text and the format by its number)
// and the export statements.
#include "dispatch/cmd_registry.h"
#include "translators/netlist/netlist.h"

namespace {

struct ImportOp {
    int32_t op;
    int format;
};

// "import_netlist_pcad@" is the statement of the NCF-described netlist.
constexpr ImportOp kImports[] = {
    {10155, kNlBoardCoordinates}, {10086, kNlRefdesPin}, {10430, kNlIpc356},     {10891, kNlIpc356A},
    {10326, kNlNcf},              {10374, kNlBrevik},    {10410, kNlWendrel},    {10423, kNlUserFormat},
};

// A netlist that does not match the design (errors, or a file that cannot be read) fails the
// statement: a batch job that checks a board against its netlist ends with exit code 1.
uint8_t importNetlist(Workspace* w, const CmdOpCall& c)
{
    for (const ImportOp& i : kImports)
        if (i.op == c.op) {
            const int result = Nl_ImportNetlist(w, c.text, i.format);
            return result >= 0 && result < kNlErrors ? 1 : 0;
        }
    return 0;
}

uint8_t importFormat(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Nl_ImportUserFormat(w, c.text)); }

uint8_t importTolerance(Workspace*, const CmdOpCall& c)
{
    Nl_SetImportTolerance(c.a[0]);
    return 1;
}

// "export_nl_setparms@": format, ends only, assign unused nets, side and the D-code filter text.
uint8_t exportParams(Workspace* w, const CmdOpCall& c)
{
    Nl_ExportNetlistParams(w, c.a[0], c.a[1], c.a[2], c.a[3], c.text ? c.text : "");
    return 1;
}

// "export_nl_writout@": the path as text; 0 when there is none or the file cannot be made.
uint8_t exportWrite(Workspace* w, const CmdOpCall& c)
{
    return c.text && *c.text && Nl_ExportNetlistWrite(w, c.text) ? 1 : 0;
}

// The export statements of one fixed format: the path in the text; "export_netlist@" takes
// coordinates from its number (format 5, else 1), "export_netlistb@" ends only. The test-point
// netlists write the features that carry the nets' test points.
struct ExportOp {
    int32_t op;
    int format;
    int formatWithNumber; // the format when the first number is not 0; -1: the number is not read
    bool endsFromNumber;
};

constexpr ExportOp kExports[] = {
    {10314, kNlIpc356, -1, false},                           // export_netlist_ipc@
    {10087, kNlExportRefdesPin, kNlExportRefdesPinXY, false}, // export_netlist@
    {10156, kNlExportNcf, -1, true},                         // export_netlistb@
    {10327, kNlExportNcf, -1, false},                        // export_netlist_pcad@
    {10749, kNlExportIpc356TestPoints, -1, false},           // export_ipc356_testpt@
    {10862, kNlExportIpc356ATestPoints, -1, false},          // export_ipc356A_testpt@
};

uint8_t exportFixed(Workspace* w, const CmdOpCall& c)
{
    for (const ExportOp& e : kExports)
        if (e.op == c.op) {
            const int format = e.formatWithNumber >= 0 && c.a[0] ? e.formatWithNumber : e.format;
            Nl_ExportNetlistParams(w, format, e.endsFromNumber ? c.a[0] : 0, 0, 0, "");
            return exportWrite(w, c);
        }
    return 0;
}

} // namespace

int Nl_RegisterOps()
{
    int registered = Cmd_RegisterOp(10422, importFormat) + Cmd_RegisterOp(10534, importTolerance) +
                     Cmd_RegisterOp(10391, exportParams) + Cmd_RegisterOp(10392, exportWrite);
    for (const ImportOp& i : kImports)
        registered += Cmd_RegisterOp(i.op, importNetlist);
    for (const ExportOp& e : kExports)
        registered += Cmd_RegisterOp(e.op, exportFixed);
    return registered;
}
