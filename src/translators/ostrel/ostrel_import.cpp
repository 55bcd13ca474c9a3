// The Ostrel design import: the design file's keywords, its layer and composite lines, and the
// import of the layer files, the aperture list and the composites.
#include "translators/ostrel/ostrel_import.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>
#include <strings.h>

#include "apertures/aplist_read.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "apertures/dcode_usage.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_command.h"
#include "dispatch/cmd_registry.h"
#include "dispatch/units_display.h"
#include "gerber/gbr_import.h"
#include "gerber/hpgl_read.h"
#include "model/cmpst.h"
#include "model/layer.h"
#include "layers/lyr_commands.h"
#include "model/machine_format.h"
#include "picking/cur_cursor.h"
#include "platform/os/os_path.h"
#include "translators/cadcore/cadx_import_frame.h"
#include "translators/cadcore/cadx_lines.h"
#include "translators/ipc350/ipc350_import.h"
#include "translators/trx_services.h"

namespace {

constexpr int kModule = 376;
constexpr size_t kFieldLimit = 255; // the longest file name or composite name taken
constexpr int kMaxLayer = 32;
constexpr int kMaxPairs = 16;
constexpr int kFileKindOstrel = 1014;
constexpr int32_t kOpImport = 10035;
constexpr size_t kLineLimit = 4095;    // the longest line read; the rest of a longer one is dropped
constexpr size_t kScanLineLimit = 1023; // the recognition reads longer lines in pieces

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string bounded(const std::string& s) { return s.substr(0, kFieldLimit); }

std::string firstWord(const std::string& rest)
{
    std::istringstream in(rest);
    std::string w;
    in >> w;
    return bounded(w);
}

int32_t dataFormatOf(const std::string& word)
{
    const std::string u = upper(word);
    if (u == "RS274X")
        return 1;
    if (u == "HPGL74" || u == "HPGL")
        return 12;
    if (u == "HPGL75")
        return 13;
    if (u == "MDA")
        return 2;
    if (u == "IPC")
        return 9;
    return 0;
}

int32_t layerTypeOf(const std::string& word)
{
    const std::string u = upper(word);
    if (u == "TOP")
        return 0;
    if (u == "INTERNAL")
        return 1;
    if (u == "PLANE")
        return 2;
    if (u == "BOTTOM")
        return 3;
    return 4;
}

void layerLine(OstrelDesign* d, const CadxLines& lines, const std::string& rest)
{
    std::istringstream in(rest);
    long n = 0;
    std::string path, type;
    long a = 0, b = 0;
    if (!(in >> n))
        return;
    if (n > kMaxLayer || n < 1) {
        lines.report(kSevWarning, kModule, 10, static_cast<int>(std::clamp<long>(n, -99999, 99999)), kMaxLayer);
        return;
    }
    in >> path >> a >> b >> type >> type;
    d->layers.push_back({Ostrel_ResolvePath(lines.path(), bounded(path)), static_cast<int32_t>(n - 1), layerTypeOf(type)});
}

bool clearWord(const std::string& w) { return !w.empty() && (w[0] == 'C' || w[0] == 'P'); }

void compositeLine(OstrelDesign* d, const std::string& rest)
{
    std::istringstream in(rest);
    std::vector<std::string> fields;
    for (std::string f; in >> f;)
        fields.push_back(f);
    OstrelComposite c;
    c.number = fields.empty() ? -1 : std::atoi(fields[0].c_str());
    char name[kFieldLimit + 1] = "";
    Str_CopyN(name, fields.size() > 1 ? fields[1].c_str() : "", sizeof name);
    std::replace(name, name + std::strlen(name), '\\', '/');
    Path_StripDirectory(name);
    c.name = name;
    if (fields.size() > 2)
        c.background = clearWord(fields[2]) ? -1 : 1;
    for (size_t i = 2; i + 1 < fields.size() && c.entries.size() < static_cast<size_t>(kMaxPairs); i += 2) {
        // Layers are numbered from 1 here as on the layer lines.
        const int32_t layer = std::atoi(fields[i + 1].c_str());
        if (layer >= 1 && std::isdigit(static_cast<unsigned char>(fields[i + 1][0])))
            c.entries.push_back({layer - 1, clearWord(fields[i]) ? 1 : -1});
    }
    d->composites.push_back(c);
}

void keyword(OstrelDesign* d, const CadxLines& lines, const std::string& key, const std::string& rest)
{
    const std::string& design = lines.path();
    const std::string word = firstWord(rest);
    if (key == "database_type:")
        d->dataFormat = dataFormatOf(word);
    else if (key == "database_format:")
        std::sscanf(rest.c_str(), "%d.%d", &d->intDigits, &d->decDigits);
    else if (key == "coordinate_mode:")
        d->incremental = upper(word) == "INCREMENTAL" ? 1 : 0;
    else if (key == "zero_suppression:")
        d->zeros = upper(word) == "TRAILING" ? 1 : upper(word) == "NONE" ? 2 : 0;
    else if (key == "coordinate_units:")
        d->units = word == "English" ? 0 : 1;
    else if (key == "gap_file:")
        d->gapFile = word.empty() ? std::string() : Ostrel_ResolvePath(design, word);
    else if (key == "layer")
        layerLine(d, lines, rest);
    else if (key == "active_layer:")
        std::sscanf(rest.c_str(), "%d", &d->activeLayer);
    else if (key == "composite")
        compositeLine(d, rest);
    else if (key == "ipc_file:")
        d->ipcFile = word.empty() ? std::string() : Ostrel_ResolvePath(design, word);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void applyFormat(Workspace* w, const OstrelDesign& d)
{
    Fmt_SetType(w, kMachinePhotoplotter, d.dataFormat);
    for (int slot = 0; slot < 3; ++slot) {
        Fmt_SetDigits(w, slot, d.intDigits, d.decDigits);
        Fmt_SetMode(w, slot, d.incremental);
        Fmt_SetZeros(w, slot, d.zeros);
        Fmt_SetUnits(w, slot, d.units);
    }
    Units_SetEditorUnit(w, d.units ? 1 : 0);
}

void importLayers(Workspace* w, const OstrelDesign& d)
{
    LayerList* list = Layer_CurrentList(w);
    for (const OstrelLayerLine& line : d.layers) {
        Layer* l = Layer_GetOrCreate(list, line.number);
        if (!l)
            continue;
        char notice[kMsgBufferSize];
        Str_FormatChecked(notice, sizeof notice, Msg_GetText(kModule, 1), static_cast<int>(line.number + 1),
                          line.path.c_str());
        Meter_ShowNotice(w, "%s", notice);
        Layer_SetFileName(l, line.path.c_str());
        char name[kPathMax];
        Str_CopyN(name, line.path.c_str(), sizeof name);
        Path_StripDirectory(name);
        Layer_SetName(l, name);
        Layer_SetType(l, line.type);
        if (Layer* active = LyrCmd_ActivateLayer(w, line.number)) {
            if (d.dataFormat >= 0 && d.dataFormat <= 3)
                Gbr_ImportFile(w, line.path.c_str(), 0, 0);
            else if (d.dataFormat == 12 || d.dataFormat == 13)
                Hpgl_ReadFileInto(w, active, line.path.c_str(), 0, 0);
        }
        Meter_HideNotice(w);
    }
}

void buildComposites(Workspace* w, const OstrelDesign& d)
{
    for (const OstrelComposite& c : d.composites) {
        const int32_t number = Cmpst_FirstFreeNumber(Cmpst_DesignList(w));
        Cmpst_SetEntry(w, number, 0, -2, -2, c.name.c_str());
        Cmpst_SetBackgroundOp(w, number, c.background);
        for (const auto& [layer, polarity] : c.entries)
            Cmpst_SetEntry(w, number, Cmpst_CountLeadingEntries(Cmpst_DesignList(w), number), layer, polarity, nullptr);
    }
}

// False when the named IPC-D-350 file failed.
bool loadDesign(Workspace* w, const OstrelDesign& d)
{
    if (!d.ipcFile.empty())
        return Ipc350_ReadFile(w, d.ipcFile.c_str()) == 0;
    applyFormat(w, d);
    Dcode_Clear(Dcode_TableOf(w));
    if (!d.gapFile.empty())
        Ap_ReadListFile(w, 0, d.gapFile.c_str());
    importLayers(w, d);
    buildComposites(w, d);
    return true;
}

uint8_t opImport(Workspace* w, const CmdOpCall& c) { return static_cast<uint8_t>(Ostrel_ImportFile(w, c.text) != 0); }
int32_t cmdImport(Workspace* w, int32_t, int32_t, const CmdRoute&) { return Ostrel_ImportCommand(w); }

} // namespace

bool Ostrel_IsDesignFile(FILE* file)
{
    CadxLines lines(kScanLineLimit);
    lines.attach(file, nullptr);
    bool found = false;
    while (!found && lines.next()) {
        char word[64] = "";
        found = std::sscanf(lines.c_str(), "%63s", word) == 1 && std::strcmp(word, "DSNFile") == 0;
    }
    std::rewind(file);
    return found;
}

std::string Ostrel_ResolvePath(const std::string& designPath, const std::string& named)
{
    std::string p = named;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':')
        p.erase(0, 2);
    if (!p.empty() && p[0] == '/' && Path_Exists(p.c_str()))
        return p;
    const std::string folder = folderOf(designPath);
    if (!p.empty() && p[0] != '/') {
        const std::string relative = folder + "/" + p;
        if (Path_Exists(relative.c_str()))
            return relative;
    }
    const size_t slash = p.find_last_of('/');
    return folder + "/" + (slash == std::string::npos ? p : p.substr(slash + 1));
}

int Ostrel_ReadHeader(const char* path, OstrelDesign* d)
{
    // A line longer than the limit is cut: the rest is read and dropped.
    CadxLines lines(kLineLimit, CadxLongLine::kCut);
    if (!lines.open(path))
        return 0;
    if (!Ostrel_IsDesignFile(lines.file()))
        return 0;
    while (lines.next()) {
        std::istringstream in(lines.text());
        std::string key;
        if (!(in >> key) || key[0] == '!')
            continue;
        std::string rest;
        std::getline(in, rest);
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (key == "enddesign")
            break;
        keyword(d, lines, key, rest);
    }
    return 1;
}

int Ostrel_ImportFile(Workspace* w, const char* path)
{
    if (!w || !path || !*path)
        return 0;
    OstrelDesign d;
    FILE* f = Os_OpenRegularFile(path);
    if (!f) {
        Msg_ReportMessage(kSevError, kModule, 5, path);
        return 0;
    }
    std::fclose(f);
    if (!Ostrel_ReadHeader(path, &d)) {
        Msg_ReportMessage(kSevError, kModule, 6, path);
        return 0;
    }
    CadxImportOptions options;
    char notice[kMsgBufferSize];
    Str_FormatChecked(notice, sizeof notice, Msg_GetText(kModule, 4), path);
    options.notice = notice;
    options.waitCursor = true;
    const bool read = Cadx_RunImport(w, options, [&] {
        if (!loadDesign(w, d))
            return false;
        Dcode_RecomputeUsage(w, Dcode_TableOf(w));
        LyrCmd_ActivateLayer(w, std::max(0, d.activeLayer - 1));
        return true;
    });
    return read ? 1 : 0;
}

int32_t Ostrel_ImportCommand(Workspace* w)
{
    if (!w)
        return 0;
    Cur_Hide(w);
    Trx_Services().showPrompt(w, Msg_GetText(kModule, 2));
    const std::string path = Trx_Services().chooseFile(w, kFileKindOstrel, 0);
    if (!path.empty() && Trx_Services().askSaveChanges(w, Msg_GetText(kModule, 3)))
        Cmd_RunOp(w, kOpImport, 0, 0, 0, 0, 0, path.c_str());
    if (w->command)
        w->command->done = 1;
    Cur_Show(w);
    return 1;
}

void Ostrel_RegisterCommands()
{
    Cmd_RegisterImmediate(124, cmdImport);
    Cmd_RegisterOp(kOpImport, opImport);
}
