// The script queries of the current aperture and the D-code table ("activedcode!", "dcodesizex!"
// and kin). Lengths answer in the user unit of the settings, apertures by their D-code numbers.
#include "shell/app_dcode_queries.h"

#include <initializer_list>

#include "apertures/ap_iter.h"
#include "apertures/dcode_number.h"
#include "apertures/dcode_plain.h"
#include "apertures/dcode_table.h"
#include "core/app_workspace.h"
#include "model/aperture_base.h"
#include "model/capdef.h"
#include "model/units.h"
#include "script/bas_value.h"
#include "script/mac_query.h"

namespace {

// The current aperture; null without a workspace, a table or a real aperture there.
const Aperture* current(Workspace* w)
{
    const DcodeTable* table = Dcode_TableOf(w);
    const Aperture* ap = table ? Dcode_GetAperture(table, Dcode_Current(w)) : nullptr;
    return ap && ap->GetType() != kApTypeNull ? ap : nullptr;
}

double toUser(Workspace* w, int32_t length) { return Units_ToUser(length, w && w->settings ? w->settings->unit : 0); }

int32_t numberOr0(int32_t index) { return index >= 0 ? ApBase_DcodeIndexToNumber(index) : 0; }

void activeDcode(Workspace* w, BasValue* r) { Bas_SetLong(r, w ? numberOr0(Dcode_Current(w)) : 0); }

void blankDcode(Workspace* w, BasValue* r)
{
    ApIter it {};
    ApIter_InitFiltered(&it, Dcode_TableOf(w), 0, -1);
    int32_t index = Dcode_TableOf(w) ? ApIter_First(&it) : -1;
    ApIter_Destroy(&it);
    Bas_SetLong(r, numberOr0(index));
}

// The highest defined D-code; below D70 the first defined of D73, D72, D71, D70 wins.
void highestDcode(Workspace* w, BasValue* r)
{
    const DcodeTable* table = Dcode_TableOf(w);
    int32_t highest = table ? table->highestDefined : -1;
    int32_t number = numberOr0(highest);
    if (highest >= 0 && number < 70) {
        for (int32_t index : {23, 22, 11, 10}) {
            if (Dcode_IsDefined(table, index)) {
                number = ApBase_DcodeIndexToNumber(index);
                break;
            }
        }
    }
    Bas_SetLong(r, number);
}

void shape(Workspace* w, BasValue* r)
{
    const Aperture* ap = current(w);
    Bas_SetLong(r, ap ? ap->GetType() : 0);
}

// A length of the current aperture in the user unit; 0 without one.
template <int32_t (*Measure)(const Aperture*)>
void currentLength(Workspace* w, BasValue* r)
{
    const Aperture* ap = current(w);
    Bas_SetDouble(r, ap ? toUser(w, Measure(ap)) : 0.0);
}

int32_t sizeX(const Aperture* ap) { return ap->GetSizeX(); }
int32_t sizeY(const Aperture* ap) { return ap->GetSizeY(); }
int32_t extentsX(const Aperture* ap)
{
    Box box = ap->GetExtents();
    return static_cast<int32_t>(static_cast<int64_t>(box.xmax) - box.xmin);
}
int32_t extentsY(const Aperture* ap)
{
    Box box = ap->GetExtents();
    return static_cast<int32_t>(static_cast<int64_t>(box.ymax) - box.ymin);
}

void name(Workspace* w, BasValue* r)
{
    const Aperture* ap = current(w);
    Bas_SetString(r, ap && ap->GetCustomDef() ? Obj_CapDefName(ap->GetCustomDef()) : "");
}

void description(Workspace* w, BasValue* r)
{
    const Aperture* ap = current(w);
    char text[kBasValueSize] = "";
    if (ap && w->settings)
        ap->DefinitionText(text, sizeof text, w->settings->unit, w->settings->precision);
    Bas_SetString(r, text);
}

} // namespace

void App_RegisterDcodeQueries()
{
    Mac_SetQueryHandler("activedcode!", activeDcode);
    Mac_SetQueryHandler("blankdcode!", blankDcode);
    Mac_SetQueryHandler("highestdcode!", highestDcode);
    Mac_SetQueryHandler("dcodeshape!", shape);
    Mac_SetQueryHandler("dcodesizex!", currentLength<sizeX>);
    Mac_SetQueryHandler("dcodewidth!", currentLength<sizeX>);
    Mac_SetQueryHandler("dcodesizey!", currentLength<sizeY>);
    Mac_SetQueryHandler("dcodeheight!", currentLength<sizeY>);
    Mac_SetQueryHandler("dcodeextentsx!", currentLength<extentsX>);
    Mac_SetQueryHandler("dcodeextentsy!", currentLength<extentsY>);
    Mac_SetQueryHandler("dcodename!", name);
    Mac_SetQueryHandler("dcodedescript!", description);
}
