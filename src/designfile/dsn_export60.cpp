// The version 6.0 export of the design and of the panel.
#include "designfile/dsn_export60.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>
#include <strings.h>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "designfile/dsn_apertures.h"
#include "designfile/dsn_drc.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_nc.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_nets.h"
#include "designfile/dsn_parts.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/app_ui.h"
#include "dispatch/cmd_registry.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/list.h"
#include "model/net_node.h"
#include "walk/walk_flatten.h"
#include "platform/os/os_path.h"

namespace {

constexpr int kMsgExport60 = 794;
constexpr int kMsgExport60Notices = 986;

constexpr const char* kVersion60 = "6.0";
constexpr double kDbVersion60 = 5.4999;
constexpr int kTypeTarget = 4, kTypeThermal = 5, kTypeDonut = 7, kTypeOctagon = 8;
// These words match the fixed names oldShapeName can return. Dsn60_ApertureNames puts them in its
// list of used names first, so a converted aperture can never be written under a word the reader
// takes as a standard shape.
const char* const kShapeWords[] = {"Round", "Square", "Rectangle", "Oblong", "Target", "Thermal", "Donut", "Octagon"};

// Compares the plain difference with no wrap at a full turn: 360 is not near 0. That is why the
// two angle tests below list equal directions one by one.
bool near(double a, double b) { return std::fabs(a - b) <= kApAngleTolerance; }

// True for a quarter turn in either direction, within the tolerance: 90 and -270 pass, 45 does
// not. These are the turns a square or an octagon survives unchanged.
bool isSquareAngle(double a)
{
    for (double q : {0.0, 90.0, 180.0, 270.0, 360.0, -90.0, -180.0, -270.0})
        if (near(a, q))
            return true;
    return false;
}

// Half turns only. A target or thermal at 180 keeps its shape word, while one at 90 fails here and
// becomes a custom aperture.
bool isStraightAngle(double a) { return near(a, 0.0) || near(a, 180.0) || near(a, 360.0) || near(a, -180.0); }

// A shape name of the older revision, or null when the aperture must become a custom one.
const char* oldShapeName(const Aperture* ap, double rotation, bool* exchange)
{
    *exchange = false;
    // The result decides between a table line alone and a drawing in the custom library. Round and
    // donut ignore the rotation, since turning them changes nothing; the other shapes keep their
    // word only at the angles that the older table can express.
    switch (ap->GetType()) {
    case kApTypeRound:
        return "Round";
    case kApTypeSquare:
        return isSquareAngle(rotation) ? "Square" : nullptr;
    case kApTypeRectangle:
    case kApTypeOblong:
        *exchange = !isStraightAngle(rotation);
        // For a slanted rectangle the exchange flag is set too, but null is returned with it, and
        // Dsn60_ApertureName looks at the flag only when it gets a name.
        return isSquareAngle(rotation) ? (ap->GetType() == kApTypeOblong ? "Oblong" : "Rectangle") : nullptr;
    case kTypeTarget:
        return isStraightAngle(rotation) ? "Target" : nullptr;
    case kTypeThermal:
        return isStraightAngle(rotation) ? "Thermal" : nullptr;
    case kApTypeCustom:
        // An unturned custom aperture goes by its type text and needs no new drawing. A turned one
        // returns null, so its turned draw list is written under a new name.
        return near(rotation, 0.0) ? Ap_GetTypeText2(ap) : nullptr;
    case kTypeDonut:
        return "Donut";
    case kTypeOctagon:
        return isSquareAngle(rotation) ? "Octagon" : nullptr;
    default:
        return nullptr;
    }
}

// Case is ignored, so "round" counts as taken when "Round" is in the list.
bool taken(const std::vector<std::string>& names, const std::string& name)
{
    for (const std::string& n : names)
        if (strcasecmp(n.c_str(), name.c_str()) == 0)
            return true;
    return false;
}

std::string indexedName(int32_t index) { return "Custom7Aper" + std::to_string(index); }

// Two converted apertures may share a short name (the same shape at two rotations that are not
// quarter turns): the later one gets a name of its own, so the older reader finds each drawing.
std::string uniqueName(const std::vector<std::string>& used, const Dsn60Aperture& a)
{
    if (!taken(used, a.name))
        return a.name;
    // The shared short name is dropped entirely in favour of one built on the table index. For
    // index 12 the first try is "Custom7Aper12", then "Custom7Aper12_2", "Custom7Aper12_3" and so
    // on until one is free.
    std::string base = indexedName(a.index);
    std::string name = base;
    for (int n = 2; taken(used, name); ++n)
        name = base + "_" + std::to_string(n);
    return name;
}

bool hasSlotContent(Workspace* w, int slot)
{
    if (Dsn_WriteHookOf(slot))
        return true;
    for (const DsnKeptSection& k : Dsn_Kept(w).sections)
        if (k.slot == slot)
            return true;
    return false;
}

// A section kept as text, or written by a subsystem's hook, in the current form only.
void leaveOut(Workspace* w, DsnOut* out, int slot, const char* what)
{
    // Only a note is made here; nothing is written or removed. The notes collect in the output,
    // and exportTo reports them together once the file has been saved.
    if (hasSlotContent(w, slot))
        Dsn_NoteLeftOut(out, what);
}

// "*SETTINGS" without the lines the older revision lacks: the machine mode and offsets, the
// "SYMB" file kind, and the newer export settings.
int writeOldSettings(Workspace* w, DsnOut* out)
{
    // The settings are first written whole into a separate output, then copied line by line into
    // the real one. The record form is carried over so that the scratch text has the same form as
    // the rest of the export.
    DsnOut full;
    full.recordForm = out->recordForm;
    if (Dsn_WriteSettings(w, &full))
        return 1;
    const int dropped[] = {kKwMachineMode, kKwMachineOffsets, kKwPanelMachineOffsets, kKwExpExcOffset,
                           kKwExpFirenextequalequal};
    std::string_view text = full.text;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        // Each piece keeps its line feed, so copied lines come out unchanged; a last line without
        // one runs to the end of the text.
        end = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view line = text.substr(at, end - at);
        at = end;
        // The first word decides, after any indent. A blank line has no first word; it is given an
        // empty one, which keeps the substr call within range.
        size_t a = line.find_first_not_of(" \t");
        size_t b = a == std::string_view::npos ? a : line.find_first_of(" \t\r\n", a);
        std::string_view word = a == std::string_view::npos ? std::string_view() : line.substr(a, b - a);
        bool drop = false;
        for (int k : dropped)
            drop = drop || Dsn_IsExact(word, k);
        // This keyword is not dropped as such: the second word is cut out as well, and the line
        // goes only when that word is the "SYMB" kind. Lines for other file kinds stay.
        if (Dsn_IsExact(word, kKwFext)) {
            size_t c = line.find_first_not_of(" \t", b);
            size_t d = c == std::string_view::npos ? c : line.find_first_of(" \t\r\n", c);
            drop = c != std::string_view::npos && Dsn_IsExact(line.substr(c, d - c), kKwSymb);
        }
        if (!drop && Dsn_PutText(out, line.data(), line.size()))
            return 1;
    }
    return 0;
}

// Steps shared by the design and the panel export: the header through the layer sets.
int writeHead(Workspace* w, DsnOut* out, const char* dbName)
{
    Dsn_ResetItemState(out);
    // The calls stand in file order, and the chain stops at the first writer that answers nonzero,
    // so a failure leaves the later sections unwritten.
    if (Dsn_WriteStatusAs(w, out, dbName, kEditorCam, kVersion60, kDbVersion60) || writeOldSettings(w, out) ||
        Dsn_WriteNotes(w, out) || Dsn_WriteFonts(w, out) || Dsn_WriteTextStyles(w, out) ||
        Dsn_WriteSlot(w, out, kDsnHookNcTables) || Dsn_WriteLayerTable(w, out, kDsnLayersOld) ||
        Dsn_WriteLayerMaps(w, out) || Dsn_WriteLayerFiles(w, out) || Dsn_WriteComposites(w, out) ||
        Dsn_WriteLayerSets(w, out))
        return 1;
    return Dsn_WriteDrcRulesOld(w, out);
}

int writeApertureSections(Workspace* w, DsnOut* out)
{
    // The names are worked out once and given to both writers. A converted aperture's drawing in
    // the library and its line in the table are tied by name alone, so separate lists could drift
    // apart.
    std::vector<Dsn60Aperture> names = Dsn60_ApertureNames(w);
    return Dsn60_WriteCapLibrary(w, names, out) || Dsn60_WriteApertures(names, out);
}

int writeGraphic(Workspace* w, const SList* items, DsnOut* out)
{
    // The library drawings written earlier go through the same item writer. Resetting the
    // remembered attributes makes this section state its own instead of relying on what an earlier
    // one left.
    Dsn_ResetItemState(out);
    return Dsn_WriteGraphic(w, items, out);
}

// The end of both sequences: park positions, the fixture rule, devices and board attributes.
int writeTail(Workspace* w, DsnOut* out)
{
    return Dsn_WriteSlot(w, out, kDsnHookParkPositions) || Dsn_WriteSlot(w, out, kDsnHookFixtureRule) ||
           Dsn_WriteSlot(w, out, kDsnHookDevices) || Dsn_WriteBoardAttributes(w, out);
}

int writeDesignSections(Workspace* w, DsnOut* out, const char* dbName)
{
    // Without design data the graphic, free pads and free vias are skipped, and the other sections
    // are still written.
    DesignData* d = Dsn_Of(w);
    if (writeHead(w, out, dbName) || writeApertureSections(w, out) || Dsn_WritePadstacks(w, out) ||
        (d && writeGraphic(w, d->items, out)) || Dsn_WriteSlot(w, out, kDsnHookMillTabs) ||
        Dsn_WritePartLibrary(w, 0, out) || Dsn_WriteComponents(w, out) ||
        Dsn_WriteSlot(w, out, kDsnHookPartChecks) || Dsn_WriteNets(w, out))
        return 1;
    // The NC data writes its elements in the older form. Only text a run without the NC data kept
    // of "*NC_PATHS" (in the current form, which the older revision cannot read) is left out, and
    // said.
    leaveOut(w, out, kDsnHookNcPaths, "NC paths");
    if (Dsn_WriteNcPaths(w, out) || (d && (Dsn_WritePads(d->freeNodes, out) || Dsn_WriteVias(d->freeVias, out))))
        return 1;
    if (Dsn_WriteMarkersSlot(w, out))
        return 1;
    if (Dsn_WriteErrorSectionsOld(w, out) || Dsn_WriteDrcErrors(w, out))
        return 1;
    return writeTail(w, out);
}

int writePanelSections(Workspace* w, DsnOut* out, const char* dbName)
{
    if (writeHead(w, out, dbName))
        return 1;
    // Every turned aperture that the step images need is made before the table is written.
    Walk_PrepareAllRotatedApertures(w);
    // The panel's padstack section is only a frame: the keyword, tool table number 0 and the end
    // line. The design's own padstacks are written by the design sequence alone.
    const int32_t noTable = 0;
    if (writeApertureSections(w, out) || Dsn_Put(out, "%s\n", Dsn_Keyword(kSecPadstks)) ||
        Dsn_PutKeyInts(out, kKwPstkTooltbl, &noTable, 1, '\n') ||
        Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndPadstks)))
        return 1;
    // The flattened list belongs to this function. The write result is kept in a variable so the
    // list is freed before a failure returns. A null list counts as a failure here, unlike the pad
    // list below, where null means nothing to write.
    SList* items = Walk_FlattenImages(w);
    if (!items)
        return 1;
    int failed = writeGraphic(w, items, out);
    Item_FreeList(items);
    if (failed || Dsn_WriteSlot(w, out, kDsnHookMillTabs) || Dsn_WritePartLibrary(w, 0, out) ||
        Dsn_Put(out, "%s\n%s\n\n", Dsn_Keyword(kSecCmpList), Dsn_Keyword(kSecEndCmpList)))
        return 1;
    // Every board element once per step image, placed by it.
    leaveOut(w, out, kDsnHookNcPaths, "NC paths");
    if (Dsn_WritePanelNcPathsOld(w, out))
        return 1;
    SList* pads = Walk_CollectPadsImages(w);
    failed = pads ? Dsn_WritePads(pads, out) : 0;
    if (pads)
        Node_FreeBareList(pads);
    return failed || writeTail(w, out);
}

int runWriter(Workspace* w, DsnOut* out, const char* dbName, int (*sections)(Workspace*, DsnOut*, const char*))
{
    // The output is in the older record forms for the time of the export, and back on every path.
    Dsn_SetRecordForm(out, kDsnFormOld);
    // Notes from an earlier run on the same output would otherwise be reported again for this one.
    out->leftOut.clear();
    // The panel sequence makes turned apertures in the workspace, and these must not become undo
    // steps. The result is stored rather than returned at once, so that the matching Undo_PopTag
    // also runs after a failed write.
    Undo_BeginNonUndoable(w);
    int result = sections(w, out, dbName);
    Undo_PopTag(w);
    Dsn_ResetItemState(out);
    Dsn_SetRecordForm(out, kDsnFormCurrent);
    return result;
}

// Answers 1 only when the file has been written. The whole text is built in memory before the path
// is touched, so a writer that fails leaves an existing file there as it was.
int exportTo(Workspace* w, const char* path, int (*writer)(Workspace*, DsnOut*, const char*))
{
    if (!w || !path || !*path) {
        Msg_ReportMessage(kSevError, kMsgExport60, 31, path ? path : "", "no file name");
        return 0;
    }
    // The header's database name is the file name without its folder.
    char name[kPathMax];
    Path_GetFileName(path, name, sizeof name);
    DsnOut out;
    if (writer(w, &out, name)) {
        Msg_ReportMessage(kSevError, kMsgExport60, 31, path, "a write failed");
        return 0;
    }
    if (!Os_WriteFileAtomic(path, out.text.data(), out.text.size())) {
        Msg_ReportMessage(kSevError, kMsgExport60, 31, path, std::strerror(errno));
        return 0;
    }
    // Left-out sections are a warning only: the file stands and the answer is still 1.
    if (!Dsn_LeftOut(&out).empty())
        Msg_ReportMessage(kSevWarning, kMsgExport60Notices, 1, path, Dsn_LeftOut(&out).c_str());
    return 1;
}

} // namespace

// Answers 1 when the aperture has to be drawn in the custom library, 0 when a name alone is
// enough. A null aperture also gives 0, with the index set and the name empty.
int Dsn60_ApertureName(Workspace* w, int32_t index, const Aperture* ap, Dsn60Aperture* out)
{
    *out = Dsn60Aperture{};
    out->index = index;
    if (!ap)
        return 0;
    double rotation = ap->GetRotation();
    out->size[0] = ap->GetSizeX();
    out->size[1] = ap->GetSizeY();
    // A donut's second size is its hole: the reader takes the pair as outside and inside.
    if (ap->GetType() == kTypeDonut)
        out->size[1] = ap->GetMinSize2();
    out->shapeFlag = Ap_IsRectLike(ap) ? 1 : 0;
    bool exchange = false;
    if (const char* shape = oldShapeName(ap, rotation, &exchange)) {
        out->name = shape;
        // The older table has no rotation, so a quarter turn is expressed by swapping the sizes: a
        // 100 by 50 rectangle at 90 degrees is written as "Rectangle" 50:100.
        if (exchange)
            std::swap(out->size[0], out->size[1]);
        return 0;
    }
    out->custom = 1;
    char shortName[256] = "";
    Ap_ShortName(ap, shortName, sizeof shortName, w->settings->unit, w->settings->precision);
    out->name = shortName;
    if (isSquareAngle(rotation)) {
        // The angle is brought into 0 to 359: -90 gives the suffix "_270" and 360 gives "_0".
        // Slanted angles get no suffix, so the same shape at 30 and at 45 degrees arrives at one
        // name, which uniqueName then separates.
        long degrees = std::lround(rotation) % 360;
        out->name += "_" + std::to_string(degrees < 0 ? degrees + 360 : degrees);
    }
    if (out->name.size() >= kDsn60NameSize)
        out->name = indexedName(index);
    return 1;
}

std::vector<Dsn60Aperture> Dsn60_ApertureNames(Workspace* w)
{
    std::vector<Dsn60Aperture> result;
    const DcodeTable* t = Dcode_TableOf(w);
    std::vector<std::string> used(std::begin(kShapeWords), std::end(kShapeWords));
    // Names in the design's library are reserved as well, because the converted drawings are
    // written into the same section after them.
    if (const CapDefList* lib = Obj_DesignCapDefs(w, 0))
        for (const CapDef* def = lib->first; def; def = def->next)
            used.emplace_back(def->name);
    // The highest defined index is included. Without a table the loop does not run and the result
    // is empty.
    for (int32_t i = 0; t && i <= t->highestDefined; ++i) {
        if (!Dcode_IsDefined(t, i))
            continue;
        Dsn60Aperture a;
        // Only converted apertures are checked for a free name. Standard ones share their word on
        // purpose: ten round apertures all stay "Round" and differ by size.
        if (Dsn60_ApertureName(w, i, Dcode_GetAperture(t, i), &a)) {
            a.name = uniqueName(used, a);
            used.push_back(a.name);
        }
        result.push_back(a);
    }
    return result;
}

int Dsn60_WriteCapLibrary(Workspace* w, const std::vector<Dsn60Aperture>& names, DsnOut* out)
{
    const CapDefList* lib = Obj_DesignCapDefs(w, 0);
    Dsn_ResetItemState(out);
    if (Dsn_Put(out, "%s %s\n", Dsn_Keyword(kSecCapLibrary), lib ? lib->name : ""))
        return 1;
    // From here to the switch back, a failure is collected in `failed` and never returned
    // directly, or the output would stay in the library form for the sections that follow.
    Dsn_SetRecordForm(out, kDsnFormOldCap);
    int failed = 0;
    for (const CapDef* def = lib ? lib->first : nullptr; def && !failed; def = def->next)
        failed = Dsn_WriteCap(w, def, out);
    const DcodeTable* t = Dcode_TableOf(w);
    for (const Dsn60Aperture& a : names) {
        // Standard apertures yield no drawing here and are passed over; they appear in the
        // aperture table only.
        const SList* drawing = a.custom ? Ap_GetDrawList(Dcode_GetAperture(t, a.index)) : nullptr;
        if (failed || !drawing)
            continue;
        failed = Dsn_Put(out, "%s %s\n%s 0 0\n", Dsn_Keyword(kSecCap), a.name.c_str(), Dsn_Keyword(kKwAnchor)) ||
                 Dsn_WriteGraphic(w, drawing, out) || Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndCap));
    }
    // The form set here is fixed, not the one found on entry, so this function expects to run
    // inside an export that runWriter has put into the old form.
    Dsn_SetRecordForm(out, kDsnFormOld);
    return failed || Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndCapLibrary));
}

int Dsn60_WriteApertures(const std::vector<Dsn60Aperture>& names, DsnOut* out)
{
    // The count covers every entry of the list, standard and converted, and so equals the number
    // of lines below.
    if (Dsn_Put(out, "%s %d\n", Dsn_Keyword(kSecApertures1), static_cast<int>(names.size())))
        return 1;
    // The widths only pad: a name longer than nine characters is written in full and pushes the
    // later columns right. The fields after the shape flag are the same on every line.
    for (const Dsn60Aperture& a : names)
        if (Dsn_Put(out, "%-4d %-9s %d:%d %d 0 NA        0:0 0.000000\n", ApBase_DcodeIndexToNumber(a.index),
                    a.name.c_str(), a.size[0], a.size[1], a.shapeFlag))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndApertures));
}

// Without a workspace this answers 1, the writers' failure value, whereas the Dsn_Export60 pair
// answers 1 for success.
int Dsn_Write60(Workspace* w, DsnOut* out, const char* dbName)
{
    return w ? runWriter(w, out, dbName, writeDesignSections) : 1;
}

int Dsn_Write60Panel(Workspace* w, DsnOut* out, const char* dbName)
{
    return w ? runWriter(w, out, dbName, writePanelSections) : 1;
}

int Dsn_Export60(Workspace* w, const char* path) { return exportTo(w, path, Dsn_Write60); }

int Dsn_Export60Panel(Workspace* w, const char* path) { return exportTo(w, path, Dsn_Write60Panel); }

namespace {

// The export under its notice, for the time of the write.
uint8_t exportOp(Workspace* w, const char* path, int (*exportFn)(Workspace*, const char*))
{
    char notice[kPathMax + 64];
    Str_FormatChecked(notice, sizeof notice, Msg_GetText(kMsgExport60, 30), path ? path : "");
    Ui_WaitCursor();
    // The finished notice goes through "%s", so a percent sign in the path is not taken as a
    // format.
    Meter_ShowNotice(w, "%s", notice);
    const int written = exportFn(w, path);
    Meter_HideNotice(w);
    Ui_ArrowCursor();
    return static_cast<uint8_t>(written);
}

} // namespace

void Dsn_RegisterExport60Ops()
{
    // The operation's text is the target path. When it is missing, exportTo reports the error and
    // the operation answers 0.
    Cmd_RegisterOp(10892, [](Workspace* w, const CmdOpCall& c) { return exportOp(w, c.text, Dsn_Export60); });
    Cmd_RegisterOp(11186, [](Workspace* w, const CmdOpCall& c) { return exportOp(w, c.text, Dsn_Export60Panel); });
}
