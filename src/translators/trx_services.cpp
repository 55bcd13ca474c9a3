#include "translators/trx_services.h"

#include "model/model_services.h"
#include "translators/dxf/dxf_write.h"
#include "translators/gencad_pads.h"
#include "translators/ipc350/ipc350_defs.h"
#include "translators/ipc356_read.h"
#include "translators/ipc356_write.h"
#include "translators/vlx_pads.h"
#include "translators/vtr_pads.h"
#include "translators/zrn_pads.h"

void Trx_RegisterApertureWriters()
{
    ModelServices& s = Model_Services();
    s.vtrRoundPadLimited = Vtr_WriteRoundPadLimited;
    s.vtrRoundPad = Vtr_WriteRoundPad;
    s.vtrRectPad = Vtr_WriteRectPad;
    s.vtrOblongPad = Vtr_WriteOblongPad;
    s.vtrAnnularPad = Vtr_WriteAnnularPad;
    s.vtrOtherPad = Vtr_WriteOtherPad;
    s.vtrOutlinePad = Vtr_WriteOutlinePad;
    s.vlxRoundPad = Vlx_WriteRoundPad;
    s.vlxSquarePad = Vlx_WriteSquarePad;
    s.vlxOblongPad = Vlx_WriteOblongPad;
    s.vlxFingerPad = Vlx_WriteFingerPad;
    s.vlxOctagonPad = Vlx_WriteOctagonPad;
    s.vlxAnnularPad = Vlx_WriteAnnularPad;
    s.vlxCustomPad = Vlx_WriteCustomPad;
    s.zrnRoundPad = Zrn_WriteRoundPad;
    s.zrnRectPad = Zrn_WriteRectPad;
    s.zrnOvalPad = Zrn_WriteOvalPad;
    s.zrnEllipsePad = Zrn_WriteEllipsePad;
    s.zrnTargetPad = Zrn_WriteTargetPad;
    s.zrnThermalPad = Zrn_WriteThermalPad;
    s.zrnOutlinePad = Zrn_WriteOutlinePad;
    s.gencadRoundPad = Gencad_WriteRoundPad;
    s.gencadAnnularPad = Gencad_WriteAnnularPad;
    s.gencadRectPad = Gencad_WriteRectPad;
    s.gencadFingerPad = Gencad_WriteFingerPad;
    s.gencadOctagonPad = Gencad_WriteOctagonPad;
    s.gencadHexagonPad = Gencad_WriteHexagonPad;
    s.gencadPolygonPad = Gencad_WritePolygonPad;
    s.gencadSegmentsPad = Gencad_WriteSegmentsPad;
    s.ipcItems = Ipc350_WriteItems;
    s.ipcRect = Ipc350_WriteRect;
    s.ipcOblong = Ipc350_WriteOblong;
    s.ipcDonut = Ipc350_WriteDonut;
    s.ipcOctagon = Ipc350_WriteOctagon;
    s.ipcTarget = Ipc350_WriteTarget;
    s.ipcThermal = Ipc350_WriteThermal;
    DxfOut_RegisterShapes();
}

TrxServices::TrxServices()
    : SvcTable("translators"),
      ipcReader(*this, "ipcReader", kSvcOwn, Ipc356_ReadNetlistFile),
      ipcWriter(*this, "ipcWriter", kSvcOwn, Ipc356_WriteNetlistFile),
      adjacentNets(*this, "adjacentNets", kSvcRequired,
                   [](Workspace*, const std::vector<const Net*>&, std::vector<std::vector<int>>*) { return 0; }),
      chooseFile(*this, "chooseFile", kSvcRequired, [](Workspace*, int, int) { return std::string(); }),
      showPrompt(*this, "showPrompt", kSvcRequired, [](Workspace*, const char*) {}),
      adjacencyDialog(*this, "adjacencyDialog", kSvcRequired, [](Workspace*) {}),
      askSaveChanges(*this, "askSaveChanges", kSvcRequired, [](Workspace*, const char*) { return 1; }),
      rebuildPowerIslands(*this, "rebuildPowerIslands", kSvcRequired, [](Workspace*, Layer*) { return 0; }),
      refreshAfterImport(*this, "refreshAfterImport", kSvcRequired, [](Workspace*) {}),
      versionText(*this, "versionText", kSvcRequired, [] { return "0"; }),
      importDone(*this, "importDone", kSvcRequired, [](Workspace*, const char*) {}),
      openLibraryItem(*this, "openLibraryItem", kSvcRequired, [](Workspace*) { return 0; }),
      nameDesign(*this, "nameDesign", kSvcRequired, [](Workspace*, const char*) {})
{
}

namespace {

// Process-wide: the translators' one services table, filled once at start-up.
TrxServices g_services;

} // namespace

TrxServices& Trx_Services() { return g_services; }
