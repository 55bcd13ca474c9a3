// Writers of the tool sections: custom aperture library, D-code table, padstacks and their
// attribute blocks.
#include "designfile/dsn_apertures.h"

#include <string>

#include "apertures/ap_plain.h"
#include "apertures/dcode_plain.h"
#include "core/app_workspace.h"
#include "designfile/dsn_keywords.h"
#include "designfile/dsn_lex.h"
#include "designfile/dsn_write.h"
#include "designfile/internal/dsn_state.h"
#include "model/attr.h"
#include "model/capdef.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/padstack.h"
#include "ncdata/nc_data.h"

namespace {

constexpr int kDefinitionTextSize = 512;
constexpr int kPadsPerLine = 8;

} // namespace

// Null gives an empty string. Characters are replaced one for one, so "A\r\nB" becomes "A", two
// blanks and "B", and the length never changes.
std::string Dsn_OneLine(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        if (c == '\r' || c == '\n')
            c = ' ';
    return s;
}

// Null or empty text comes back empty, so a caller that must have a token in that place has to
// supply one itself.
std::string Dsn_OneToken(const char* text)
{
    std::string s = text ? text : "";
    for (char& c : s)
        if (Dsn_IsTokenBlank(c))
            c = '_';
    return s;
}

namespace {

// The line carries the number ApBase_DcodeIndexToNumber gives, not the table index. The definition
// text is flattened because each definition takes exactly one line.
int putDefinitionLine(DsnOut* out, const Aperture* ap, int32_t index, int unit, int precision)
{
    char text[kDefinitionTextSize] = "";
    Ap_DefinitionText(ap, text, sizeof text, unit, precision);
    return Dsn_Put(out, "%d  %s\n", ApBase_DcodeIndexToNumber(index), Dsn_OneLine(text).c_str());
}

// The count is written ahead of the pads, so its test must match the skip in writePads: three
// pads, one of them with aperture -1, give a count of 2 and two pairs.
int32_t padCount(const Padstack* p)
{
    int32_t n = 0;
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next)
        n += pad->aperture != -1 && pad->layer ? 1 : 0;
    return n;
}

int writePads(const Padstack* p, DsnOut* out)
{
    int onLine = 0;
    for (const PadstackPad* pad = p->firstPad; pad; pad = pad->next) {
        if (pad->aperture == -1 || !pad->layer)
            continue;
        // The break comes before the ninth pad, not after the eighth, so eight pads end with the
        // single line end below and no empty line follows them.
        if (onLine == kPadsPerLine) {
            if (Dsn_Put(out, "\n"))
                return 1;
            onLine = 0;
        }
        if (Dsn_Put(out, "%d %d ", Layer_GetNumber(pad->layer), pad->aperture))
            return 1;
        ++onLine;
    }
    return Dsn_Put(out, "\n");
}

int writePadstack(const Padstack* p, int32_t number, DsnOut* out)
{
    int32_t count = padCount(p);
    // Leaving here also drops the parameters and attributes; 0 counts as success, so the caller
    // goes on to the next padstack.
    if (count == 0)
        return 0;
    if (Dsn_Put(out, "%s %d %d ", Dsn_Keyword(kSecPadstack2), number, count) || Dsn_PutQuotedOneLine(out, p->name) ||
        Dsn_Put(out, " %d\n", p->layerSpan) || writePads(p, out))
        return 1;
    // The array order is the order of the numbers in the file.
    const int32_t params[6] = {p->tool1, p->tool2, p->used, p->nonPlated, p->toolNumber, p->toolFlag};
    return Dsn_PutKeyInts(out, kSecPstkparms2, params, 6, '\n') || Dsn_WriteAttributes(p->attrs, out);
}

} // namespace

int Dsn_PutQuotedOneLine(DsnOut* out, const char* text) { return Dsn_PutQuoted(out, Dsn_OneLine(text).c_str()); }

int Dsn_WriteCap(Workspace* w, const CapDef* def, DsnOut* out)
{
    if (!def)
        return 0;
    if (Dsn_Put(out, "%s %s\n%s %d %d\n", Dsn_Keyword(kSecCap), Dsn_OneLine(def->name).c_str(), Dsn_Keyword(kKwAnchor),
                def->anchorX, def->anchorY))
        return 1;
    // The flag holds only while this graphic is written. It is cleared before the result is looked
    // at, so a failed write does not leave it set in the output state.
    out->capGraphic = true;
    const int failed = Dsn_WriteGraphic(w, def->items, out);
    out->capGraphic = false;
    return failed || Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndCap));
}

int Dsn_WriteCapLibrary(Workspace* w, int index, int reset, DsnOut* out)
{
    const CapDefList* list = Obj_DesignCapDefs(w, index);
    // Without a list not even the section keywords are written.
    if (!list)
        return 0;
    // The remembered attributes carry on from one custom aperture to the next.
    if (reset)
        Dsn_ResetItemState(out);
    if (Dsn_Put(out, "%s %s\n", Dsn_Keyword(kSecCapLibrary), Dsn_OneLine(list->name).c_str()))
        return 1;
    for (const CapDef* def = list->first; def; def = def->next)
        if (Dsn_WriteCap(w, def, out))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndCapLibrary));
}

int Dsn_WriteApertures(Workspace* w, DsnOut* out, int unit, int precision)
{
    const DcodeTable* t = Dcode_TableOf(w);
    int32_t count = 0;
    // The highest index is inclusive. Without a table, -1 keeps both loops from running, so the
    // null table is never read and an empty section with count 0 results.
    int32_t last = t ? t->highestDefined : -1;
    for (int32_t i = 0; i <= last; ++i)
        count += Dcode_IsDefined(t, i) ? 1 : 0;
    if (Dsn_Put(out, "%s %d\n", Dsn_Keyword(kSecApertures2), count))
        return 1;
    // The same test as in the counting loop keeps the number of lines equal to the count in the
    // header.
    for (int32_t i = 0; i <= last; ++i)
        if (Dcode_IsDefined(t, i) && putDefinitionLine(out, Dcode_GetAperture(t, i), i, unit, precision))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndApertures));
}

// An undefined index writes nothing and still returns 0, so the result does not tell whether a
// line was written.
int Dsn_WriteApertureLine(Workspace* w, int32_t index, DsnOut* out)
{
    const DcodeTable* t = Dcode_TableOf(w);
    if (!t || !Dcode_IsDefined(t, index))
        return 0;
    return putDefinitionLine(out, Dcode_GetAperture(t, index), index, 3, 3);
}

int Dsn_WritePadstacks(Workspace* w, DsnOut* out)
{
    const PadstackList* list = Pstk_Table(w);
    const int32_t table = list && list->drillTable ? list->drillTable->number : 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecPadstks)) || Dsn_PutKeyInts(out, kKwPstkTooltbl, &table, 1, '\n'))
        return 1;
    // Numbers are table positions, so a padstack without pads leaves a gap in them.
    int32_t number = 0;
    // The number advances in the loop header, even for a skipped padstack: with pads in the first
    // and third only, the file holds numbers 0 and 2.
    for (const Padstack* p = list ? list->first : nullptr; p; p = p->next, ++number)
        if (writePadstack(p, number, out))
            return 1;
    return Dsn_Put(out, "%s\n\n", Dsn_Keyword(kSecEndPadstks));
}

int Dsn_WriteAttributes(const AttrList* list, DsnOut* out)
{
    if (!list || !list->first)
        return 0;
    if (Dsn_Put(out, "%s\n", Dsn_Keyword(kSecAttributes)))
        return 1;
    for (const AttrEntry* e = list->first; e; e = e->next) {
        if (Dsn_Put(out, "%s ", Dsn_Keyword(kKwAttribute)))
            return 1;
        // A null text reaches the quoting as an empty string, so category, key and value keep
        // their positions.
        for (const char* text : {e->category, e->key, e->value})
            if (Dsn_PutQuotedOneLine(out, text) || Dsn_Put(out, " "))
                return 1;
        if (Dsn_Put(out, "\n"))
            return 1;
    }
    return Dsn_Put(out, "%s\n", Dsn_Keyword(kSecEndAttributes));
}

int Dsn_WriteToolSections(Workspace* w, DsnOut* out)
{
    // Reset is 0 here because Dsn_Write has already reset the item state; writeSections resets it
    // again before the design's own graphic.
    if (Dsn_WriteCapLibrary(w, 0, 0, out))
        return 1;
    // Each table that exists is written here; otherwise its slot is written in the same place,
    // which keeps the section order.
    if (Dcode_TableOf(w) ? Dsn_WriteApertures(w, out, 3, 0) : Dsn_WriteSlot(w, out, kDsnHookApertures))
        return 1;
    return Pstk_Table(w) ? Dsn_WritePadstacks(w, out) : Dsn_WriteSlot(w, out, kDsnHookPadstacks);
}
