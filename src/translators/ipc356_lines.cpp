// Conductor, outline and adjacency records of the IPC-D-356A export.
#include "translators/ipc356_lines.h"

#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "model/aperture_base.h"
#include "model/design_data.h"
#include "model/item.h"
#include "model/layer.h"
#include "model/list.h"
#include "model/net.h"
#include "model/steprpt.h"
#include "model/vertex.h"
#include "translators/ipc356_mask.h"
#include "translators/ipc356_write.h"

namespace {

constexpr size_t kColumns = 80;
// Both divisors describe one internal unit: a tenth of a mil is 2.54 micrometres, and 2.54 * 500 =
// 1270.
constexpr int32_t kPerMicrometre = 500;
constexpr int32_t kPerTenthMil = 1270;

// A record under construction: its code, what stands in it, and the continuation code.
struct Record {
    const Ipc356LineWriter& lw;
    std::string text;
    const char* more;

    // Needs text of at most 80 characters: the subtraction is unsigned and would wrap on a longer
    // one. The text is left as it was, so append replaces it before going on.
    void flush() { *lw.out += text + std::string(kColumns - text.size(), ' ') + "\n"; }
    // A field is never split. On a fresh continuation "079" the last character is at index 2, so
    // the field starts at index 4; it must therefore have at most 76 characters, or no
    // continuation could ever take it.
    void append(const std::string& field)
    {
        const size_t last = text.find_last_not_of(' ');
        const size_t at = last == std::string::npos ? 0 : last + 2;
        if (at + field.size() > kColumns) {
            flush();
            text = more;
            append(field);
            return;
        }
        // Resizing works both ways: it adds the one separating blank or cuts a longer blank tail.
        text.resize(at, ' ');
        text += field;
    }
};

// Turns "000120" after the sign into "120", and all zeros into "0". *fits is only ever cleared
// here, so the caller sets it to true first and can gather several calls in one flag.
std::string unpadded(int32_t value, bool metric, bool* fits)
{
    char field[8];
    if (!Ipc356_PositionField(value, metric, false, field)) {
        *fits = false;
        return std::string();
    }
    // The sign, then the digits without the zeros the rounding put before them.
    std::string digits;
    for (const char* c = field + 1; *c; ++c)
        if (*c != ' ')
            digits += *c;
    const size_t first = digits.find_first_not_of('0');
    return field[0] + (first == std::string::npos ? std::string("0") : digits.substr(first));
}

// The vertices of a line item as fields; false when one does not fit.
bool appendVertices(Record& r, const Item* item)
{
    bool fits = true;
    for (const Vertex* v = Vtx_First(item->line.vertices); v && fits; v = Vtx_Next(v)) {
        // X and Y are joined into one field so that a continuation cannot part a vertex's
        // coordinates.
        std::string field = "X" + unpadded(v->x, r.lw.metric, &fits);
        field += "Y" + unpadded(v->y, r.lw.metric, &fits);
        if (fits)
            r.append(field);
    }
    return fits;
}

// Division drops the remainder: in metric 1499 gives 2. Without an aperture the item's own width
// counts, a negative one as 0. Round bodies give X alone, the others X and Y.
std::string widthField(const Ipc356LineWriter& lw, const Item* item)
{
    const int32_t per = lw.metric ? kPerMicrometre : kPerTenthMil;
    const Aperture* ap = item->aperture >= 0 ? Dcode_GetAperture(Dcode_TableOf(lw.w), item->aperture) : nullptr;
    if (!ap)
        return "X" + std::to_string((item->width > 0 ? item->width : 0) / per);
    std::string s = "X" + std::to_string(ApBase_GetSizeX(ap) / per);
    if (!Ipc356_HasRoundBody(ap))
        s += "Y" + std::to_string(ApBase_GetSizeY(ap) / per);
    return s;
}

bool isLine(const Item* item) { return Item_GetKind(item) == kItemLine && item->line.vertices; }

} // namespace

bool Ipc356_IsCopperType(int32_t type) { return type == 0 || type == 1 || type == 2 || type == 3 || type == 14; }

// A layer of another type gets the number of the copper layers before it: with types 0, 5, 1 the
// layers read "01", "01", "02". A layer not in the list gets the count of the whole list.
std::string Ipc356_LayerNumberText(Workspace* w, const Layer* layer)
{
    const LayerList* list = Layer_CurrentList(w);
    int n = 0;
    for (const Layer* l = list ? list->head : nullptr; l; l = l->next) {
        n += Ipc356_IsCopperType(l->type) ? 1 : 0;
        if (l == layer)
            break;
    }
    return n < 10 ? "0" + std::to_string(n) : std::to_string(n);
}

bool Ipc356_WriteConductors(const Ipc356LineWriter& lw)
{
    DesignData* d = Dsn_Of(lw.w);
    for (const Net* net = d ? Net_DesignList(lw.w)->head : nullptr; net; net = net->next)
        for (const Item* item = Item_First(net->objects); item; item = item->next) {
            if (!isLine(item))
                continue;
            // Starting from 80 blanks lets the fixed columns be overwritten in place: code in 1 to
            // 3, alias in 4 to 17, layer from 19, width from 23.
            Record r {lw, std::string(kColumns, ' '), "078"};
            r.text.replace(0, 3, "378");
            r.text.replace(3, std::min<size_t>(lw.alias(net).size(), 14), lw.alias(net).substr(0, 14));
            r.text.replace(18, 3, "L" + Ipc356_LayerNumberText(lw.w, item->layer));
            // Replacing up to the end drops the blank tail; merely inserting the width would push
            // the text past 80 columns.
            r.text.replace(22, std::string::npos, widthField(lw, item));
            if (!appendVertices(r, item))
                return false;
            r.flush();
        }
    return true;
}

bool Ipc356_WriteOutline(const Ipc356LineWriter& lw)
{
    const Layer* border = Layer_FindType6(Layer_CurrentList(lw.w));
    DesignData* d = Dsn_Of(lw.w);
    bool any = false;
    // This first pass keeps a 389 without vertices from being written. A true result also proves
    // that d and border are set, which the second pass relies on.
    for (const Item* item = d && border ? Item_First(d->items) : nullptr; item && !any; item = item->next)
        any = item->layer == border && isLine(item);
    if (!any)
        return true;
    Record r {lw, std::string("389") + (StepRpt_CountUsed(lw.w) > 0 ? "PANEL_EDGE" : "BOARD_EDGE"), "089"};
    for (const Item* item = Item_First(d->items); item; item = item->next)
        if (item->layer == border && isLine(item) && !appendVertices(r, item))
            return false;
    r.flush();
    return true;
}

// Indexes outside nets are skipped, but a list holding only such indexes still yields a record
// with the net's own alias. That alias is cut to 14 characters, the neighbours' are not.
void Ipc356_WriteAdjacency(const Ipc356LineWriter& lw, const std::vector<const Net*>& nets,
                           const std::vector<std::vector<int>>& adjacent)
{
    for (size_t i = 0; i < nets.size() && i < adjacent.size(); ++i) {
        if (adjacent[i].empty())
            continue;
        Record r {lw, "379" + lw.alias(nets[i]).substr(0, 14), "079"};
        for (const int j : adjacent[i])
            if (j >= 0 && static_cast<size_t>(j) < nets.size())
                r.append(lw.alias(nets[static_cast<size_t>(j)]));
        r.flush();
    }
}
