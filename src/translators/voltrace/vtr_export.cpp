// The Voltrace ASCII export's frame: the run's layer numbering and limits, the header and general
// parameters, the free texts, the drawn lines, the layer data block, the order of the sections and
// the export entry, which replaces the file whole.
#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/msg_catalog.h"
#include "core/pref_settings.h"
#include "core/str_text.h"
#include "core/text_style_rec.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/app_ui.h"
#include "journal/undo_journal.h"
#include "model/aperture_base.h"
#include "model/comp.h"
#include "model/design_data.h"
#include "model/font_rec.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/net.h"
#include "model/units.h"
#include "model/vertex.h"
#include "model/workspace.h"
#include "platform/os/os_replace.h"
#include "translators/cadcore/cadx_export_file.h"
#include "translators/cadcore/cad_translators.h"
#include "translators/cadcore/cadx_geom.h"
#include "translators/cadcore/cadx_search.h"
#include "translators/trx_services.h"
#include "translators/voltrace/vtr_export.h"

namespace {

// Writes a design as a Voltrace ASCII file, section by section, through the one VtrExport record
// that carries the output stream, the layer numbers and the warning flags. Vtr_ExportFile hands
// the open file to Vtr_WriteFile, which numbers the layers first, because the later writers look
// up their layers in those tables, then writes the header and the sections. Routes and some parts
// are written to scratch streams and copied in later, since they are produced earlier than their
// place in the file. Writers return nonzero on failure, and the || chains stop at the first one.
constexpr int kMsgImport = 213;
constexpr int kNoTopOrBottom = 2, kOpenPolygons = 3, kNoFillLines = 4, kRefHeights = 6, kThermalWidths = 7;
constexpr int kWidthClamped = 8, kTooManyLayers = 12, kTextWidth = 18, kPadSize = 21, kDrillOverPad = 22;
constexpr int kNoScratchFile = 109;
// Applied to style heights both in REFNAMESIZE and in each text record; the two have to keep the
// same factor or the default size and the texts drift apart.
constexpr double kHeightFactor = 1.145375;
constexpr int32_t kTenMils = 127000;

// Layers of these two types get no number in numberLayers, and the writers skip whatever lies on a
// layer without one.
bool exported(const Layer* l) { return l->type != 13 && l->type != 21; }
// Type 2 counts as copper here and so takes an inner layer number, although writeLayerBlock marks
// it as not routable.
bool routingType(int32_t t) { return t == 0 || t == 1 || t == 2 || t == 3 || t == 14; }

// --- Layer numbering -------------------------------------------------------------------------

void countLayers(const LayerList* list, int32_t* highest, int* copper, int* total)
{
    // The highest number is taken over all layers, the ones left out too, because it sizes tables
    // that are indexed by any layer's number.
    for (const Layer* l = list->head; l; l = l->next) {
        *highest = std::max(*highest, l->number);
        if (exported(l)) {
            ++*total;
            *copper += routingType(l->type) ? 1 : 0;
        }
    }
}

// Copper comes first: top is 1, bottom is the copper count, inner copper fills the numbers
// between, and the rest follow. With top, bottom, two inner layers and a border, the copper count
// is 4, the inner layers become 2 and 3, the bottom 4 and the border 5. Pads use a second table in
// which top is -2 and bottom 0. Returns 1 with a message if top or bottom is missing or more than
// 30 layers would be written.
int numberLayers(VtrExport* e)
{
    const LayerList* list = Layer_CurrentList(e->w);
    const Layer* top = Layer_FindType0(list);
    const Layer* bottom = Layer_FindType3(list);
    if (!top || !bottom) {
        Msg_ReportMessage(kSevError, kVtrExportModule, kNoTopOrBottom);
        return 1;
    }
    int32_t highest = 0;
    int copper = 0, total = 0;
    countLayers(list, &highest, &copper, &total);
    if (total > 30) {
        Msg_ReportMessage(kSevError, kVtrExportModule, kTooManyLayers);
        return 1;
    }
    // Everything starts as not written, which the loop below also uses to tell that top and bottom
    // already have their numbers.
    e->drawNumber.assign(static_cast<size_t>(highest) + 1, kVtrNotWritten);
    e->padNumber = e->drawNumber;
    e->copperCount = copper;
    const auto set = [e](const Layer* l, int32_t draw, int32_t pad) {
        e->drawNumber[static_cast<size_t>(l->number)] = draw;
        e->padNumber[static_cast<size_t>(l->number)] = pad;
    };
    set(top, 1, -2);
    set(bottom, copper, 0);
    int32_t inner = 2, other = copper + 1;
    const Layer* border = nullptr;
    for (const Layer* l = list->head; l; l = l->next) {
        if (!exported(l))
            continue;
        if (Vtr_LayerDrawNumber(e, l) == kVtrNotWritten) {
            const int32_t n = routingType(l->type) ? inner++ : other++;
            set(l, n, n);
        }
        if (l->type == 6)
            border = l;
    }
    // Without a border layer the outline gets the next free number, as long as that is below 30;
    // otherwise there is no board layer and the outline is not written. In the example above
    // without its border, that number is 5.
    e->boardLayer = border ? Vtr_LayerDrawNumber(e, border) : other < 30 ? other : kVtrNotWritten;
    return 0;
}

// --- Header ----------------------------------------------------------------------------------

const char* banner(int flavour)
{
    return flavour == 0 ? "*BREVIK-HALVERT-V6-BASIC*" : flavour == 1 ? "!BREVIK-VOLTRACE-V2.0-BASIC!"
                                                                     : "!BREVIK-VOLTRACE-V2.1-BASIC!";
}

// A text without a style or font counts as not stroked.
bool strokeFont(const TextStyle* s) { return s && s->font && Font_TypeFromExtension(s->font->fileName) == kFontKindEfn; }

// Only a stroked font has a line width of its own, capped here at 1270000. Other texts get a fixed
// width and set the flag from which showWarnings gives one message for the whole run.
int32_t textLineWidth(VtrExport* e, const Item* text)
{
    if (!strokeFont(text->text.style)) {
        e->textWidth = true;
        return kTenMils;
    }
    return std::min(Vtr_ItemWidth(e, text), int32_t {1270000});
}

int writeRefNameSize(VtrExport* e)
{
    // INT32_MAX stands for "none seen yet" in both values.
    int32_t height = INT32_MAX, width = INT32_MAX;
    bool differ = false;
    for (const PlacedComp* c = Comp_DesignList(e->w)->head; c; c = c->next)
        for (const Item* t = Item_First(Comp_GetRefdesTexts(c)); t; t = t->next) {
            if ((t->kind & kItemKindMask) != kItemText || !t->text.style)
                continue;
            const int32_t h = t->text.style->height;
            // Comparing with the smallest height so far is enough: if any two heights differ, one
            // of them differs from the running minimum when its turn comes.
            differ = differ || (height != INT32_MAX && h != height);
            height = std::min(height, h);
            if (t->width < 0)
                width = std::min(width, Vtr_ItemWidth(e, t));
        }
    // The fallback for a design without designator texts is written as it is; only a height taken
    // from a style is scaled.
    height = height == INT32_MAX ? 1270000 : static_cast<int32_t>(height * kHeightFactor);
    if (differ)
        Msg_ReportMessage(kSevWarning, kVtrExportModule, kRefHeights, Units_FormatCurrent(e->w, height).text);
    return Vtr_PutText(e, "REFNAMESIZE ") || Vtr_PutCoord(e, height) ||
           Vtr_PutCoord(e, width == INT32_MAX ? kTenMils : width) || Vtr_PutNewline(e);
}

int writeThermalWidth(VtrExport* e)
{
    const DcodeTable* table = Dcode_TableOf(e->w);
    int32_t smallest = INT32_MAX;
    bool differ = false;
    // The highest index is itself a valid one, hence the <=.
    for (int32_t i = 0; table && i <= Dcode_HighestIndex(table); ++i) {
        const Aperture* a = Dcode_IsDefined(table, i) ? Dcode_GetAperture(table, i) : nullptr;
        if (!a || a->GetBaseShape() != 5)
            continue;
        // The line written is half the smallest difference of the two sizes: 1000000 and 700000
        // give 300000, so 150000. The fallback of 254000 is already a line width and is not
        // halved.
        const int32_t d = a->GetSizeX() - a->GetSizeY();
        differ = differ || (smallest != INT32_MAX && d != smallest);
        smallest = std::min(smallest, d);
    }
    const int32_t width = smallest == INT32_MAX ? 254000 : smallest / 2;
    if (differ)
        Msg_ReportMessage(kSevWarning, kVtrExportModule, kThermalWidths, Units_FormatCurrent(e->w, width).text);
    return Vtr_PutText(e, "THERLINEWID ") || Vtr_PutCoord(e, width) || Vtr_PutNewline(e);
}

int writeHeader(VtrExport* e)
{
    const Workspace* w = e->w;
    // The mode is checked before it indexes the name array; a mode out of range or an empty name
    // ends up as "(Untitled)".
    const char* file = w->editorMode >= 0 && w->editorMode < kEditorCount ? w->fileNames[w->editorMode] : "";
    const std::string stamp = std::string("*REMARK* ") + Trx_Services().versionText();
    const std::string database = std::string("*REMARK* Database: ") + (file && *file ? file : "(Untitled)");
    // The banner is put without a newline, so the text after it completes the first line of the
    // file.
    return Vtr_PutText(e, banner(e->flavour)) || Vtr_PutLine(e, " DESIGN DATABASE ASCII FILE 1.0") ||
           Vtr_PutLine(e, stamp.c_str()) || Vtr_PutLine(e, database.c_str()) ||
           Vtr_PutLine(e, "*PCB*        GENERAL PARAMETERS OF THE PCB DESIGN") ||
           Vtr_PutText(e, "MAXIMUMLAYER ") || Vtr_PutInt(e, e->copperCount) || Vtr_PutNewline(e) ||
           writeRefNameSize(e) || writeThermalWidth(e) || Vtr_PutText(e, "HATCHGRID      ") ||
           Vtr_PutCoord(e, 25400) || Vtr_PutNewline(e);
}

// --- Texts and lines -------------------------------------------------------------------------

int writeFreeTexts(VtrExport* e)
{
    // Only a result of 1 stops the loop: Vtr_WriteText answers 13 for a blank text, which is
    // simply left out.
    for (const Item* i = Item_First(Dsn_Items(e->w)); i; i = i->next)
        if ((i->kind & kItemKindMask) == kItemText && Vtr_LayerDrawNumber(e, i->layer) > 0 &&
            Vtr_WriteText(e, i, 0, 0) == 1)
            return 1;
    return 0;
}

int writeBoardOutline(VtrExport* e)
{
    SList* outline = Cadx_BoardOutline(e->w);
    int result = 0;
    // No outline or no board layer is not an error; the section then just starts with the design's
    // own lines.
    if (outline && outline->count > 0 && e->boardLayer > 0) {
        const int32_t n = outline->count;
        result = Vtr_PutItemHeader(e, "BOARD", "BRD", 1, Vtr_PieceCount(e, n), nullptr) ||
                 Vtr_PutPieceHeader(e, 2, n, Vtr_PiecePointLimit(e, n), kTenMils, e->boardLayer, -1) ||
                 Vtr_PutPiecePoints(e, outline, kTenMils, 0, 0, e->boardLayer, -1);
    }
    // The outline list belongs to this function and is freed on each path, after a failed write as
    // well.
    if (outline)
        Vtx_FreeList(outline, 1);
    return result;
}

int writeDesignLines(VtrExport* e, int* count)
{
    int number = 1;
    for (const Item* i = Item_First(Dsn_Items(e->w)); i; i = i->next) {
        const int32_t layer = Vtr_LayerDrawNumber(e, i->layer);
        // Texts went out in the section before. An item with a negative piece count cannot be
        // drawn as lines and uses up no number.
        if (layer <= 0 || (i->kind & kItemKindMask) == kItemText || Vtr_ItemPieceCount(e, i) < 0)
            continue;
        if (Vtr_WriteItem(e, i, "LINES", "CAM", number++, layer, -1, false, nullptr))
            return 1;
    }
    *count = number - 1;
    // number is the next free one, so after three written items it is 4 and the count 3. On
    // failure the count is left alone, as the caller gives up.
    return 0;
}

// --- Layer data ------------------------------------------------------------------------------

const char* layerTypeWord(int32_t t)
{
    if (routingType(t))
        return "ROUTING";
    if (t == 7 || t == 8 || t == 16 || t == 17)
        return "SILK_SCREEN";
    if (t == 11 || t == 12)
        return "SOLDER_MASK";
    // Types not named above, the border's 6 among them, are UNASSIGNED.
    return t == 19 || t == 20 ? "PASTE_MASK" : "UNASSIGNED";
}

// The nets that own a plane area on the layer, each once, cut to 16 characters in upper case.
std::vector<std::string> planeNets(Workspace* w, const Layer* layer)
{
    std::vector<std::string> names;
    for (const Net* n = Net_DesignList(w)->head; n; n = n->next) {
        bool owns = false;
        for (const Item* i = Item_First(n->objects); i && !owns; i = i->next)
            owns = i->layer == layer && (i->kind & kItemKindMask) == kItemPolygon && i->poly.polyType == kPolyType2;
        std::string name = Vtr_Word(n->name).substr(0, 16);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The comparison is made on the shortened, upper-case name, so "gnd" and "GND" are listed
        // once, as are two nets that differ only after the 16th character. An empty name or one of
        // underscores alone is left out.
        if (owns && name.find_first_not_of('_') != std::string::npos &&
            std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// The type is passed apart from the layer because the border block made up by writeLayerData has
// no layer behind it. A null layer only means that no nets are listed.
int writeLayerBlock(VtrExport* e, int32_t type, const char* name, int32_t number, const Layer* layer)
{
    if (Vtr_PutText(e, "LAYER") || Vtr_PutInt(e, number) || Vtr_PutNewline(e) || Vtr_PutLine(e, "{") ||
        Vtr_PutTwo(e, "LAYER_NAME", name) || Vtr_PutNewline(e) || Vtr_PutTwo(e, "LAYER_TYPE", layerTypeWord(type)) ||
        Vtr_PutNewline(e) || Vtr_PutLine(e, type == 2 ? "PLANE CAM" : "PLANE NONE"))
        return 1;
    if (type == 2 && layer)
        for (const std::string& n : planeNets(e->w, layer))
            if (Vtr_PutTwo(e, "NET", n.c_str()) || Vtr_PutNewline(e))
                return 1;
    const bool routable = type == 0 || type == 1 || type == 3 || type == 14;
    return Vtr_PutLine(e, type == 0 ? "COMPONENT Y" : "COMPONENT N") ||
           Vtr_PutLine(e, routable ? "ROUTABLE Y" : "ROUTABLE N") || Vtr_PutLine(e, "VISIBLE Y") ||
           Vtr_PutLine(e, "SELECTABLE Y") || Vtr_PutLine(e, "}");
}

int writeLayerData(VtrExport* e)
{
    if (Vtr_PutLine(e, "LAYER DATA") || Vtr_PutLine(e, "{"))
        return 1;
    bool border = false;
    for (const Layer* l = Layer_CurrentList(e->w)->head; l; l = l->next) {
        const int32_t n = Vtr_LayerDrawNumber(e, l);
        if (n <= 0)
            continue;
        border = border || l->type == 6;
        // A blank name would leave the key without its value.
        if (writeLayerBlock(e, l->type, l->name[0] ? l->name : Layer_DefaultName(l->number).text, n, l))
            return 1;
    }
    // The number reserved by numberLayers for the outline needs a block of its own here, or the
    // board piece would refer to a layer the file does not describe.
    if (!border && e->boardLayer > 0 && writeLayerBlock(e, 6, "BorderLyr", e->boardLayer, nullptr))
        return 1;
    return Vtr_PutLine(e, "}");
}

// --- The run ---------------------------------------------------------------------------------


int writeComponentSide(VtrExport* e, VtrScratch* partFile)
{
    FILE* out = e->f;
    if (Vtr_PutLine(e, "*VIA*  ITEMS") || Vtr_WriteViaTypes(e))
        return 1;
    // These writers put out part records while the via section is being written, but parts belong
    // further down. They are diverted to the scratch stream, and e->f is put back before the
    // result is looked at.
    e->f = partFile->f;
    const int loose = Vtr_WriteLooseViaParts(e) || Vtr_WriteFlashParts(e);
    e->f = out;
    return loose || Vtr_PutLine(e, "*PARTDECAL*  ITEMS") || Vtr_WritePartDecals(e) || Vtr_WriteStackDecals(e) ||
           Vtr_WriteFlashDecals(e) || Vtr_PutLine(e, "*PARTTYPE*   ITEMS") || Vtr_WritePartTypes(e) ||
           Vtr_WriteFlashPartTypes(e) || Vtr_PutLine(e, "*PART*       ITEMS") || Vtr_WriteParts(e) ||
           Vtr_CopyScratch(e, partFile);
}

int writeSections(VtrExport* e)
{
    // Carries the count of drawn items from the lines on to the route writer, which may change it.
    int items = 0;
    if (Vtr_PutLine(e, "*TEXT*       FREE TEXT") || writeFreeTexts(e) ||
        Vtr_PutLine(e, "*LINES*       ITEMS") || writeBoardOutline(e) || writeDesignLines(e, &items))
        return 1;
    VtrScratch routes, parts;
    if (!routes.f || !parts.f) {
        Msg_ReportMessage(kSevError, kVtrExportModule, kNoScratchFile);
        return 1;
    }
    if (Cadx_BuildPartDecals(&e->model) != 0) {
        Msg_ReportMessage(kSevNoMemory, kVtrExportModule, 1);
        return 1;
    }
    // The routes run before the component sections because they are also given the parts stream,
    // which must be complete when writeComponentSide copies it. They get the real file too, which
    // at this point stands at the end of the lines section. Their own text waits in the scratch
    // stream until the parts are out.
    FILE* out = e->f;
    e->f = routes.f;
    const int routed = Vtr_PutLine(e, "*ROUTE*") || Vtr_WriteRoutes(e, &items, routes.f, out, parts.f);
    e->f = out;
    return routed || writeComponentSide(e, &parts) || Vtr_CopyScratch(e, &routes) || Vtr_PutLine(e, "*POUR*") ||
           Vtr_PutLine(e, "*MISC*") || writeLayerData(e);
}

// The flags were gathered during the run, so a condition met a thousand times gives one message.
// It is called after a failed run as well.
void showWarnings(const VtrExport* e)
{
    if (e->overLimit)
        Msg_ReportMessage(kSevWarning, kVtrExportModule, kOpenPolygons, static_cast<int>(e->pieceLimit));
    if (e->widthClamped) {
        const std::string limit = Units_FormatCurrent(e->w, kVtrWidthLimit).text;
        Msg_ReportMessage(kSevWarning, kVtrExportModule, kWidthClamped, limit.c_str(), limit.c_str());
    }
    if (e->textWidth)
        Msg_ReportMessage(kSevWarning, kVtrExportModule, kTextWidth, Units_FormatCurrent(e->w, kTenMils).text);
    if (e->pads.padSizeLimited)
        Msg_ReportMessage(kSevWarning, kVtrExportModule, kPadSize, Units_FormatCurrent(e->w, 6350000).text);
    if (e->drillOverPad)
        Msg_ReportMessage(kSevWarning, kVtrExportModule, kDrillOverPad);
    if (e->emptyFill)
        Msg_ReportMessage(kSevComment, kVtrExportModule, kNoFillLines);
}

} // namespace

int Vtr_CopyScratch(VtrExport* e, VtrScratch* from)
{
    // An earlier failure has been reported already; returning here avoids a second message.
    if (e->failed)
        return 1;
    // The flush sets the buffer and its size; a stream that ran out of memory has its error set.
    if (std::fflush(from->f) == 0 && !std::ferror(from->f) &&
        (from->size == 0 || std::fwrite(from->text, 1, from->size, e->f) == from->size) && !std::ferror(e->f))
        return 0;
    e->failed = true;
    Msg_ReportMessage(kSevError, kVtrExportModule, 1);
    return 1;
}

// Writes two lines, the placement and the string. Returns 0 when written, 1 on failure and 13 when
// the text is empty or only blanks and tabs. The position is given relative to ox, oy, which are 0
// for free texts.
int Vtr_WriteText(VtrExport* e, const Item* text, int32_t ox, int32_t oy)
{
    const char* shown = text->text.string;
    if (!shown || !*shown || std::strspn(shown, " \t") == std::strlen(shown))
        return 13;
    std::string s = shown; // one line of the file: line breaks become blanks
    for (char& c : s)
        c = c == '\n' || c == '\r' ? ' ' : c;
    const TextStyle* style = text->text.style;
    const double angle = style ? style->rotation : 0.0;
    const int mirrored = style && (style->flags & kTextMirrored) ? 1 : 0;
    const int32_t height = static_cast<int32_t>((style ? style->height : 0) * kHeightFactor);
    // The line is held to half the letter height. A style height of 1000000 becomes about 1145375,
    // so a width above about 572687 is cut. Without a style the height is 0 and so is the width.
    const int32_t width = std::min(textLineWidth(e, text), height / 2);
    const Box& b = text->box;
    GeomPoint at = Cadx_TextReference(b.xmin, b.ymax, b.xmax, b.ymin, height, angle, mirrored);
    if (b.xmin == b.xmax && b.ymin == b.ymax) // no extents (no font loaded): its insertion point
        at = {text->text.sx, text->text.sy};
    char rotation[32];
    std::snprintf(rotation, sizeof rotation, " %.01f ", angle);
    // The fields are position, rotation, layer, height, width and an M for mirrored text; a
    // rotation of 90 is written as " 90.0 ", its own blanks separating it from its neighbours.
    const int failed = Vtr_PutPoint(e, at.x - ox, at.y - oy) || Vtr_PutText(e, rotation) ||
                       Vtr_PutInt(e, Vtr_LayerDrawNumber(e, text->layer)) || Vtr_PutCoord(e, height) ||
                       Vtr_PutCoord(e, width) || (mirrored && Vtr_PutText(e, " M")) || Vtr_PutNewline(e) ||
                       Vtr_PutLine(e, s.c_str());
    return failed ? 1 : 0;
}

// Flavours 2 and 3 share the last banner and the large limits; 0 and 1 get 99 points a piece and
// 11000 an item. Returns 0 only if everything was written and flushed.
int Vtr_WriteFile(Workspace* w, int flavour, FILE* file)
{
    VtrExport e;
    e.w = w;
    e.flavour = flavour;
    e.f = file;
    e.pads.f = file;
    const bool big = flavour >= 2;
    e.pieceLimit = big ? 5000000 : 99;
    e.itemLimit = big ? 5000000 : 11000;
    Cadx_BeginExportModel(w, &e.model, flavour == 0 ? kCadxBrevik : kCadxVoltrace, 21);
    // Marks left by earlier work would be taken for this run's, so they are cleared before it and
    // again afterwards.
    Cadx_ClearNodeMarks(w);
    int result = 1;
    try {
        // The order is required: the header writes the copper count that numberLayers finds, and
        // the sections use its layer tables.
        result = numberLayers(&e) || writeHeader(&e) || writeSections(&e) ? 1 : 0;
        // What the stream still buffers fails only now (a full disk).
        if (result == 0 && (std::fflush(file) != 0 || std::ferror(file))) {
            Msg_ReportMessage(kSevError, kVtrExportModule, 1);
            result = 1;
        }
    } catch (const std::bad_alloc&) {
        Msg_ReportMessage(kSevNoMemory, kVtrExportModule, 1);
        result = 1;
    }
    // Reached after success, a failed write and a lack of memory alike, so the model is freed and
    // the marks are cleared in each case.
    Cadx_FreeExportModel(&e.model);
    Cadx_ClearNodeMarks(w);
    showWarnings(&e);
    return result;
}

int Vtr_ExportFile(Workspace* w, int flavour, const char* path)
{
    // A flavour outside 0 to 3 returns before the path is used, so a file already there is left as
    // it is.
    if (flavour < 0 || flavour > 3)
        return 0;
    PrefHold settings; // read once for the whole export
    return Cadx_ExportWhole(w, path, Msg_GetText(kMsgImport, 102), kVtrExportModule, 1,
                            [&](FILE* f) { return Vtr_WriteFile(w, flavour, f); });
}
