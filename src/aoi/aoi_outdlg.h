#pragma once
// The output of the job set-up: "Inspect layers" (which layers to write, whether the CAM server is
// told, its address and the AOI set), the output run over the layers chosen, and "Resend " (the
// flag files left in the output folder sent again). Headless each is answered by its default
// button: every layer written and announced; every flag file sent.
#include <cstdint>
#include <string>

struct AoiJob;
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

enum AoiOutDlgId {
    kAoiInspectCancel = 501, kAoiInspectOk = 502, kAoiInspectList = 503, kAoiInspectNotify = 504,
    kAoiInspectServer = 505, kAoiInspectSet = 507, kAoiInspectAll = 509, kAoiInspectNone = 510,
    kAoiResendList = 901, kAoiResendSend = 902, kAoiResendCancel = 903, kAoiResendAll = 904, kAoiResendNone = 905,
};

// What "Inspect layers" chose; the output job is a copy of the job with the layers to write
// selected (owned; the output run frees it).
struct AoiOutChoice {
    AoiJob* job = nullptr;
    int32_t notify = 1;
    std::string aoiSet;
    std::string address;
    AoiOutChoice() = default;
    AoiOutChoice(const AoiOutChoice&) = delete;
    AoiOutChoice& operator=(const AoiOutChoice&) = delete;
    ~AoiOutChoice();
};

// 1 when layers were chosen for output, 0 on Cancel.
int AoiDlg_InspectLayers(Workspace* w, UiWindow* owner);
// Writes the chosen layers and announces them; 1 when every announcement tried was accepted.
int AoiDlg_OutputSelectedLayers(Workspace* w);
void AoiDlg_JobResend(Workspace* w, UiWindow* owner);

const UiDlgTemplate* AoiDlg_InspectTemplate();
const UiDlgTemplate* AoiDlg_ResendTemplate();
