#pragma once
// The output of the job set-up: "Inspect layers" (which layers to write, whether the CAM server is
// told, its address and the AOI set), the output run over the layers chosen, and "Resend " (the
// flag files left in the output folder sent again), and the override of the layer numbers and
// pairs written for one output. Headless each is answered by its default button: every layer
// written and announced under its own number; every flag file sent.
#include <cstdint>
#include <string>

struct AoiJob;
struct AoiLayerSetup;
struct UiDlgTemplate;
struct UiWindow;
struct Workspace;

enum AoiOutDlgId {
    kAoiInspectCancel = 501, kAoiInspectOk = 502, kAoiInspectList = 503, kAoiInspectNotify = 504,
    kAoiInspectServer = 505, kAoiInspectSet = 507, kAoiInspectAll = 509, kAoiInspectNone = 510,
    kAoiInspectOverride = 523,
    kAoiLyrNumList = 1001, kAoiLyrNumNumber = 1002, kAoiLyrNumPair = 1003, kAoiLyrNumOk = 1004,
    kAoiLyrNumCancel = 1005,
    kAoiResendList = 901, kAoiResendSend = 902, kAoiResendCancel = 903, kAoiResendAll = 904, kAoiResendNone = 905,
};

// What "Inspect layers" chose; the output job is a copy of the job with the layers to write
// selected (owned; the output run frees it).
struct AoiOutChoice {
    AoiJob* job = nullptr;
    int32_t notify = 1;
    std::string aoiSet;
    std::string address;
    AoiLayerSetup* overridden = nullptr; // the output job's set-up whose number and pair are shown
    AoiOutChoice() = default;
    AoiOutChoice(const AoiOutChoice&) = delete;
    AoiOutChoice& operator=(const AoiOutChoice&) = delete;
    ~AoiOutChoice();
};

// 1 when layers were chosen for output, 0 on Cancel.
int AoiDlg_InspectLayers(Workspace* w, UiWindow* owner);
// "Change Layer Number and Layer Pair" on the output job: 1 for OK, 0 for Cancel.
int AoiDlg_ChangeLayerNumbers(Workspace* w, UiWindow* owner);
// Writes the chosen layers and announces them; 1 when every announcement tried was accepted.
int AoiDlg_OutputSelectedLayers(Workspace* w);
void AoiDlg_JobResend(Workspace* w, UiWindow* owner);

const UiDlgTemplate* AoiDlg_InspectTemplate();
const UiDlgTemplate* AoiDlg_ResendTemplate();
const UiDlgTemplate* AoiDlg_LayerNumbersTemplate();
