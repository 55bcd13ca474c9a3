// Voltrace text records (a header line and the text on the next line) and attribute labels.
#include <cstring>
#include <string>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/ws_blocks.h"
#include "model/design_data.h"
#include "model/draw_attr.h"
#include "model/font_rec.h"
#include "model/geom_types.h"
#include "model/item.h"
#include "model/layer.h"
#include "translators/voltrace/vtr_import.h"

namespace {

// Returns the one-based position of the word in the table, so 0 is free to mean no match; a null
// word also gives 0. The match is exact and case-sensitive: with the table Y, M, N the word "N"
// gives 3 and "n" gives 0.
int wordCode(const char* word, const char* const* words, int n)
{
    for (int i = 0; word && i < n; ++i)
        if (std::strcmp(word, words[i]) == 0)
            return i + 1;
    return 0;
}

// Returns 1 so that a caller can report and fail in one statement. The line number comes from the
// caller, but the quoted text is the reader's current line, so call it before moving the reader
// on.
int lineError(const VtrReader* r, int message, int32_t line)
{
    Msg_ReportMessage(kSevError, kVtrModule, message, r->imp->path.c_str(), static_cast<int>(line), Vtr_LineText(r));
    return 1;
}

struct TextHeader {
    int32_t x = 0, y = 0;
    double angle = 0.0;
    int32_t layer = 0, height = 0, width = 0;
    bool mirrored = false;
    uint16_t justification = 33;
};

// Reads the header from the current line without moving the reader. Coordinates are taken relative
// to the origin ox, oy. A result of 1 means that the fault has already been reported.
int readHeader(const VtrReader* r, int32_t ox, int32_t oy, TextHeader* t)
{
    const int32_t line = r->line;
    if (Vtr_TokPointAt(r, 0, &t->x, &t->y, ox, oy) || Vtr_TokReal(r, 2, &t->angle) ||
        Vtr_TokLayer(r, 3, &t->layer) || Vtr_TokCoord(r, 4, &t->height) || Vtr_TokCoord(r, 5, &t->width) ||
        t->width >= kGeomLimit)
        return lineError(r, 34, line); // a stroke as wide as the whole range is no width
    // Before V3.0 the mere presence of a seventh token mirrors the text, whatever it says, and the
    // justification keeps its default of 33.
    if (r->imp->version < kVtrV30) {
        t->mirrored = r->count >= 7;
        return 0;
    }
    static constexpr const char* kMirror[] = {"Y", "M", "N"};
    static constexpr const char* kHoriz[] = {"LEFT", "CENTER", "RIGHT"};
    static constexpr const char* kVert[] = {"DOWN", "CENTER", "UP"};
    // A missing token is passed as null and gets code 0, so a header that is too short fails the
    // same test as one with an unknown word.
    const int m = wordCode(r->count > 6 ? r->texts[6] : nullptr, kMirror, 3);
    const int h = wordCode(r->count > 7 ? r->texts[7] : nullptr, kHoriz, 3);
    const int v = wordCode(r->count > 8 ? r->texts[8] : nullptr, kVert, 3);
    if (!m || !h || !v)
        return lineError(r, 34, line);
    // Y and M, codes 1 and 2, both mirror; only N, code 3, does not.
    t->mirrored = m != 3;
    t->justification = Vtr_TextJustification(h, v);
    return 0;
}

// The layer of a text, moved off the outer copper onto the silk screen when asked.
Layer* textLayer(VtrImport* imp, int32_t fileLayer, int layerCheck)
{
    Layer* layer = Vtr_DesignLayer(imp, fileLayer);
    if (!layer || !layerCheck)
        return layer;
    const LayerList* list = Layer_CurrentList(imp->w);
    const int32_t type = Layer_GetType(layer);
    // Type 0 moves to a layer of type 7 and type 3 to one of type 8. Where no such layer exists
    // the text stays on its copper layer, though the warning has been given.
    if (type == 0 || type == 3) {
        Vtr_WarnOnce(imp, 5);
        if (Layer* silk = Layer_FindOfType(list, type == 0 ? 7 : 8))
            return silk;
    } else if (type == 1 || type == 2) {
        Vtr_WarnOnce(imp, 11);
    }
    return layer;
}

int makeStyle(VtrReader* r, const TextHeader& t, int32_t line, TextStyle* style)
{
    VtrImport* imp = r->imp;
    *style = imp->textStyle;
    // The copy brings along the list links of the importer's own style; they are cleared so that
    // this style belongs to no list.
    style->prev = style->next = nullptr;
    // With version 0 the importer's style is kept and only its height is replaced; any other
    // version needs the ROMANSIM font and fails without it.
    if (imp->version) {
        const VtrFontRecord* f = Vtr_FindFont(imp, "ROMANSIM");
        if (!f || !f->font)
            return lineError(r, 217, line);
        const int32_t cell = f->font->metrics[1] + f->font->metrics[2];
        style->font = f->font;
        style->height = t.height;
        // Spacing is five font units scaled by height over cell: height 1000 and cell 25 give 1000
        // * 5 / 25 = 200. The product is formed in 64 bits because a large height times five can
        // overflow 32, and a cell of 0 gives no spacing instead of a division by zero.
        style->charSpacing = cell > 0 ? static_cast<int32_t>(static_cast<int64_t>(t.height) * 5 / cell) : 0;
        style->lineSpacing = 63500;
        style->slant = 0.0;
        style->xScale = imp->widthFactor;
    } else {
        style->height = t.height;
    }
    style->rotation = t.angle;
    style->justification = t.justification;
    // Only the mirror bit is set or cleared; the other flags copied from the importer's style
    // survive.
    style->flags = static_cast<uint8_t>(t.mirrored ? style->flags | kTextMirrored : style->flags & ~kTextMirrored);
    return 0;
}

} // namespace

// Expects the reader on the header line. Returns 1 after a reported fault and 0 otherwise,
// including when the text line is missing and no item is made.
int Vtr_ReadTextRecord(VtrReader* r, SList* target, int32_t ox, int32_t oy, int enter, int layerCheck)
{
    VtrImport* imp = r->imp;
    const int32_t line = r->line;
    TextHeader t;
    TextStyle style {};
    if (readHeader(r, ox, oy, &t) || makeStyle(r, t, line, &style))
        return 1;
    Layer* layer = textLayer(imp, t.layer, imp->version >= kVtrV30 ? layerCheck : 0);
    if (!layer)
        return lineError(r, 35, line);
    const int32_t aperture = Vtr_RoundAperture(imp, t.width);
    // The text must stand on the very next line of the file. If the reader lands further on, on a
    // line that is no record, or at the end, the header is dropped and only the first such place
    // is remembered.
    if (!Vtr_NextLine(r) || r->line != line + 1 || Vtr_ClassifyCurrent(r) != kVtrRecord) {
        if (!imp->skippedTextLine)
            imp->skippedTextLine = line + 1;
        return 0; // the reader stays on that line, the next record's
    }
    const char* text = Vtr_LineText(r);
    int32_t x = t.x, y = t.y;
    if (imp->version >= kVtrV30) {
        // The origin is worked out with the justification from the file still in the style; only
        // afterwards is it replaced by 17, so these two steps must keep their order.
        Vtr_TextOrigin(imp, text, t.x, t.y, &style, &x, &y);
        style.justification = 17;
    }
    const DrawAttr attr {layer, aperture, 1, -1};
    Item_CreateText(imp->w, target, text, x, y, x, y, &style, &attr, nullptr, enter);
    Vtr_NextLine(r);
    return 0;
}

// Starts on the line before the first header. It may read fewer than count texts, as a line that
// is no record ends the loop without an error.
int Vtr_ReadTextRecords(VtrReader* r, SList* target, int32_t ox, int32_t oy, int count, int enter, int layerCheck)
{
    if (!Vtr_NextLine(r))
        return 0;
    for (int i = 0; i < count && !r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord; ++i)
        if (Vtr_ReadTextRecord(r, target, ox, oy, enter, layerCheck))
            return 1;
    return 0;
}

// Section texts go to the design's own items at origin 0, 0 and without the layer check, so text
// on outer copper stays there.
int Vtr_ReadTextSection(VtrReader* r)
{
    SList* items = Dsn_Items(r->imp->w);
    if (!Vtr_NextLine(r))
        return 0;
    while (!r->eof && Vtr_ClassifyCurrent(r) == kVtrRecord)
        if (Vtr_ReadTextRecord(r, items, 0, 0, 1, 0))
            return 1;
    return 0;
}

// A result of 0 also serves as the test for whether a line is a label at all, as in
// Vtr_SkipLabels.
int Vtr_LabelVisibility(const char* word)
{
    static constexpr const char* kWords[] = {"VALUE", "FULL_NAME", "NAME", "FULL_BOTH", "BOTH", "NONE"};
    return wordCode(word, kWords, 6);
}

int Vtr_HorizJust(const char* word)
{
    static constexpr const char* kWords[] = {"LEFT", "CENTER", "RIGHT"};
    return wordCode(word, kWords, 3);
}

int Vtr_VertJust(const char* word)
{
    static constexpr const char* kWords[] = {"DOWN", "CENTER", "UP"};
    return wordCode(word, kWords, 3);
}

int Vtr_RightReading(const char* word)
{
    static constexpr const char* kWords[] = {"NONE", "ORTHO", "ANGLED"};
    return wordCode(word, kWords, 3);
}

// Only trailing carriage returns are removed, so a name with a trailing blank no longer matches
// and gets 3, as do null and empty text.
int Vtr_LabelNameCode(const char* text)
{
    std::string name = text ? text : "";
    while (!name.empty() && name.back() == '\r') // the line end of a CR-LF file
        name.pop_back();
    if (name == "Ref.Des.")
        return 1;
    return name == "Part Type" ? 2 : 3;
}

// Null means failure. With noNameLine set, the label line itself is returned as the sign of
// success and the reader stays on it; otherwise the reader ends on the name line. Either way the
// caller moves on.
const char* Vtr_ReadLabel(VtrReader* r, VtrLabel* label, int noNameLine)
{
    *label = VtrLabel {};
    const int32_t line = r->line;
    label->visibility = Vtr_LabelVisibility(r->count > 0 ? r->texts[0] : nullptr);
    if (!label->visibility) {
        lineError(r, 204, line);
        return nullptr;
    }
    // An absent mirror token becomes an empty string, whose first character matches none of the
    // three letters, so the label is refused with message 205.
    const char* mirror = r->count > 7 ? r->texts[7] : "";
    if (Vtr_TokPoint(r, 1, &label->x, &label->y) || Vtr_TokReal(r, 3, &label->rotation) ||
        Vtr_TokInt(r, 4, &label->layer) || Vtr_TokCoord(r, 5, &label->height) || Vtr_TokCoord(r, 6, &label->width) ||
        !(mirror[0] == 'M' || mirror[0] == 'Y' || mirror[0] == 'N')) {
        lineError(r, 205, line);
        return nullptr;
    }
    label->mirrored = mirror[0] != 'N';
    // From here on an unknown word is reported but does not refuse the label; its field just holds
    // 0.
    if (!(label->horizontal = Vtr_HorizJust(r->count > 8 ? r->texts[8] : nullptr)))
        lineError(r, 206, line);
    if (!(label->vertical = Vtr_VertJust(r->count > 9 ? r->texts[9] : nullptr)))
        lineError(r, 207, line);
    if (r->count > 10 && !(label->rightReading = Vtr_RightReading(r->texts[10])))
        lineError(r, 208, line);
    if (noNameLine)
        return Vtr_LineText(r);
    if (!Vtr_NextLine(r))
        return nullptr;
    const char* name = Vtr_LineText(r);
    label->nameCode = Vtr_LabelNameCode(name);
    return name;
}

// Starts on the line before the first label and ends on the last name line; each label takes two
// lines, so a count of 2 passes four. Returns 1 only for a line that is no label, while the end of
// the file gives 0.
int Vtr_SkipLabels(VtrReader* r, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!Vtr_NextLine(r))
            return 0;
        if (!Vtr_LabelVisibility(r->texts[0]))
            return 1;
        if (!Vtr_NextLine(r))
            return 0;
    }
    return 0;
}
