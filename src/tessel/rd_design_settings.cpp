// The design settings that name objects, turned into references through the name resolvers.
#include "tessel/rd_design_settings.h"

#include <cstring>

#include "tessel/addr_design.h"
#include "tessel/addr_find.h"
#include "tessel/rd_forms.h"
#include "tessel/sem_attr.h"
#include "tessel/sem_schema.h"

namespace {

// Reads design-wide settings from keyword forms held under the loaded design. The accessors that
// return a reference share one path: clear their slot in r.query, check the design, look up the
// form, then fill the slot from a resolver or from a scan of the design's entries. A returned
// pointer therefore leads into shared reader state, and a second call of the same accessor
// overwrites the earlier answer. Display settings take a different route and come back by value,
// built on the defaults of the record.
enum SettingSlot : int32_t {
    // The values count up from 250, so S_INPUT_UNITS is 250 and S_SPP_OUTLINE 265. Two accessors
    // must not share a slot, or a call to one would change the reference the other has handed out.
    S_INPUT_UNITS = 250, S_OUTPUT_UNITS, S_BAREBOARD, S_CUR_ROUTE, S_GLB_ROUTE, S_TOP_PLACE, S_BOT_PLACE, S_GLB_PLACE,
    S_TOP_MATRIX, S_BOT_MATRIX, S_CURRENT_LAYER, S_FIRST_WORK, S_SECOND_WORK, S_COLOR, S_NET, S_SPP_OUTLINE
};

// Position matters: a colour code less RD_COLOR_FIRST is the index here. Code 30004 gives index 3,
// CONDUCTORCOL, and 30033 gives index 32, XOVERDIELCOL.
const char* const kColorForms[] = {
    "ANNOTNCOL",   "BOTATTRCOL",  "BOTCOMPFIGCOL", "CONDUCTORCOL",   "CONNCOL",     "CONSTRCOL",    "CONSUBCIRCOL",
    "COVERGLAZECOL", "CTRLAREACOL", "ERRORCOL",    "EXPSUBCIRCOL",   "FIGURECOL",   "GRIDPAPERCOL", "GROUPCOL",
    "HATCHCOL",    "LOCATECOL",   "MATRIXCOL",     "OUTLINECOL",     "PADCOL",      "RESISTORCOL",  "ROUTECOL",
    "SHEETDIELCOL", "SPECIALTREECOL", "TEMPLATECOL", "TESTPTCOL",    "TEXTCOL",     "TOPATTRCOL",   "TOPCOMPFIGCOL",
    "VIACOL",      "WILDCARDNETCOL", "WIREBONDCOL", "WORLDVIEWCOL",  "XOVERDIELCOL",
};
// Ties the table length to the code range, 30033 - 30001 + 1 = 33. It catches a missing or extra
// keyword, but not two that have changed places.
static_assert(sizeof kColorForms / sizeof kColorForms[0] == RD_COLOR_LAST - RD_COLOR_FIRST + 1);

using Resolver = ObjectRef (*)(AddrQuery&, FdsValue);

// Writes the status on both outcomes, so it has to run before checks that write a status just on
// failure.
bool loaded(PiReader& r, int32_t* status) {
    *status = r.root ? PI_OK : PI_NO_DESIGN;
    return r.root != 0;
}

// Leaves the status alone on success and so depends on loaded having set PI_OK first. The flags
// are indexed relative to PI_DS_ARCHIVE, which makes the first index 0.
bool archived(PiReader& r, int32_t* status) {
    if (r.dataset[PI_DS_ARCHIVE - PI_DS_ARCHIVE] || r.dataset[PI_DS_PARTIAL - PI_DS_ARCHIVE]) return true;
    *status = PI_NOT_IN_DATASET;
    return false;
}

FdsValue design(PiReader& r) { return r.query.state.design; }

// The object the reference form names, found by the resolver; the cleared slot without the form.
ObjectRef* named(PiReader& r, int32_t slot, FdsValue holder, const char* keyword, Resolver find) {
    // Clearing comes before the lookup, so a missing form yields an empty reference and not the
    // result of the previous call.
    ObjectRef* ref = Iter_ResetRefSlot(r.query, slot);
    const FdsValue form = RdForm_Sub(holder, keyword);
    if (form) *ref = find(r.query, RdForm_Entity(form, 0));
    return ref;
}

ObjectRef* designNamed(PiReader& r, int32_t slot, const char* keyword, Resolver find, int32_t* status) {
    // The slot is reset on this path too, because named, which normally clears it, is not reached.
    if (!loaded(r, status)) return Iter_ResetRefSlot(r.query, slot);
    return named(r, slot, design(r), keyword, find);
}

// Like designNamed, but with the data set guard added and the keyword looked up inside
// LAYERSETTINGS instead of directly under the design.
ObjectRef* workLayer(PiReader& r, int32_t slot, const char* keyword, int32_t* status) {
    if (!loaded(r, status) || !archived(r, status)) return Iter_ResetRefSlot(r.query, slot);
    return named(r, slot, RdForm_Sub(design(r), "LAYERSETTINGS"), keyword, Addr_FindLayer);
}

// The string of the NAME of the signal a net's SIGNALREF names; null when any of it is missing.
FdsValue signalName(PiReader& r, FdsValue net) {
    // The walk goes from the net's SIGNALREF to the signal object, then to its NAME form and that
    // form's first entry. A missing SIGNALREF gives an empty reference, whose object 0 is passed
    // on through the form helpers.
    const FdsValue signalRef = RdForm_Sub(net, "SIGNALREF");
    const ObjectRef signal = signalRef ? Addr_SignalOfSignalRef(r.query, signalRef) : ObjectRef{};
    return RdForm_Entity(RdForm_Sub(signal.object, "NAME"), 0);
}

using EnumCode = int32_t (*)(FdsValue);

// The code of a setting form's identifier; a missing form gives the enumeration's none code.
int32_t settingCode(FdsValue settings, const char* keyword, EnumCode code) {
    return code(RdForm_Entity(RdForm_Sub(settings, keyword), 0));
}

// The number of a setting form's E; 0 without the form.
float settingNumber(PiReader& r, FdsValue settings, const char* keyword) {
    const FdsValue e = RdForm_Entity(RdForm_Sub(settings, keyword), 0);
    return e ? Util_ScaledNumber(r.session, e) : 0.0f;
}

// Presence is the whole value: the form's content is not read.
uint16_t marked(FdsValue settings, const char* keyword) { return RdForm_Sub(settings, keyword) ? 1 : 0; }

// Call this with a form that exists. For a missing form the defaults must stand, whereas here an
// absent PADREDRAW turns padRedraw from its default 1 to 0.
void readScreen(FdsValue screen, RdDisplaySettings& d) {
    d.compText = settingCode(screen, "COMPTEXT", Util_TextDisplayCode);
    d.fillVisibility = settingCode(screen, "FILLVISN", Util_ShowFillCode);
    d.freeCondAnnoText = settingCode(screen, "FREECONDANNOTEXT", Util_TextDisplayCode);
    d.lineWidthVisibility = settingCode(screen, "LINEWIDTHVISN", Util_ShowWidthCode);
    d.padRedraw = marked(screen, "PADREDRAW");
    d.spotType = settingCode(screen, "SPOTTYPE", Util_SpotShapeCode);
    d.symbolText = settingCode(screen, "SYMBOLTEXT", Util_TextDisplayCode);
}

void readDisplay(PiReader& r, FdsValue display, RdDisplaySettings& d) {
    // PROPERLY is a marker inside DISPDRILLHOLES, not a sibling of it, so the drill form is kept
    // for the second lookup.
    const FdsValue drill = RdForm_Sub(display, "DISPDRILLHOLES");
    d.drillHoles = drill ? 1 : 0;
    d.drillHolesProperly = marked(drill, "PROPERLY");
    d.ppConnections = marked(display, "DISPPPCONNS");
    d.innerPpPads = marked(display, "INNERPPPADS");
    d.layerOrder = settingCode(display, "LAYERDISPORDER", Util_LayerOrderCode);
    d.padDeclutter = settingNumber(r, display, "PADDECLUTTER");
    d.ppDisplay = settingCode(display, "PPDISP", Util_PlotPolarityCode);
    d.textWidthRatio = settingNumber(r, display, "TEXTWIDHTRATIO");
    d.viaThermalRelief = marked(display, "VIATHERMRELIEF");
}

} // namespace

// Stamps out accessors that differ in slot, keyword and resolver. They need a loaded design but
// not the ARCHIVE or PARTIAL data set that the working layers ask for.
#define RD_NAMED(fn, slot, keyword, find) \
    ObjectRef* fn(PiReader& r, int32_t* status) { return designNamed(r, slot, keyword, find, status); }
RD_NAMED(RdDesign_GetInputUnits, S_INPUT_UNITS, "IPUNITS", Addr_FindUnit)
RD_NAMED(RdDesign_GetOutputUnits, S_OUTPUT_UNITS, "OPUNITS", Addr_FindUnit)
RD_NAMED(RdDesign_GetBareBoardArea, S_BAREBOARD, "BAREBOARD", Addr_FindArea)
RD_NAMED(RdDesign_GetCurRouteArea, S_CUR_ROUTE, "CURROUTEAREA", Addr_FindArea)
RD_NAMED(RdDesign_GetGlbRouteArea, S_GLB_ROUTE, "GLBROUTEAREA", Addr_FindArea)
RD_NAMED(RdDesign_GetTopPlaceArea, S_TOP_PLACE, "TOPPLACEAREA", Addr_FindArea)
RD_NAMED(RdDesign_GetBotPlaceArea, S_BOT_PLACE, "BOTPLACEAREA", Addr_FindArea)
RD_NAMED(RdDesign_GetGlbPlaceArea, S_GLB_PLACE, "GLBPLACEAREA", Addr_FindArea)
RD_NAMED(RdDesign_GetTopMatrix, S_TOP_MATRIX, "TOPMATRIX", Addr_FindMatrix)
RD_NAMED(RdDesign_GetBotMatrix, S_BOT_MATRIX, "BOTMATRIX", Addr_FindMatrix)
#undef RD_NAMED

ObjectRef* RdDesign_GetCurrentLayer(PiReader& r, int32_t* s) { return workLayer(r, S_CURRENT_LAYER, "CURRENTLAYER", s); }
ObjectRef* RdDesign_GetFirstWorkLayer(PiReader& r, int32_t* s) { return workLayer(r, S_FIRST_WORK, "FIRSTWORKLAYER", s); }
ObjectRef* RdDesign_GetSecondWorkLayer(PiReader& r, int32_t* s) { return workLayer(r, S_SECOND_WORK, "SECONDWORKLAYER", s); }

ObjectRef* RdDesign_GetColorSetting(PiReader& r, int32_t color, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_COLOR);
    // The design and data set checks come before the range check, so a bad colour code without a
    // design reports PI_NO_DESIGN, not PI_BAD_SELECTOR.
    if (!loaded(r, status) || !archived(r, status)) return ref;
    // Keeps the table index within 0 to 32; codes 30000 and 30034 are both refused here.
    if (color < RD_COLOR_FIRST || color > RD_COLOR_LAST) return *status = PI_BAD_SELECTOR, ref;
    const FdsValue settings = RdForm_Sub(design(r), "COLORSETTINGS");
    const FdsValue form = RdForm_Sub(settings, kColorForms[color - RD_COLOR_FIRST]);
    // The reference names COLORSETTINGS as container and the colour form as object, with the
    // form's position among the settings as index.
    if (form) *ref = {0, settings, form, FDSformFindEntity(settings, form)};
    return ref;
}

ObjectRef* RdDesign_FindNetBySignalName(PiReader& r, const char* name, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_NET);
    // loaded is evaluated first, so a null name with a design present returns the cleared slot
    // with status PI_OK.
    if (!loaded(r, status) || !name) return ref;
    int32_t n = 0;
    const FdsValue* e = FDSformEntityPtr(design(r), &n);
    // A linear scan that resolves the signal of each NET until one matches, so the cost grows with
    // the size of the design.
    for (int32_t i = 0; e && i < n; ++i) {
        if (!RdForm_Is(e[i], "NET")) continue;
        const FdsValue text = signalName(r, e[i]);
        // The kind is tested before the string pointer is taken. The comparison is exact,
        // including case.
        if (text && FdsKindOf(text) == FDS_STRING && strcmp(FDSstringGetPtrValue(text), name) == 0) {
            ref->object = e[i];
            ref->index = static_cast<uint16_t>(i);
            break;
        }
    }
    return ref;
}

ObjectRef* RdDesign_GetLayerSppOutline(PiReader& r, const ObjectRef* layer, int32_t* status) {
    ObjectRef* ref = Iter_ResetRefSlot(r.query, S_SPP_OUTLINE);
    if (RdForm_NotOfType(r, layer, "LAYER", status)) return ref;
    const FdsValue name = RdForm_Entity(layer->object, 0);
    int32_t n = 0;
    const FdsValue* e = FDSformEntityPtr(design(r), &n);
    for (int32_t i = 0; e && i < n; ++i) {
        // The layer's name and the name in LAYERREF are compared as FdsValue handles, not by their
        // characters. On a match the shape is taken from position 2 of the SPPOUTLINE.
        if (!RdForm_Is(e[i], "SPPOUTLINE") || RdForm_Entity(RdForm_Sub(e[i], "LAYERREF"), 0) != name) continue;
        *ref = {0, e[i], RdForm_Entity(e[i], 2), 0};
        break;
    }
    return ref;
}

RdDisplaySettings RdDesign_GetDisplaySettings(PiReader& r, int32_t* status) {
    // Starts out holding the defaults, which is what the caller gets when a check fails. The two
    // settings forms are then read independently, so one may be missing without affecting the
    // fields of the other.
    RdDisplaySettings d;
    if (!loaded(r, status) || !archived(r, status)) return d;
    const FdsValue screen = RdForm_Sub(design(r), "SCREENSETTINGS");
    if (screen) readScreen(screen, d);
    const FdsValue display = RdForm_Sub(design(r), "DISPLAYSETTINGS");
    if (display) readDisplay(r, display, d);
    return d;
}
