// The DRC error report.
#include "drc/drc_report.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/app_ui.h"
#include "model/drc_pass.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net_node.h"
#include "model/units.h"
#include "model/vertex.h"
#include "platform/os/os_clock.h"
#include "platform/os/os_path.h"
#include "platform/os/os_temp.h"

namespace {

// Builds the report of one run in a temporary file and puts it in front of the earlier reports in
// the error file. The calls run in a fixed order: DrcRpt_Open, then for each check
// DrcRpt_BeginCheck, DrcRpt_WriteViolation per finding and DrcRpt_EndCheck, and at last
// DrcRpt_Close. They share the DrcReport, which holds the open file, its path and two counters,
// one restarted by each check and one running through the whole run. Wording comes from the
// message catalogue, so the code picks message numbers and fills in values.
constexpr int kModule = 360;

const char* msg(int number) { return Msg_GetText(kModule, number); }

// A catalogue text with its arguments, checked against them.
template <class... Args>
std::string fmt(int number, Args... args)
{
    char buffer[1024];
    // When the catalogue text does not fit its arguments, the raw text is returned with its
    // placeholders, so the report keeps a line there.
    if (Str_FormatChecked(buffer, sizeof buffer, msg(number), args...) < 0)
        return msg(number);
    return buffer;
}

// Needs an open r->file; the public functions test for it before they write.
void put(DrcReport* r, const std::string& text) { std::fputs(text.c_str(), r->file); }

// Only two units are reported: mil is shown as inches, every other setting as millimetres.
int unitOf(Workspace* w) { return Units_CurrentUnit(w) == kUnitsMil ? kUnitsInch : kUnitsMm; }
const char* unitText(Workspace* w) { return unitOf(w) == kUnitsInch ? "in." : "mm."; }

std::string value(Workspace* w, int32_t v) { return Units_FormatValueTrimmed(v, unitOf(w), 1).text; }
std::string entryValue(Workspace* w, int32_t v) { return Units_FormatValueTrimmed(v, unitOf(w), 1000).text; }
std::string point(Workspace* w, int32_t x, int32_t y) { return Units_FormatPairTrimmed(x, y, unitOf(w), 1000).text; }

// The text ends in a newline. DrcRpt_BeginCheck cuts it off again because labelled() adds its own.
std::string dateText(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%a %b %d %H:%M:%S %Y\n", &tm);
    return buffer;
}

// The label takes exactly 15 characters so that the colons line up: one of 4 gets 11 spaces, one
// of 20 loses its last 5.
std::string labelled(const char* label, const std::string& text)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%-15.15s: %s\n", label, text.c_str());
    return buffer;
}

std::string valueLine(Workspace* w, const std::string& label, const std::string& v)
{
    char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%-15.15s: %s %s\n", label.c_str(), v.c_str(), unitText(w));
    return buffer;
}

// Takes the bit's position, not its mask: 3 becomes 1 << 3 = 8 and gives message 22. Positions 7
// and 8 share one name, and a position without a case, such as 13, gives an empty name.
std::string checkName(int bit)
{
    switch (1 << bit) {
    case 1: return msg(19);
    case 2: return msg(18);
    case 4: return msg(17);
    case 8: return msg(22);
    case 16: return msg(20);
    case 32: return msg(21);
    case 64: return msg(23);
    case 128:
    case 256: return msg(24);
    case 512: return msg(25);
    case 1024: return msg(26);
    case 2048: return msg(27);
    case 4096: return msg(28);
    case 0x4000: return msg(56);
    case 0x8000: return msg(57);
    default: return "";
    }
}

// A negative or unknown layer number gives an empty label; the caller's line is still written,
// with nothing after the colon.
std::string layerLabel(Workspace* w, int32_t number)
{
    Layer* l = number >= 0 ? Layer_Find(Layer_CurrentList(w), number) : nullptr;
    char buffer[kLayerLabelSize] = "";
    if (l)
        Layer_FormatLabel(l, buffer, sizeof buffer);
    return buffer;
}

// Writes the block that identifies a check, at its start with the two free texts and at its end
// without them. The kind decides which of the value, pass and layer lines appear; an unknown kind
// writes nothing at all.
void describe(Workspace* w, DrcReport* r, int bit, int32_t passId, int32_t l1, int32_t l2, int32_t v,
              const char* t1, const char* t2, bool texts)
{
    const std::string V = value(w, v);
    const std::string name = checkName(bit);
    auto passLines = [&](int32_t layer) {
        // Pass and layer are written together or not at all, so a check run outside a pass shows
        // neither line here.
        if (passId < 0 || layer < 0)
            return;
        DrcPass* p = DrcData_FindPass(DrcData_Settings(w), passId);
        put(r, labelled(msg(15), p ? p->name : std::string(msg(14))));
        put(r, labelled(msg(16), layerLabel(w, layer)));
    };
    auto textLines = [&]() {
        if (!texts)
            return;
        for (const char* t : {t1, t2})
            if (t && !Str_IsBlank(t))
                put(r, labelled(msg(60), t));
    };
    switch (1 << bit) {
    case 1:
    case 2:
    case 4:
        put(r, valueLine(w, name + msg(34), V));
        passLines(l1);
        break;
    case 8:
        put(r, valueLine(w, msg(34), V));
        // The pass lines go with the second layer here; the first layer follows on a line of its
        // own, even when there is no pass.
        passLines(l2);
        put(r, labelled(msg(16), layerLabel(w, l1)));
        break;
    case 16:
    case 32:
        put(r, valueLine(w, msg(35), V));
        passLines(l1);
        break;
    case 64:
        put(r, labelled(name.c_str(), ""));
        passLines(l1);
        break;
    case 128:
    case 256:
    case 512:
    case 1024:
        put(r, labelled(msg(32), ""));
        put(r, valueLine(w, name, V));
        // The labels of the first and second layer depend on the kind: 128 and 256 use messages 29
        // and 30, 512 uses 31 and 30, 1024 uses 31 and 29.
        put(r, labelled(msg((1 << bit) <= 256 ? 29 : 31), layerLabel(w, l1)));
        put(r, labelled(msg((1 << bit) == 1024 ? 29 : 30), layerLabel(w, l2)));
        break;
    case 2048:
    case 4096:
    case 0x4000:
    case 0x8000:
        put(r, labelled(name.c_str(), ""));
        put(r, labelled(msg((1 << bit) == 4096 ? 29 : 31), layerLabel(w, l1)));
        // Together with the line above, 2048 labels its layers with messages 31 and 29, 4096 the
        // other way round, and the last two kinds with 31 and 58.
        put(r, labelled(msg((1 << bit) == 2048 ? 29 : (1 << bit) == 4096 ? 31 : 58), layerLabel(w, l2)));
        break;
    default:
        return;
    }
    textLines();
}

// With netsExtracted set, a fixed catalogue text stands in for the object's own text.
std::string netName(const DrcReport* r, const DrcErrObject& o)
{
    return r->netsExtracted ? std::string(msg(62)) : o.text;
}

// Describes one object of a violation. An empty result means it could not be described, for
// example a LINE with fewer than two vertices, and lets the caller fall back to the measured
// points.
std::string side(Workspace* w, const DrcReport* r, const DrcSettings* s, const DrcErrObject& o)
{
    std::string d;
    if (o.type == kDrcObjItem && o.item) {
        const Item* it = o.item;
        switch (it->kind & 0x3f) {
        case kItemLine: {
            const Vertex* a = Vtx_First(it->line.vertices);
            const Vertex* b = a ? Vtx_Next(a) : nullptr;
            if (a && b)
                d = std::string(msg(42)) + ":(" + point(w, a->x, a->y) + "), (" + point(w, b->x, b->y) + ")";
            break;
        }
        case kItemCircle: d = std::string(msg(53)) + "  "; break;
        case kItemArc:
            d = std::string(msg(54)) + ":(" + point(w, it->arc.sx, it->arc.sy) + "), (" +
                point(w, it->arc.ex, it->arc.ey) + ")";
            break;
        case kItemText: d = std::string(msg(55)) + ":(" + point(w, it->text.sx, it->text.sy) + ") "; break;
        case kItemPolygon: d = std::string(msg(43)) + "  "; break;
        default: break;
        }
    } else if (o.type == kDrcObjNode && o.node) {
        d = "(" + point(w, o.node->x, o.node->y) + ")";
    } else if (o.type == kDrcObjDrill && o.drill >= 0 && o.drill < static_cast<int32_t>(s->drills.size())) {
        // The object holds an index into the settings' drill marks, checked against their number
        // above. This branch returns at once, so a drill never gets the net text added below.
        const DrcDrillMark& m = s->drills[o.drill];
        return std::string(msg(59)) + ":(" + point(w, m.x, m.y) + ")";
    }
    // The net is added only to a description that exists; on its own it would make the result
    // non-empty and hide the need for the fallback to points.
    if (!d.empty() && (o.type == kDrcObjItem || o.type == kDrcObjNode) && !o.text.empty())
        d += msg(44) + netName(r, o) + "\"";
    return d;
}

// Clears both the handle and the path, so the destructor finds nothing left to do after
// DrcRpt_Close has been here.
void removeTemp(DrcReport* r)
{
    if (r->file)
        std::fclose(r->file);
    r->file = nullptr;
    if (!r->path.empty())
        ::unlink(r->path.c_str());
    r->path.clear();
}

} // namespace

DrcReport::~DrcReport() { removeTemp(this); }

std::string DrcRpt_KindName(int32_t kind)
{
    // Only a single bit matches: 4 gives a name, while 0 or a combination such as 3 gives an empty
    // string.
    for (int bit = 0; bit < 16; ++bit)
        if (kind == (1 << bit))
            return checkName(bit);
    return "";
}

std::string DrcRpt_ErrorFilePath(Workspace* w)
{
    DrcSettings* s = DrcData_Settings(w);
    if (s && !s->errorFile.empty())
        return s->errorFile; // kept as given: paths are case-sensitive
    // The DRC data type's extension in effect, which the user may change ("drc" unless changed).
    const char* dotted = Model_Services().fileTypeExtension(w, kFileTypeDrcData);
    // One leading dot is dropped, so ".log" leads to "errors.log"; a null, an empty text or a lone
    // dot falls back to "errors.drc".
    std::string extension = dotted && *dotted == '.' ? dotted + 1 : dotted ? dotted : "";
    return "errors." + (extension.empty() ? std::string("drc") : extension);
}

bool DrcRpt_Open(Workspace* w, DrcReport* r, const char* designName)
{
    if (!r)
        return false;
    r->start = static_cast<std::time_t>(Clock_Now());
    r->runCount = 0;
    r->designName = designName ? designName : "";
    char path[4096];
    const int fd = Os_MakeTempFile(nullptr, "trazel-drc-", path, sizeof path);
    // Once fdopen succeeds, the stream owns the descriptor. If it fails, descriptor and file must
    // be removed by hand below, because r->path is not set yet and removeTemp would not know the
    // file.
    r->file = fd >= 0 ? ::fdopen(fd, "w+") : nullptr;
    if (!r->file) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path);
        }
        // A batch run without its report must not end as if it had one.
        if (w->interactive)
            Ui_WarningBox(w, msg(1), msg(2));
        else
            Ui_MessageBoxFlags(w, msg(1), msg(2), kMbOk | kMbIconStop);
        return false;
    }
    r->path = path;
    put(r, msg(3));
    put(r, "\n");
    put(r, fmt(4, r->designName.c_str()));
    put(r, fmt(5, dateText(r->start).c_str()));
    put(r, fmt(6, unitText(w)));
    put(r, msg(Units_CurrentUnit(w) == kUnitsMil ? 7 : 8));
    return true;
}

std::time_t DrcRpt_BeginCheck(Workspace* w, DrcReport* r, int bit, int32_t passId, int32_t layer1, int32_t layer2,
                              int32_t v, const char* text1, const char* text2)
{
    const std::time_t now = static_cast<std::time_t>(Clock_Now());
    // The start time is returned even without an open report, so the caller can hand it to
    // DrcRpt_EndCheck in either case.
    if (!r || !r->file)
        return now;
    put(r, msg(33));
    describe(w, r, bit, passId, layer1, layer2, v, text1, text2, true);
    put(r, labelled(msg(36), dateText(now).substr(0, dateText(now).size() - 1)));
    put(r, msg(37));
    r->checkCount = 0;
    return now;
}

void DrcRpt_WriteViolation(Workspace* w, DrcReport* r, const DrcViolation& v)
{
    if (!r || !r->file)
        return;
    const DrcSettings* s = DrcData_Settings(w);
    // Turns the violation's mask back into a bit position for checkName, for example 8 into 3.
    int bit = 0;
    while (bit < kDrcCheckBits && (1 << bit) != v.type)
        ++bit;
    const std::string N = checkName(bit);
    // For these kinds a gap of exactly 0 is worded as a touch. A negative distance, or a 0 in
    // another kind, is still printed as a number.
    const bool touching = v.distance == 0 && (v.type == 1 || v.type == 2 || v.type == 4 || v.type == 8 ||
                                              v.type == 0x4000 || v.type == 0x8000);
    const std::string M = touching ? std::string(msg(52)) : entryValue(w, v.distance);
    std::string a = side(w, r, s, v.objects[0]), b = side(w, r, s, v.objects[1]);
    auto bothOrPoints = [&]() {
        // One missing description replaces both, so an entry never mixes an object on one side
        // with a bare point on the other.
        if (a.empty() || b.empty()) {
            a = "(" + point(w, v.point1[0], v.point1[1]) + ")";
            b = "(" + point(w, v.point2[0], v.point2[1]) + ")";
        }
    };
    switch (v.type) {
    case 1:
    case 2:
    case 4:
    case 0x4000:
    case 0x8000:
        put(r, fmt(45, N.c_str(), M.c_str()));
        bothOrPoints();
        put(r, v.type == 4 ? "  " + a + " -\n  " + b + "\n" : "  " + a + " - " + b + "\n");
        break;
    case 8:
        put(r, fmt(45, N.c_str(), M.c_str()));
        put(r, " (" + point(w, v.point1[0], v.point1[1]) + ") - (" + point(w, v.point2[0], v.point2[1]));
        // The bracket opened by the line above is still open here: without a net it is closed on
        // the spot, with one, message 46 has to supply the rest of the line.
        put(r, v.objects[1].text.empty() ? std::string(")\n") : fmt(46, netName(r, v.objects[1]).c_str()));
        break;
    case 16:
        put(r, fmt(48, N.c_str(), M.c_str()));
        put(r, "   " + a + "\n");
        break;
    case 32:
        put(r, fmt(48, N.c_str(), M.c_str()));
        put(r, "  (" + a + ")\n");
        break;
    case 64:
    case 2048:
    case 4096:
        put(r, fmt(49, N.c_str()));
        put(r, "  (" + a + ")\n");
        break;
    case 128:
    case 256:
    case 512:
    case 1024:
        put(r, fmt(47, N.c_str(), M.c_str()));
        put(r, "  (" + a + ")\n");
        break;
    default:
        return;
    }
    // Reached only after an entry was written, as an unknown type returns above, so the counts
    // match the entries in the report.
    ++r->checkCount;
    ++r->runCount;
}

void DrcRpt_EndCheck(Workspace* w, DrcReport* r, int bit, int32_t passId, int32_t layer1, int32_t layer2, int32_t v,
                     std::time_t started)
{
    if (!r || !r->file)
        return;
    const DrcSettings* s = DrcData_Settings(w);
    // A cancelled check gets an extra note, but its time and the findings so far are still
    // written.
    if (s && s->cancelled)
        put(r, msg(38));
    put(r, msg(37));
    describe(w, r, bit, passId, layer1, layer2, v, nullptr, nullptr, false);
    // Held at 0 in case the clock was set back during the check. 125 seconds are shown as 2 and 5.
    const long long used = std::max<long long>(0, static_cast<long long>(Clock_Now()) - started);
    put(r, fmt(39, static_cast<int>(used / 60), static_cast<int>(used % 60)));
    put(r, fmt(40, r->checkCount));
    put(r, msg(41));
    std::fflush(r->file);
}

bool DrcRpt_Close(Workspace* w, DrcReport* r)
{
    if (!r || !r->file)
        return false;
    const std::time_t end = static_cast<std::time_t>(Clock_Now());
    const long long used = std::max<long long>(0, static_cast<long long>(end - r->start));
    put(r, "\n");
    put(r, fmt(4, r->designName.c_str()));
    put(r, fmt(9, dateText(r->start).c_str()));
    put(r, fmt(10, dateText(end).c_str()));
    put(r, fmt(11, static_cast<int>(used / 60), static_cast<int>(used % 60)));
    put(r, msg(12));
    std::fflush(r->file);
    const std::string errorFile = DrcRpt_ErrorFilePath(w);
    std::string earlier;
    // Earlier reports are copied in behind the new one, so the newest stands first. If the error
    // file cannot be read, the report goes out without them.
    if (Os_ReadFile(errorFile.c_str(), earlier)) {
        put(r, msg(13));
        // Written by length rather than through put(), which would stop at a zero byte in the old
        // file.
        std::fwrite(earlier.data(), 1, earlier.size(), r->file);
        std::fflush(r->file);
    }
    std::string report;
    // The file is read back through its path, so the flushes above must come first, and removeTemp
    // may only delete it afterwards.
    const bool read = Os_ReadFile(r->path.c_str(), report);
    removeTemp(r);
    // The error file is replaced whole, so a failed write leaves the earlier reports as they were.
    const bool written = read && Os_WriteFileAtomic(errorFile.c_str(), report.data(), report.size());
    if (!written) {
        // Losing a run's report unseen would read as a clean board: say so, also to a batch run.
        Ui_MessageBoxFlags(w, fmt(63, errorFile.c_str()).c_str(), msg(2), kMbOk | kMbIconStop);
        return false;
    }
    // A batch run ends here without a message; only an interactive one hears the result and may
    // open the error file.
    if (!w->interactive)
        return true;
    if (r->runCount > 0) {
        if (Ui_AskYesNo(w, fmt(51, errorFile.c_str()).c_str(), msg(2)) == 10)
            App_EditTextFile(errorFile.c_str());
    } else {
        Ui_WarningBox(w, msg(50), msg(2));
    }
    return true;
}
