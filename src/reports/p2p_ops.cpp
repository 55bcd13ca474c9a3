// The macro operations that edit the design's part-to-part rules, and the check's operation.
#include <cstring>

#include "core/app_workspace.h"
#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "core/ws_settings.h"
#include "designfile/dsn_services.h"
#include "dialogs/dlg_msgbox.h"
#include "dispatch/cmd_registry.h"
#include "reports/p2p_check.h"
#include "reports/p2p_dialog.h"
#include "reports/p2p_module.h"
#include "reports/p2p_rules.h"

namespace {

DrcP2PCheck* checkOf(Workspace* w, const CmdOpCall& call) { return P2p_Find(P2p_DesignList(w), call.a[0]); }

uint8_t addOp(Workspace* w, const CmdOpCall& call)
{
    P2pList* list = P2p_DesignList(w);
    if (!list)
        return 0;
    DrcP2PCheck* old = P2p_Find(list, call.a[0]);
    P2p_Delete(list, &old);
    DrcP2PCheck* c = P2p_New(list);
    if (!c)
        return 0;
    c->id = call.a[0];
    App_SetModified(w);
    return 1;
}

uint8_t deleteOp(Workspace* w, const CmdOpCall& call)
{
    DrcP2PCheck* c = checkOf(w, call);
    if (!c)
        return 1;
    P2p_Delete(P2p_DesignList(w), &c);
    App_SetModified(w);
    return 1;
}

// A field change; nothing for a check that is not in the list.
uint8_t setOp(Workspace* w, const CmdOpCall& call)
{
    DrcP2PCheck* c = checkOf(w, call);
    if (!c)
        return 1;
    const int32_t v = call.a[1];
    switch (call.op) {
    case kP2pOpType:
        if (v < 0 || v > 3)
            return 1; // only the four kinds exist
        c->kind = v;
        break;
    case kP2pOpPart1:
        c->part1 = P2p_PartByName(P2p_DesignParts(w), call.text ? call.text : "");
        break;
    case kP2pOpPart2:
        c->part2 = P2p_PartByName(P2p_DesignParts(w), call.text ? call.text : "");
        break;
    case kP2pOpAngles1:
        c->angles1 = v & 0xF;
        break;
    case kP2pOpAngles2:
        c->angles2 = v & 0xF;
        break;
    case kP2pOpClearance:
        c->clearance = v;
        break;
    default:
        return 0;
    }
    App_SetModified(w);
    return 1;
}

uint8_t checkOp(Workspace* w, const CmdOpCall&)
{
    P2p_CheckCommand(w);
    return 1;
}

// The design file's section: read after its keyword line, renumbered after the design's own
// checks when the design has some (a merge); a bad line leaves the section out with a warning.
int readSection(Workspace* w, std::string_view section)
{
    P2pList* list = P2p_DesignList(w);
    const size_t body = section.find('\n');
    if (!list || body == std::string_view::npos)
        return 0;
    int bad = 0;
    const int read = P2p_ReadChecks(w, section.substr(body + 1), P2p_DesignParts(w), list, list->count > 0, 2, &bad,
                                    nullptr);
    if (read == 0) {
        char text[kMsgBufferSize];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kP2pFileMsg, 7), bad);
        Ui_WarningBox(w, text, Msg_GetText(kP2pFileMsg, 1));
    }
    return read == 1 ? 1 : 0;
}

int sectionText(Workspace* w, std::string* out)
{
    const P2pList* list = P2p_DesignList(w);
    *out = list && list->count > 0 ? P2p_SectionText(list) : std::string();
    return 1;
}

} // namespace

void P2p_RegisterModule()
{
    Cmd_RegisterOp(kP2pOpAdd, addOp);
    for (int32_t op = kP2pOpType; op <= kP2pOpClearance; ++op)
        Cmd_RegisterOp(op, setOp);
    Cmd_RegisterOp(kP2pOpDelete, deleteOp);
    Cmd_RegisterOp(kOpCheckPartToPart, checkOp);
    P2p_RegisterDialog();
    Dsn_Services().readPartChecks = readSection;
    Dsn_Services().partChecksText = sectionText;
}
