// The checks of DESIGN's settings that hold nothing but the name of another object.
#include "tessel/sem_check.h"
#include "tessel/sem_check_internal.h"
#include "tessel/sem_report.h"

namespace {

// An optional member of DESIGN whose fixed name must name an object of the look-up.
void singleName(AddrQuery& q, const char* member, const char* nameType, SemLookup lookup, int32_t id, int line) {
    const FdsValue form = Sem_Read(q, "DESIGN", q.state.design, member, line);
    // A design without the setting passes. When the form is there, its name goes to the lookup
    // without a test for 0.
    if (!form) return;
    if (!lookup(q, Sem_Read(q, member, form, nameType, line + 8))) Sem_Error(q, id);
}

} // namespace

void Sem_CheckBareBoard(AddrQuery& q) { singleName(q, "BAREBOARD", "ARNMRF", Sem_HasArea, 19070125, 1698); }
void Sem_CheckBotMatrix(AddrQuery& q) { singleName(q, "BOTMATRIX", "MXNMRF", Sem_HasMatrix, 19070206, 1730); }
void Sem_CheckBotPlaceArea(AddrQuery& q) { singleName(q, "BOTPLACEAREA", "ARNMRF", Sem_HasArea, 19070263, 1762); }
// Shares its id with GLBROUTEAREA, so a change to that message's meaning has to suit both
// settings.
void Sem_CheckCurRouteArea(AddrQuery& q) { singleName(q, "CURROUTEAREA", "ARNMRF", Sem_HasArea, 19070272, 4117); }
void Sem_CheckGlbPlaceArea(AddrQuery& q) { singleName(q, "GLBPLACEAREA", "ARNMRF", Sem_HasArea, 19070263, 4480); }
void Sem_CheckGlbRouteArea(AddrQuery& q) { singleName(q, "GLBROUTEAREA", "ARNMRF", Sem_HasArea, 19070272, 4512); }
void Sem_CheckIpUnits(AddrQuery& q) { singleName(q, "IPUNITS", "UNNMRF", Sem_HasUnit, 19070284, 4628); }
void Sem_CheckOpUnits(AddrQuery& q) { singleName(q, "OPUNITS", "UNNMRF", Sem_HasUnit, 19070285, 5363); }

// The three layers are optional and independent of one another: a design may set one and leave the
// others out, and each unknown layer gets its own message.
void Sem_CheckLayerSettings(AddrQuery& q) {
    struct Setting {
        const char* member;
        int32_t id;
    };
    const Setting settings[] = {{"CURRENTLAYER", 19070044}, {"FIRSTWORKLAYER", 19070045}, {"SECONDWORKLAYER", 19070046}};
    const FdsValue form = Sem_Read(q, "DESIGN", q.state.design, "LAYERSETTINGS", 4826);
    if (!form) return;
    int line = 4830;
    for (const Setting& s : settings) {
        const FdsValue layer = Sem_Read(q, "LAYERSETTINGS", form, s.member, line);
        if (layer && !Sem_HasLayer(q, Sem_Read(q, s.member, layer, "LYNMRF", line + 4))) Sem_Error(q, s.id);
        // Advances for an absent setting too, so each one keeps its trace position whatever the
        // design holds: 4830 for CURRENTLAYER, 4845 for FIRSTWORKLAYER and 4860 for
        // SECONDWORKLAYER. Reordering the table would change them.
        line += 15;
    }
}
