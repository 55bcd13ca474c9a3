// Corrin texts as Trazel TEXT items.
#include "tessel/cvt_texts.h"

#include <cmath>

#include "core/text_style_rec.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/text_style.h"
#include "model/xf_point.h"
#include "tessel/cvt_convert.h"
#include "tessel/cvt_figures.h"
#include "tessel/cvt_fonts.h"
#include "tessel/cvt_layers.h"
#include "tessel/cvt_walk.h"
#include "tessel/rd_query.h"
#include "tessel/rd_symbol.h"
#include "tessel/rd_text.h"
#include "tessel/rd_xfm.h"

namespace {

// Makes Trazel text items from three sources: copper texts, free texts and the texts inside symbol
// instances. The first two are read through one table of accessors, symbol texts through accessors
// of their own; both fill a CvtTextArgs and meet in Cvt_AddText, which works out style, pen and
// place and creates the item. The font definitions must be in the state by then, since a text
// whose font has none fails. Failures end the walks of copper and free texts, but in a symbol they
// cost only the one item.
constexpr size_t kMostCharacters = 511;
// Any justification other than these two becomes centred.
constexpr int32_t kJustEnd = 33002, kJustStart = 33003;
constexpr uint16_t kTrazelCentre = 4, kTrazelStart = 5, kTrazelEnd = 6;

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The order must be that of the fields in CvtTextReaders. Justification, height and rotation share
// one signature, so swapping them would still compile.
constexpr CvtTextReaders kTextReaders{RdText_GetFont,     RdText_GetJustification, RdText_GetHeight,
                                      RdText_GetRotation, RdText_IsMirrored,       RdText_GetBox,
                                      RdText_GetLayer,    RdText_GetPosition};

// The text's layer, string, font and placement read through the text accessors.
int convertText(CvtState& c, const ObjectRef& text) {
    int32_t status = PI_OK;
    CvtTextArgs a;
    // Must live until Cvt_AddText returns, because the arguments hold a pointer into it.
    std::string fontName;
    Cvt_ReadTextArgs(c, kTextReaders, text, &fontName, &a, &status);
    a.string = Cvt_CopyTextString(c, RdText_GetString(c.frame.reader, &text, &status));
    return Cvt_AddText(c, Dsn_Items(c.w), a, 1);
}

} // namespace

void Cvt_ReadTextArgs(CvtState& c, const CvtTextReaders& rd, const ObjectRef& text, std::string* fontName,
                      CvtTextArgs* a, int32_t* status) {
    PiReader& r = c.frame.reader;
    const ObjectRef font = *rd.font(r, &text, status);
    // The name, the box and the layer get statuses of their own, so that a text lacking one of
    // them does not set the caller's status.
    int32_t nameStatus = PI_OK;
    *fontName = font.object ? RdNamed_GetName(r, &font, &nameStatus) : "";
    // Points into the caller's string, which must stay unchanged while the arguments are in use.
    a->fontName = fontName->c_str();
    a->justification = rd.justification(r, &text, status);
    a->height = rd.height(r, &text, status);
    a->rotation = rd.rotation(r, &text, status);
    a->mirrored = rd.mirrored(r, &text, status) != 0;
    int32_t boxStatus = PI_OK;
    a->box = rd.box(r, &text, &boxStatus);
    // A box that failed to read or has no width gives nothing to centre on; the text then stays at
    // its position.
    a->centre = boxStatus == PI_OK && a->box.xmax > a->box.xmin;
    int32_t layerStatus = PI_OK;
    const ObjectRef layer = *rd.layer(r, &text, &layerStatus);
    a->layer = layer.object ? Cvt_LayerOfCorrinLayer(c, layer) : nullptr;
    a->position = rd.position(r, &text, status);
}

std::string Cvt_CopyTextString(CvtState& c, const char* text) {
    std::string s = text ? text : "";
    if (s.size() > kMostCharacters) {
        s.resize(kMostCharacters);
        // Only ever set here, so one long text marks the whole run.
        c.textTruncated = true;
    }
    for (char& ch : s)
        if (ch == '\n') ch = '\r';
    return s;
}

int Cvt_AddText(CvtState& c, SList* items, const CvtTextArgs& text, int link) {
    // Tested before the font, so that a text that would draw nothing cannot fail over a missing
    // definition.
    if (blank(text.string) || !text.layer) return CVT_STAGE_OK;
    const CvtFontDef* def = Cvt_FindFontDef(c, text.fontName);
    if (!def) return Cvt_GeneralFailure();
    const int32_t h = Cvt_ToTrazel(text.height);
    TextStyle style = TextStyle_Default();
    style.font = def->font;
    style.height = h;
    // The spacing is what comes on top of the height: with a height of 1000 and a lineSpace of 1.5
    // it is 500, and with 1.0 it is 0.
    style.lineSpacing = RdGeom_Round(h * (def->lineSpace - 1.0));
    // The gap plus 1.1 stroke widths, rounded separately: height 1000, charGap 0.2 and strokeWidth
    // 0.1 give 200 + 110 = 310.
    style.charSpacing = RdGeom_Round(h * def->charGap) + RdGeom_Round(1.1 * h * def->strokeWidth);
    style.slant = 0.0;
    style.xScale = 1.0;
    style.justification = text.justification == kJustEnd     ? kTrazelEnd
                          : text.justification == kJustStart ? kTrazelStart
                                                             : kTrazelCentre;
    style.rotation = text.rotation;
    if (text.mirrored) {
        style.flags |= kTextMirrored;
        // A mirrored text turns the other way, so a rotation of 30 goes in as -30 before it is
        // normalized.
        style.rotation = XfPoint_NormalizeAngle(-static_cast<double>(text.rotation));
    }
    const int32_t pen = Cvt_RoundAperture(c, RdGeom_Round(h * def->strokeWidth));
    const DrawAttr attr{text.layer, pen, kFillFilled, -1};
    GeomPoint at = Cvt_PointToTrazel(c, text.position.x, text.position.y);
    if (text.centre) {
        // Measured with the finished style, since height, spacing, rotation and mirroring change
        // the extents; style changes belong above this line.
        const Box ext = Text_Extents(at.x, at.y, at.x, at.y, &style, text.string.c_str());
        const Box box = Cvt_BoxToTrazel(text.box.xmin, text.box.ymin, text.box.xmax, text.box.ymax);
        // The shift between the two centres: a box from 0 to 1000 and extents from 100 to 700 give
        // 500 - 400 = 100. The sums are 64-bit because two int32_t edges can overflow one.
        const int64_t dx = (int64_t{box.xmin} + box.xmax) / 2 - (int64_t{ext.xmin} + ext.xmax) / 2;
        const int64_t dy = (int64_t{box.ymin} + box.ymax) / 2 - (int64_t{ext.ymin} + ext.ymax) / 2;
        at.x = RdGeom_Round(static_cast<double>(at.x + dx));
        at.y = RdGeom_Round(static_cast<double>(at.y + dy));
    }
    if (!Item_CreateText(c.w, items, text.string.c_str(), at.x, at.y, at.x, at.y, &style, &attr, nullptr, link))
        return Cvt_GeneralFailure();
    return CVT_STAGE_OK;
}

int Cvt_GetTexts(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    int rc = Cvt_WalkSet(r, RdDesign_GetCopperTexts(r, &status), Iter_NextCopperText, [&](const ObjectRef& t) { return convertText(c, t); });
    // A copper text that fails ends the stage before the free texts are read.
    if (rc != CVT_STAGE_OK) return rc;
    status = PI_OK;
    return Cvt_WalkSet(r, RdDesign_GetTexts(r, &status), Pi_NextAnnoText, [&](const ObjectRef& t) { return convertText(c, t); });
}

namespace {

constexpr int32_t kSymFigure = 5401, kSymText = 5403;

// A placed symbol text: the instance's placement applied by the symbol text accessors.
int addSymbolText(CvtState& c, const ObjectRef& item, Layer* layer, SList* items, int link) {
    // No box is read for these texts, so centre stays false and the position decides. The layer
    // comes from the caller, which may have exchanged it for the paired one.
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    CvtTextArgs a;
    const ObjectRef font = *RdSymText_GetFont(r, &item, &status);
    int32_t nameStatus = PI_OK;
    const std::string fontName = font.object ? RdNamed_GetName(r, &font, &nameStatus) : "";
    a.fontName = fontName.c_str();
    a.justification = RdSymText_GetJustification(r, &item, &status);
    a.height = RdSymText_GetHeight(r, &item, &status);
    a.rotation = RdSymText_GetRotation(r, &item, &status);
    a.mirrored = RdSymText_IsMirrored(r, &item, &status) != 0;
    a.string = Cvt_CopyTextString(c, RdSymText_GetString(r, &item, &status));
    a.layer = layer;
    a.position = RdSymText_GetPosition(r, &item, &status);
    return Cvt_AddText(c, items, a, link);
}

} // namespace

void Cvt_AddSymbolItems(CvtState& c, IterNode* data, SList* items, int link, int pairLayers) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    if (!data) return;
    for (ObjectRef* d = Iter_NextSymbolItem(r, data, &status); status == PI_OK && d->object;
         d = Iter_NextSymbolItem(r, data, &status)) {
        // Copied because the next step reuses the iterator's slot.
        const ObjectRef item = *d;
        // Separate from the walk's status: a failed read inside one item must not end the loop.
        int32_t s = PI_OK;
        const ObjectRef corrinLayer = *RdSymData_GetLayer(r, &item, &s);
        Layer* layer = corrinLayer.object ? Cvt_LayerOfCorrinLayer(c, corrinLayer) : nullptr;
        if (layer && pairLayers) layer = Layer_GetPairedLayer(c.w, layer);
        // Skips items whose layer maps to nothing or has no paired layer; the walk goes on to the
        // next item.
        if (!layer) continue;
        const int32_t kind = RdSymData_GetKind(r, &item, &s);
        if (kind == kSymFigure) {
            const ObjectRef figure = *RdSymFig_GetFigure(r, &item, &s);
            // The result is dropped here and for texts below, so the remaining items are still
            // made.
            if (figure.object) Cvt_AddFigure(c, figure, items, layer, link);
        } else if (kind == kSymText) {
            addSymbolText(c, item, layer, items, link);
        }
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, data, &freeStatus);
}

int Cvt_GetSymbolInstances(CvtState& c) {
    PiReader& r = c.frame.reader;
    int32_t status = PI_OK;
    IterNode* symbols = RdDesign_GetAnnoSymbols(r, &status);
    if (!symbols) return CVT_STAGE_OK;
    for (ObjectRef* s = Pi_NextAnnoSymbol(r, symbols, &status); status == PI_OK && s->object;
         s = Pi_NextAnnoSymbol(r, symbols, &status)) {
        const ObjectRef instance = *s;
        int32_t check = PI_OK;
        // Kept apart from the loop's status, so a symbol whose data cannot be read does not stop
        // the others. The data walk is freed by Cvt_AddSymbolItems, the symbol walk at the end
        // here.
        int32_t dataStatus = PI_OK;
        if (Pi_IsSymbolInstance(r, &instance, &check))
            Cvt_AddSymbolItems(c, RdSym_GetData(r, &instance, &dataStatus), Dsn_Items(c.w), 1, 0);
    }
    int32_t freeStatus = PI_OK;
    Iter_Free(r, symbols, &freeStatus);
    return CVT_STAGE_OK;  // a symbol's drawing that cannot be made costs the drawing, not the design
}
