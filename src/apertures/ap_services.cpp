#include "apertures/ap_services.h"

#include <cstdio>

#include "core/msg_catalog.h"

namespace {

ApServices g_services = {};

constexpr int kAnswerNo = 11;

} // namespace

void Ap_SetServices(const ApServices& services) { g_services = services; }

const ApServices& Ap_Services() { return g_services; }

void Ap_ClearServices() { g_services = ApServices{}; }

void Ap_WarningBox(Workspace* w, const char* text, const char* caption)
{
    if (g_services.warningBox) {
        g_services.warningBox(w, text ? text : "", caption ? caption : "");
        return;
    }
    Msg_Report(text ? text : "", kSevWarning, 0);
}

int Ap_AskYesNo(Workspace* w, const char* text, const char* caption)
{
    if (g_services.askYesNo)
        return g_services.askYesNo(w, text ? text : "", caption ? caption : "");
    std::fprintf(stderr, "STAND-IN: question box not available, answered No: %s\n", text ? text : "");
    return kAnswerNo;
}

void Ap_OpenAperturesDialog(Workspace* w)
{
    if (g_services.openAperturesDialog) {
        g_services.openAperturesDialog(w);
        return;
    }
    std::fprintf(stderr, "STAND-IN: the Apertures dialog needs the dialog framework; not opened\n");
}
