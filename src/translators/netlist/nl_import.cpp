// The netlist import: reading the file, converting foreign formats into the native text, running
// the builders, the report, and the settings of the import.
//
// Conversions work on the text in memory; only the IPC reader's hand-over file exists on disk, in
// a private folder removed before the import goes on (nl_import_ipc.cpp).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/pref_settings.h"
#include "core/str_text.h"
#include "model/geom_types.h"
#include "model/workspace.h"
#include "translators/netlist/internal/nl_build.h"
#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_records.h"
#include "translators/netlist/internal/nl_report.h"
#include "translators/netlist/internal/nl_userfmt.h"
#include "translators/netlist/internal/nl_ws_state.h"
#include "translators/netlist/netlist.h"
#include "translators/netlist/nl_names.h"
#include "platform/os/os_path.h"

namespace {

constexpr const char* kFormatFileName = "trazel.nrl";
constexpr const char* kParamsSection = "NetParams";
constexpr const char* kToleranceKey = "NetlImpTolerance";
constexpr int kToleranceBuffer = 25;

} // namespace

NlWsState* Nl_WsState(Workspace* w)
{
    return WsRecord<NlWsState>(w, kWsSlotNetlistImport);
}

namespace {

NlWsState* stateOf(Workspace* w) { return Nl_WsState(w); }

int importPins(Workspace* w, NlImport& im, const std::string& text)
{
    std::vector<NlLine> lines = NlLex_Lines(text.data(), text.size());
    return NlBuild_PinFile(w, im, NlRec_ParsePins(lines));
}

int importCoords(Workspace* w, NlImport& im, const std::string& text)
{
    std::vector<NlLine> lines = NlLex_Lines(text.data(), text.size());
    return NlBuild_CoordFile(w, im, NlRec_ParseCoords(lines), Nl_GetImportTolerance());
}

bool readCompanion(const char* path, std::string* text)
{
    char companion[kPathMax];
    Nl_CompanionPath(path, companion, sizeof companion);
    if (!companion[0])
        return false;
    if (NlLex_ReadFile(companion, text))
        return true;
    // Legacy companions may carry the extension in lower case.
    size_t length = std::strlen(companion);
    if (length >= 3)
        for (size_t i = length - 3; i < length; ++i)
            companion[i] = static_cast<char>(companion[i] - 'A' + 'a');
    return NlLex_ReadFile(companion, text);
}

int importNcf(Workspace* w, NlImport& im, const char* path, const std::string& text)
{
    std::string companion;
    if (!readCompanion(path, &companion))
        return importPins(w, im, text);
    NlNcfTables tables;
    if (!NlNcf_Read(companion, &tables, &im.report))
        return kNlUnreadable;
    return importPins(w, im, NlNcf_Rewrite(text, tables));
}

void formatFilePath(Workspace* w, char* out, size_t size)
{
    const NlWsState* s = stateOf(w);
    if (s && s->formatFile[0])
        Str_CopyN(out, s->formatFile, static_cast<int>(size));
    else
        Path_Join(Pref_ProgramDir(), kFormatFileName, out, size);
}

// The descriptions of the format file; false (and the message shown) when it cannot be read.
bool readFormatFile(Workspace* w, std::vector<UfDescription>* out, int* tokenFault)
{
    char path[kPathMax];
    formatFilePath(w, path, sizeof path);
    std::string text;
    if (!NlLex_ReadFile(path, &text)) {
        Nl_ShowMessage(w, kNlMsgFormat, 11, 10, kSevWarning);
        return false;
    }
    *tokenFault = Uf_ReadDescriptions(NlLex_Lines(text.data(), text.size()), out);
    return true;
}

const UfDescription* findDescription(const std::vector<UfDescription>& all, const char* name)
{
    for (const UfDescription& d : all)
        if (Str_CompareNoCase(d.name.c_str(), name) == 0)
            return &d;
    return nullptr;
}

void reportFault(NlImport& im, int fault)
{
    NlReport_Message(&im.report, kNlMsgFormat, 13, Msg_GetText(kNlMsgFormat, fault));
}

int importUser(Workspace* w, NlImport& im, const std::string& text)
{
    std::vector<UfDescription> all;
    int tokenFault = 0;
    if (!readFormatFile(w, &all, &tokenFault))
        return kNlUnreadable;
    const UfDescription* d = findDescription(all, Nl_UserFormatName(w));
    int fault = tokenFault ? tokenFault : !d ? 17 : Uf_DescriptionFault(*d);
    if (fault) {
        reportFault(im, fault);
        return importPins(w, im, std::string());
    }
    std::string converted;
    if (Uf_Convert(*d, NlLex_Lines(text.data(), text.size()), &converted, &im.report) != 0) {
        Nl_ShowMessage(w, kNlMsgImport, 37, 4, kSevWarning);
        return kNlErrors;
    }
    return importPins(w, im, converted);
}

int importText(Workspace* w, NlImport& im, const char* path, const std::string& text, int format)
{
    switch (format) {
    case kNlBoardCoordinates:
        return importCoords(w, im, text);
    case kNlRefdesPin:
        return importPins(w, im, text);
    case kNlNcf:
        return importNcf(w, im, path, text);
    case kNlBrevik:
        return importPins(w, im, NlConv_Brevik(text));
    case kNlWendrel:
        return importPins(w, im, NlConv_Wendrel(text));
    case kNlIpc356:
    case kNlIpc356A: {
        // A reader that fails leaves no coordinate section: the import reports the file unreadable.
        std::string converted;
        NlIpc_Convert(w, path, format, &converted);
        return importCoords(w, im, converted);
    }
    default:
        return importUser(w, im, text);
    }
}

bool supported(int format)
{
    return format == kNlIpc356 || format == kNlIpc356A || format == kNlBoardCoordinates || format == kNlRefdesPin || format == kNlNcf || format == kNlBrevik ||
           format == kNlWendrel || format == kNlUserFormat;
}

} // namespace

int Nl_ImportNetlist(Workspace* w, const char* path, int format)
{
    if (!w)
        return -1;
    if (!supported(format))
        return -1;
    NlImport im;
    bool opened = false;
    int result = kNlUnreadable;
    try {
        std::string text;
        if (!NlLex_ReadFile(path, &text)) {
            // Said, or the statement only "did not succeed" over a file name mistyped.
            char said[kMsgBufferSize];
            std::snprintf(said, sizeof said, Msg_GetText(kNlMsgImport, 145), path ? path : "");
            Nl_ShowBox(w, said, Msg_GetText(kNlMsgImport, 4), kSevError);
            return -1;
        }
        opened = NlReport_Open(&im.report, w, path);
        result = importText(w, im, path, text, format);
    } catch (const std::bad_alloc&) {
        Nl_ShowBox(w, Msg_GetPrompt(7), Msg_GetText(kNlMsgFormat, 10), kSevNoMemory);
        result = kNlUnreadable;
    }
    NlNames_Clear(&im.names);
    if (opened) {
        char report[kPathMax];
        NlReport_Path(w, report, sizeof report);
        NlReport_Close(&im.report);
        if (result >= kNlErrors)
            Nl_OpenInEditor(w, report);
    }
    return result;
}

int Nl_ImportUserFormat(Workspace* w, const char* name)
{
    NlWsState* s = stateOf(w);
    if (!s)
        return 0;
    if (!name || std::strlen(name) >= kUserFormatNameSize) {
        Nl_ShowMessage(w, kNlMsgFormat, 25, 26, kSevWarning);
        s->userFormat[0] = '\0';
        return 0;
    }
    Str_CopyN(s->userFormat, name, sizeof s->userFormat);
    return 1;
}

const char* Nl_UserFormatName(Workspace* w)
{
    const NlWsState* s = stateOf(w);
    return s ? s->userFormat : "";
}

void Nl_SetImportTolerance(int32_t tolerance)
{
    char text[kToleranceBuffer];
    std::snprintf(text, sizeof text, "%ld", static_cast<long>(tolerance));
    Pref_WriteString(kParamsSection, kToleranceKey, text);
}

int32_t Nl_GetImportTolerance()
{
    char text[kToleranceBuffer] = "0";
    Pref_ReadString(kParamsSection, kToleranceKey, "0", text, sizeof text);
    long value = std::strtol(text, nullptr, 10);
    return value < 0 || value > kGeomLimit ? 0 : static_cast<int32_t>(value);
}

void Nl_SetFormatFile(Workspace* w, const char* path)
{
    if (NlWsState* s = stateOf(w))
        Str_CopyN(s->formatFile, path ? path : "", sizeof s->formatFile);
}

void Nl_CompanionPath(const char* path, char* out, int size)
{
    if (!out || size <= 0)
        return;
    out[0] = '\0';
    // A path cut to fit, or one without room for the extension, would name some other file: the
    // answer is then no companion at all.
    if (!path || !path[0] || std::strlen(path) >= static_cast<size_t>(size))
        return;
    Str_CopyN(out, path, size);
    char* name = std::strrchr(out, '/');
    name = name ? name + 1 : out;
    if (char* point = std::strrchr(name, '.'); point && point != name)
        *point = '\0';
    size_t length = std::strlen(out);
    if (length + 4 < static_cast<size_t>(size))
        Str_CopyN(out + length, ".NCF", size - static_cast<int>(length));
    else
        out[0] = '\0';
}

int NetFmt_ListFormats(Workspace* w, void (*add)(void* context, const char* name), void* context)
{
    try {
        std::vector<UfDescription> all;
        int tokenFault = 0;
        if (!readFormatFile(w, &all, &tokenFault))
            return 0;
        if (tokenFault)
            Nl_ShowBox(w, Msg_GetText(kNlMsgFormat, tokenFault), "", kSevWarning);
        for (const UfDescription& d : all)
            if (add)
                add(context, d.name.c_str());
        return static_cast<int>(all.size());
    } catch (const std::bad_alloc&) {
        return 0;
    }
}
