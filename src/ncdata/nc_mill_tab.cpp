// Mill tab definitions: the list operations, the tab size of perforated tabs and the tab's extent.
#include "ncdata/nc_mill_tab.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/mem_alloc.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "model/design_data.h"
#include "model/geom_arc.h"
#include "model/list.h"

namespace {

constexpr int kMsgMillTabDefs = 733;

constexpr int32_t kMil = 12700;
constexpr int32_t kDefaultBorderOffset = 63500; // 5 mil
constexpr int32_t kDefaultAngle = 125;

MillTab* firstTab(const SList* list) { return list ? static_cast<MillTab*>(list->head) : nullptr; }

// Leaves out side, tool size, number and name. MillTab_Equal adds the side to this test;
// MillTab_OppositeSide adds the tool size and asks for a different side.
bool sameShape(const MillTab* a, const MillTab* b)
{
    return a->style == b->style && a->tabSize == b->tabSize && a->perfCount == b->perfCount &&
           a->perfSize == b->perfSize && a->spacing == b->spacing && a->borderOffset == b->borderOffset &&
           a->angle == b->angle && a->angleLength == b->angleLength;
}

// A copy of the tab numbered after the design's highest and appended; null when the list is full.
MillTab* appendCopy(Workspace* w, const MillTab* tab)
{
    SList* list = MillTab_List(w);
    MillTab* copy = MillTab_AddNumbered(w, list);
    // The values go in after the numbering, and MillTab_CopyValues keeps the new number and link.
    // The source's name comes along, so both callers rename the copy.
    if (copy)
        MillTab_CopyValues(copy, tab);
    return copy;
}

// INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX instead of
// overflowing.
int32_t absInt(int32_t v) { return v < 0 ? (v == INT32_MIN ? INT32_MAX : -v) : v; }

} // namespace

SList* MillTab_List(Workspace* w)
{
    DesignData* d = Dsn_Of(w);
    return d ? d->millTabs : nullptr;
}

// Style 4 passes both this test and MillTab_IsAngled, so MillTab_GetExtent widens its box for the
// legs and for the row.
int MillTab_IsPerforated(const MillTab* tab)
{
    return tab && (tab->style == kMillTabPerforated || tab->style == kMillTabPerforatedAngled);
}

int MillTab_IsAngled(const MillTab* tab)
{
    return tab && (tab->style == kMillTabAngled || tab->style == kMillTabPerforatedAngled);
}

MillTab* MillTab_Alloc()
{
    auto* tab = static_cast<MillTab*>(Mem_TryAlloc(sizeof(MillTab)));
    if (tab)
        std::memset(tab, 0, sizeof(MillTab));
    return tab;
}

MillTab* MillTab_Copy(const MillTab* tab)
{
    MillTab* copy = tab ? MillTab_Alloc() : nullptr;
    if (copy) {
        *copy = *tab;
        // The struct assignment also brings the source's link, which would chain the copy into the
        // source's list. The number stays the same, unlike with MillTab_CopyValues.
        copy->next = nullptr;
    }
    return copy;
}

void MillTab_CopyValues(MillTab* target, const MillTab* source)
{
    if (!target || !source || target == source)
        return;
    // Saved because the struct assignment overwrites them: the target has to keep its place in its
    // list and the number that path points refer to.
    MillTab* next = target->next;
    int32_t number = target->number;
    *target = *source;
    target->next = next;
    target->number = number;
}

int MillTab_Append(SList* list, MillTab* tab)
{
    if (!list || !tab)
        return 0;
    // The tab must not be in a list already: clearing its link would cut off the records behind
    // it.
    tab->next = nullptr;
    if (list->tail)
        static_cast<MillTab*>(list->tail)->next = tab;
    else
        list->head = tab;
    list->tail = tab;
    ++list->count;
    return 1;
}

int32_t MillTab_MaxNumber(const SList* list)
{
    // Starting from 0 gives a null or empty list the highest number 0, so its first definition
    // becomes 1.
    int32_t highest = 0;
    for (const MillTab* t = firstTab(list); t; t = t->next)
        highest = t->number > highest ? t->number : highest;
    return highest;
}

MillTab* MillTab_AddNumbered(Workspace*, SList* list)
{
    int32_t highest = MillTab_MaxNumber(list);
    // Only the highest number counts, and gaps are not filled: numbers 1, 2 and 5 are followed by
    // 6, and a list holding just number 99 takes no more.
    if (!list || highest >= kMillTabMaxNumber)
        return nullptr;
    MillTab* tab = MillTab_Alloc();
    if (!tab)
        return nullptr;
    tab->number = highest + 1;
    MillTab_Append(list, tab);
    return tab;
}

void MillTab_SetName(MillTab* tab, const char* name)
{
    if (!tab)
        return;
    tab->name[0] = '\0';
    if (name)
        std::snprintf(tab->name, sizeof tab->name, "%s", name);
    // A name cut to the field can end in blanks, which a tab file does not keep: they go, so the
    // definition reads back under the name it was written with.
    for (size_t n = std::strlen(tab->name); n > 0 && std::isspace(static_cast<unsigned char>(tab->name[n - 1]));)
        tab->name[--n] = '\0';
    // Reached for a null, empty or all-blank name. The default text takes the tab's number, so the
    // number must be set before this call.
    if (!tab->name[0])
        Str_FormatChecked(tab->name, sizeof tab->name, Msg_GetText(kMsgMillTabDefs, 1), tab->number);
}

MillTab* MillTab_New(Workspace* w, SList* list, int32_t toolSize, int32_t side, const char* name)
{
    MillTab* tab = MillTab_AddNumbered(w, list);
    if (!tab)
        return nullptr;
    tab->style = kMillTabPerforatedAngled;
    tab->side = side;
    tab->toolSize = toolSize;
    tab->perfCount = 3;
    tab->perfSize = toolSize / 4;
    tab->spacing = toolSize / 4;
    tab->borderOffset = kDefaultBorderOffset;
    tab->angle = kDefaultAngle;
    tab->angleLength = toolSize;
    // Computed after the other measures because it reads them from the tab. The tool size / 4
    // values above are whole-number divisions, so a remainder is dropped.
    tab->tabSize = MillTab_ComputeLength(tab);
    MillTab_SetName(tab, name);
    return tab;
}

MillTab* MillTab_Find(const SList* list, int32_t number)
{
    for (MillTab* t = firstTab(list); t; t = t->next)
        if (t->number == number)
            return t;
    return nullptr;
}

MillTab* MillTab_FindByName(const SList* list, const char* name)
{
    for (MillTab* t = firstTab(list); t && name; t = t->next)
        if (std::strcmp(t->name, name) == 0)
            return t;
    return nullptr;
}

// Takes the record out without freeing it, so the caller then owns it. Null comes back both when
// the record was the last and when it was not in the list.
MillTab* MillTab_Unlink(SList* list, MillTab* tab)
{
    if (!list || !tab)
        return nullptr;
    MillTab* before = nullptr;
    for (MillTab* t = firstTab(list); t; before = t, t = t->next) {
        if (t != tab)
            continue;
        MillTab* after = t->next;
        if (before)
            before->next = after;
        else
            list->head = after;
        // MillTab_Append links new records behind the tail, so it must move back to the
        // predecessor, or to null when the list becomes empty.
        if (list->tail == t)
            list->tail = before;
        --list->count;
        t->next = nullptr;
        return after;
    }
    return nullptr;
}

void MillTab_Delete(SList* list, MillTab* tab)
{
    if (!list || !tab || !MillTab_Find(list, tab->number))
        return;
    MillTab_Unlink(list, tab);
    Mem_Free(tab, sizeof(MillTab));
}

int MillTab_DeleteNumber(SList* list, int32_t number)
{
    MillTab* tab = MillTab_Find(list, number);
    if (!tab)
        return 0;
    MillTab_Delete(list, tab);
    return 1;
}

void MillTab_ClearList(SList* list)
{
    // Each round takes the head, and MillTab_Unlink moves the head on before the record is freed,
    // so no freed link is read.
    while (MillTab* t = firstTab(list)) {
        MillTab_Unlink(list, t);
        Mem_Free(t, sizeof(MillTab));
    }
}

void MillTab_FreeList(SList** list)
{
    if (!list || !*list)
        return;
    MillTab_ClearList(*list);
    Node_FreeListHeader(*list);
    *list = nullptr;
}

// Numbers and names are kept as they are. A null source also gives null, so the result alone does
// not tell a missing list from a failed copy.
SList* MillTab_CopyList(const SList* list)
{
    if (!list)
        return nullptr;
    SList* copy = Node_NewList();
    for (const MillTab* t = firstTab(list); t; t = t->next) {
        MillTab* c = MillTab_Copy(t);
        if (!c) {
            MillTab_FreeList(&copy);
            return nullptr;
        }
        MillTab_Append(copy, c);
    }
    return copy;
}

int MillTab_Equal(const MillTab* a, const MillTab* b) { return a && b && a->side == b->side && sameShape(a, b); }

MillTab* MillTab_FindEqual(const SList* list, const MillTab* tab)
{
    for (MillTab* t = firstTab(list); t && tab; t = t->next)
        if (MillTab_Equal(t, tab))
            return t;
    return nullptr;
}

// The match may have another tool size and name, since MillTab_Equal ignores both. A new copy
// drops the source's name for the default one, which keeps MillTab_FindByName from meeting the
// same name twice.
MillTab* MillTab_FindOrAddEqual(Workspace* w, const MillTab* tab)
{
    if (!tab)
        return nullptr;
    if (MillTab* found = MillTab_FindEqual(MillTab_List(w), tab))
        return found;
    MillTab* copy = appendCopy(w, tab);
    if (copy)
        MillTab_SetName(copy, nullptr);
    return copy;
}

MillTab* MillTab_OppositeSide(Workspace* w, MillTab* tab)
{
    // A plain break is returned as it is, so the result can be the tab passed in. It belongs to
    // its list either way and is not the caller's to free.
    if (!tab || tab->style == kMillTabBreak)
        return tab;
    for (MillTab* t = firstTab(MillTab_List(w)); t; t = t->next)
        if (t->side != tab->side && t->toolSize == tab->toolSize && sameShape(t, tab))
            return t;
    MillTab* copy = appendCopy(w, tab);
    if (copy) {
        copy->side = tab->side == 0 ? 1 : 0;
        // Room for 29 characters, the 8 of the suffix and the terminator. MillTab_SetName then
        // cuts to 29, so a 25-character name keeps only "_Opp" of the suffix.
        char name[kMillTabNameSize + 8];
        std::snprintf(name, sizeof name, "%s_OppSide", tab->name);
        MillTab_SetName(copy, name);
    }
    return copy;
}

int32_t MillTab_ComputeLengthFor(const MillTab* tab, int32_t toolSize)
{
    if (!tab)
        return 0;
    const double a = toolSize / 2, p = tab->perfSize / 2, s = tab->spacing, o = tab->borderOffset;
    // The leg comes from a right triangle with hypotenuse s + p + a and one side a - o - p; the
    // tool radius is taken off the other side and the rest counts for both ends.
    const double outer = (s + p + a) * (s + p + a), inner = (a - o - p) * (a - o - p);
    // No web fits the legs when the row stands beyond the leg's reach: the legs then add nothing.
    double leg = outer >= inner ? std::trunc(2 * (std::sqrt(outer - inner) - a)) : 0;
    // Tool size 1270000 with perforation size and spacing 317500, border offset 63500 and count 3:
    // the leg is 793505, the two pitches are 1270000, so h is 2063505. That is 162.48 mils, giving
    // 163 mils or 2070100.
    double h = (static_cast<double>(tab->perfSize) + s) * (tab->perfCount - 1) + leg;
    // Only negative angles lengthen the tab, by the legs' share along the path at both ends: angle
    // -60 and leg length 1000 add 1000.
    if (MillTab_IsAngled(tab) && tab->angle < 0)
        h += std::trunc(2.0 * tab->angleLength * std::cos(-tab->angle * M_PI / 180.0));
    // A length that is already whole goes up as well: 25400 gives 3 mils, not 2.
    double mils = std::trunc(h / kMil) + 1;
    double size = mils * kMil;
    // Limited while still a double, because converting an out-of-range double to an integer is
    // undefined.
    return size > INT32_MAX ? INT32_MAX : size < INT32_MIN ? INT32_MIN : static_cast<int32_t>(size);
}

int32_t MillTab_ComputeLength(const MillTab* tab) { return tab ? MillTab_ComputeLengthFor(tab, tab->toolSize) : 0; }

int MillTab_GetExtent(const MillTab* tab, int32_t toolSize, Box* box)
{
    if (!tab || !box)
        return 0;
    // Half the tool size rounded up, in 64 bits so that adding 1 cannot overflow. Tool size 101
    // and tab size 200 give a = 51 and b = 151.
    int64_t a = (int64_t {toolSize} + 1) / 2;
    int64_t b = a + tab->tabSize / 2;
    int64_t x0 = -b, x1 = b, y0 = -a, y1 = a;
    if (MillTab_IsAngled(tab)) {
        double angle = tab->side == 1 ? -tab->angle : tab->angle;
        int64_t px = -b + tab->angleLength + a;
        GeomPoint r = Geom_RotatePointAbout(static_cast<int32_t>(-b), 0, static_cast<int32_t>(px), 0, angle);
        // One turned leg end stands for both legs: its distance from the centre is applied to the
        // left and the right alike.
        int64_t rx = std::llabs(int64_t {r.x});
        x0 = std::min(x0, -rx), x1 = std::max(x1, rx);
        y0 = std::min<int64_t>(y0, std::min<int64_t>(r.y, 0)), y1 = std::max<int64_t>(y1, std::max<int64_t>(r.y, 0));
    }
    if (MillTab_IsPerforated(tab)) {
        int64_t p = tab->perfSize / 2;
        // The row's centre line lies border offset minus half a perforation inside the tool's
        // edge, below the path for side 0. With a = 635000, p = 158750 and offset 63500 it is at
        // 730250, and the box reaches 889000.
        int64_t row = p - tab->borderOffset + a;
        if (tab->side == 0)
            row = -row;
        y0 = std::min(y0, row - p), y1 = std::max(y1, row + p);
    }
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    box->xmin = clamp(x0), box->ymin = clamp(y0), box->xmax = clamp(x1), box->ymax = clamp(y1);
    return 1;
}

int MillTab_GetExtentAt(const MillTab* tab, int32_t x, int32_t y, int32_t toolSize, Box* box)
{
    Box local;
    if (!box || !MillTab_GetExtent(tab, toolSize, &local))
        return 0;
    // The farthest of the four sides becomes half the square's width. It is held in 64 bits, so
    // adding it to x and y cannot overflow before the clamp.
    int64_t half = std::max({absInt(local.xmin), absInt(local.xmax), absInt(local.ymin), absInt(local.ymax)});
    auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
    box->xmin = clamp(x - half), box->ymin = clamp(y - half), box->xmax = clamp(x + half), box->ymax = clamp(y + half);
    return 1;
}

void Mill_FormatTabLabel(const MillTab* tab, char* buffer, size_t size)
{
    if (buffer && size)
        std::snprintf(buffer, size, "%02d:%s", tab ? tab->number : 0, tab ? tab->name : "");
}

// Reads back the number that Mill_FormatTabLabel writes: "07:A" gives 7. The %d conversion is
// decimal despite the leading zero, so "08:" gives 8.
int32_t MillTab_ParseLabelNumber(const char* label)
{
    int number = 0;
    return label && std::sscanf(label, "%d", &number) == 1 ? number : 0;
}

const char* MillTab_StyleName(const MillTab* tab)
{
    if (!tab)
        return nullptr;
    // Styles 1 to 4 use texts 2 to 5 and any other value uses text 6, so only a null tab gives
    // null.
    return Msg_GetText(kMsgMillTabDefs, tab->style >= 1 && tab->style <= 4 ? 1 + tab->style : 6);
}
