// The netlist export: the parameters, the refdes/pin sections (with or without coordinates), the
// board-coordinate section and the NCF companion file.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/comp.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/net_node.h"
#include "translators/netlist/internal/nl_access.h"
#include "translators/netlist/internal/nl_convert.h"
#include "translators/netlist/internal/nl_report.h"
#include "translators/netlist/internal/nl_ws_state.h"
#include "translators/netlist/netlist.h"
#include "model/pin.h"
#include "model/units.h"
#include "model/via.h"
#include "platform/os/os_path.h"
#include "translators/trx_services.h"

namespace {

// Each limit is tested before an element is added, not after, so a line can run past it by the
// length of its last element.
constexpr size_t kComponentWrap = 76;
constexpr size_t kSignalWrap = 72;
constexpr size_t kBoardWrap = 79;
// The separator brings its own comma, so a wrapped element must not get another one. Its eight
// blanks are why the running length restarts at 8 after a wrap.
constexpr const char* kIndent = ",\n        ";
constexpr const char* kNoDevice = "NODEVNAME";

// The export options of the workspace; a write without a workspace has the defaults.
const NlExportParams& paramsOf(Workspace* w)
{
    // One shared constant object, so the returned reference stays valid. With a workspace state
    // the reference points into that state and shows later changes to it.
    static const NlExportParams none;
    const NlWsState* s = Nl_WsState(w);
    return s ? s->exportParams : none;
}

std::string deviceOf(Workspace* w, const PlacedComp* c)
{
    const char* device = Comp_GetDevname(w, c);
    return Str_IsBlank(device) ? kNoDevice : device;
}

std::string refdesOf(Workspace* w, const PlacedComp* c)
{
    const char* refdes = Comp_GetRefdes(w, c);
    return refdes ? refdes : "";
}

void writeComponents(Workspace* w, std::string* out)
{
    // Writes one line per device, with the refdes of all its components. A mark on a component
    // means it has been written already. Groups appear in the order of their first component,
    // whose spelling of the device name is the one printed.
    CompList* comps = Comp_DesignList(w);
    // Marks left from earlier use would make components disappear from the section, so they are
    // cleared first.
    for (PlacedComp* c = comps->head; c; c = c->next)
        Comp_Unmark(c);
    *out += "% COMPONENTS";
    for (PlacedComp* c = comps->head; c; c = c->next) {
        if (Comp_IsMarked(c))
            continue;
        Comp_Mark(c);
        std::string device = deviceOf(w, c);
        std::string line = device + " " + refdesOf(w, c);
        *out += "\n" + line;
        size_t length = line.size();
        // Only later components need a look, since earlier ones are marked by now. Names match
        // without regard to case. Components with no device name skip this loop and get a line
        // each.
        for (PlacedComp* d = c->next; d && device != kNoDevice; d = d->next) {
            if (Comp_IsMarked(d) || Str_CompareNoCase(deviceOf(w, d).c_str(), device.c_str()) != 0)
                continue;
            Comp_Mark(d);
            std::string refdes = refdesOf(w, d);
            *out += (length < kComponentWrap ? "," : kIndent) + refdes;
            // At length 75, adding "C12" gives 75 + 1 + 3 = 79; the next refdes finds 79 over the
            // limit of 76, wraps, and with three characters sets the length to 8 + 3 = 11.
            length = length < kComponentWrap ? length + 1 + refdes.size() : refdes.size() + 8;
        }
    }
    *out += "\n";
    for (PlacedComp* c = comps->head; c; c = c->next)
        Comp_Unmark(c);
}

std::string pinText(Workspace* w, const PlacedComp* c, const Pin* pin)
{
    std::string text = refdesOf(w, c) + "-" + Pin_GetName(pin);
    // The coordinates are the only difference between the refdes formats here; the others end
    // after the pin name.
    if (paramsOf(w).format == kNlExportRefdesPinXY) {
        GeomPoint p = Nl_PinLocation(c, pin);
        text += std::string(" (") + Units_FormatPairCurrent(w, p.x, p.y).text + ")";
    }
    return text;
}

// Appends an element to a net's line, wrapping before it once the line has reached `wrap`.
void appendElement(std::string* out, size_t* length, bool first, size_t wrap, const std::string& element)
{
    // With the limit at 72 and a length of 70, "U1-3" still goes on the line: a comma makes 71,
    // the pin 75. The next four-character pin wraps and leaves the length at 12.
    if (*length >= wrap) {
        *out += kIndent;
        *length = 8;
    } else if (!first) {
        *out += ",";
        ++*length;
    }
    *out += element;
    *length += element.size();
}

void writeSignals(Workspace* w, std::string* out)
{
    const NlExportParams& p = paramsOf(w);
    *out += "% SIGNALS";
    for (Net* net = Net_DesignList(w)->head; net; net = net->next) {
        ListNode* e = Nl_ExportFirstPin(w, net, p.endsOnly, p.side, p.filter);
        // A net with no pin that passes the ends, side and filter options is left out completely,
        // name included.
        if (!e)
            continue;
        *out += std::string("\n") + net->name + " ";
        // Counts the name and the blank after it, so the first line wraps by its real width.
        size_t length = std::strlen(net->name) + 1;
        for (bool first = true; e; e = Nl_ExportNextPin(w, net, e, p.endsOnly, p.side, p.filter), first = false)
            appendElement(out, &length, first, kSignalWrap,
                          pinText(w, static_cast<PlacedComp*>(e->aux), static_cast<Pin*>(e->data)));
    }
    long zz = 1;
    // Set by the two iteration calls to the component that owns the returned pin; pinText needs
    // it, and the next call gets it back to continue from.
    PlacedComp* c = nullptr;
    // Without the option the loop starts at null and writes nothing. With it, each pin becomes a
    // net of its own, named ZZ1, ZZ2 and so on.
    for (Pin* pin = p.assignUnused ? Nl_ExportFirstPartPin(w, p.side, p.filter, &c) : nullptr; pin;
         pin = Nl_ExportNextPartPin(w, pin, p.side, p.filter, &c))
        *out += "\nZZ" + std::to_string(zz++) + " " + pinText(w, c, pin);
    *out += "\n";
}

// "[T|B](x:y)" for an access code (2 top, 1 bottom, 0 none); empty for code 3.
std::string boardElement(Workspace* w, int code, int32_t x, int32_t y)
{
    if (code == 3)
        return std::string();
    std::string letter = code == 2 ? "T" : code == 1 ? "B" : "";
    return letter + "(" + Units_FormatPairCurrent(w, x, y).text + ")";
}

std::string nodeElement(Workspace* w, const NetNode* n)
{
    // Yields 2 or 1 and nothing else, so a node, unlike a pin or via, never gives an empty
    // element.
    return boardElement(w, Layer_GetType(n->layer) == kLayerTypeTop ? 2 : 1, n->x, n->y);
}

std::string pinElement(Workspace* w, const PlacedComp* c, const Pin* pin)
{
    GeomPoint p = Nl_PinLocation(c, pin);
    return boardElement(w, Nl_PinAccessCode(w, c, pin), p.x, p.y);
}

std::vector<std::string> netElements(Workspace* w, Net* net)
{
    // Collects the net's vias, then its pins, then its nodes, which is also their order in the
    // file. Elements without access stay in the list as empty strings, and writeBoard drops them.
    const NlExportParams& p = paramsOf(w);
    std::vector<std::string> all;
    for (Via* v = Nl_ExportFirstVia(w, net, p.endsOnly, p.side, p.filter); v;
         v = Nl_ExportNextVia(w, net, v, p.endsOnly, p.side, p.filter))
        all.push_back(boardElement(w, Nl_PadstackAccessCode(w, v->padstack), v->x, v->y));
    for (ListNode* e = Nl_ExportFirstPin(w, net, p.endsOnly, p.side, p.filter); e;
         e = Nl_ExportNextPin(w, net, e, p.endsOnly, p.side, p.filter))
        all.push_back(pinElement(w, static_cast<PlacedComp*>(e->aux), static_cast<Pin*>(e->data)));
    for (NetNode* n = Nl_ExportFirstNetNode(w, net, p.endsOnly, p.side, p.filter); n;
         n = Nl_ExportNextNetNode(w, net, n, p.endsOnly, p.side, p.filter))
        all.push_back(nodeElement(w, n));
    return all;
}

std::vector<std::string> unusedElements(Workspace* w)
{
    // Has the same form as netElements, but each element later becomes a separate ZZ net instead
    // of part of a list.
    const NlExportParams& p = paramsOf(w);
    std::vector<std::string> all;
    PlacedComp* c = nullptr;
    for (Pin* pin = Nl_ExportFirstPartPin(w, p.side, p.filter, &c); pin;
         pin = Nl_ExportNextPartPin(w, pin, p.side, p.filter, &c))
        all.push_back(pinElement(w, c, pin));
    for (Via* v = Via_First(Via_DesignList(w)); v; v = v->next)
        if (Nl_PadstackPasses(w, p.filter, v->padstack))
            all.push_back(boardElement(w, Nl_PadstackAccessCode(w, v->padstack), v->x, v->y));
    for (NetNode* n = Nl_ExportFirstFreeNode(w, p.side, p.filter); n; n = Nl_ExportNextNode(w, n, p.side, p.filter))
        all.push_back(nodeElement(w, n));
    return all;
}

void writeBoard(Workspace* w, std::string* out)
{
    *out += "% COORDINATES";
    for (Net* net = Net_DesignList(w)->head; net; net = net->next) {
        size_t length = 0;
        bool first = true;
        for (const std::string& element : netElements(w, net)) {
            // Skipping happens before the name is written, so a net whose elements are all empty
            // gets no line, and an empty first element does not use up the first place.
            if (element.empty())
                continue;
            if (first) {
                *out += std::string("\n") + net->name + " ";
                length = std::strlen(net->name) + 1;
            }
            appendElement(out, &length, first, kBoardWrap, element);
            first = false;
        }
    }
    // Counts only elements that are written, so the ZZ numbers have no gaps.
    long zz = 1;
    if (paramsOf(w).assignUnused)
        for (const std::string& element : unusedElements(w))
            if (!element.empty())
                *out += "\nZZ" + std::to_string(zz++) + " " + element;
    *out += "\n";
}

// Replaces the file whole; one that cannot be written is reported and the old one stays.
bool writeFile(const char* path, const std::string& text)
{
    // A missing path fails without a message; only a failed write is reported.
    if (!path || !*path)
        return false;
    if (Os_WriteFileAtomic(path, text.data(), text.size()))
        return true;
    Msg_ReportMessage(kSevError, kNlMsgExport, 42, path);
    return false;
}

std::string nativeText(Workspace* w)
{
    std::string text;
    // The board format has a single coordinate section. All other native formats, NCF included,
    // get components followed by signals, and every one closes with the same end line.
    if (paramsOf(w).format == kNlExportBoard) {
        writeBoard(w, &text);
    } else {
        writeComponents(w, &text);
        writeSignals(w, &text);
    }
    return text + "% END\n";
}

void resetParams(Workspace* w)
{
    // Puts the format back to board and empties the filter, so these options serve one write only.
    // The text remembered for the dialog is held in another field and is not touched.
    if (NlWsState* s = Nl_WsState(w)) {
        NlExportParams& p = s->exportParams;
        p.format = kNlExportBoard;
        p.endsOnly = 0;
        p.assignUnused = 0;
        p.filter[0] = '\0';
    }
}

bool isNative(int format)
{
    // NCF counts as native because its main file is the ordinary refdes/pin text; the companion is
    // added by the write function.
    return format == kNlExportBoard || format == kNlExportRefdesPin || format == kNlExportNcf ||
           format == kNlExportRefdesPinXY;
}

// These codes are tested before the native ones and go to the ipcWriter service.
bool isIpc(int format) { return format == 2 || format == 8 || format == 9 || format == 10; }

} // namespace

void Nl_ExportNetlistParams(Workspace* w, int format, int endsOnly, int assignUnused, int side, const char* filterText)
{
    NlWsState* s = Nl_WsState(w);
    // Without a workspace state there is nowhere to keep the options, and the call has no effect.
    if (!s)
        return;
    NlExportParams& p = s->exportParams;
    p.format = format;
    p.endsOnly = endsOnly ? 1 : 0;
    p.assignUnused = assignUnused ? 1 : 0;
    // A side outside 0 to 2 falls back to 0: both 5 and -1 are stored as 0.
    p.side = side >= 0 && side <= 2 ? side : 0;
    // A null filter is stored as an empty one.
    Str_CopyN(p.filter, filterText ? filterText : "", kNlExportFilterTextSize);
}

int Nl_ExportNetlistWrite(Workspace* w, const char* path)
{
    int result = 0;
    // A reference into the workspace state, not a copy: the format is tested again after the main
    // file is written, so the reset has to wait until the end.
    const NlExportParams& p = paramsOf(w);
    try {
        // The service gets the path and the options and does its own writing, whereas native text
        // is built in memory and then written whole. A format in neither group leaves the result
        // at 0.
        if (isIpc(p.format))
            result = Trx_Services().ipcWriter(w, path, p.format, p.endsOnly, p.assignUnused, p.side, p.filter);
        else if (w && isNative(p.format))
            result = writeFile(path, nativeText(w)) ? 1 : 0;
        // The companion is tried only once the main file is written. If it fails, the result is 0
        // although the main file is already in place.
        if (result && p.format == kNlExportNcf) {
            char companion[kPathMax];
            Nl_CompanionPath(path, companion, sizeof companion);
            result = writeFile(companion, NlNcf_NativeCompanion()) ? 1 : 0;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while the text is built counts as a failed export and still
        // reaches the reset below.
        result = 0;
    }
    // Runs after success and failure alike, so a failed write does not hand its format or filter
    // to the next one.
    resetParams(w);
    return result;
}
