#pragma once
// The Panel Setup dialog (the Create dialog returns to it).
#include <cstdint>

#include "dialogs/dlg_class.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

struct SymbolDef;

class PanelSetupDialog : public UiDialog {
public:
    static constexpr int kLists = 4; // symbol kinds 1, 2, 4, 3

    PanelSetupDialog(Workspace* w, const PanelSettings& settings, const PanelSymbolList& placements);
    const PanelSettings& Settings() const { return settings_; }
    // Copies of the four lists' placements, in the order of the kinds.
    void Gather(PanelSymbolList* out) const;

    int OnInitDialog(UiWindow*, UiWindow*, UiLParam) override;
    int OnCommand(UiWindow*, int id, UiWindow*, uint32_t code) override;
    int OnDrawItem(UiWindow*, const UiDrawItem* item) override;

private:
    void Refresh();
    // The pages: 0 the panel size, 1-4 the symbols of the kinds 1, 2, 4, 3.
    void ShowPage(int page);
    PanelSymbolList* PageList();
    void FillSymbols();
    void RefreshSymbol();
    void SelectPlacement(int index);
    void AddSymbol();
    void DeleteSymbol();
    void ReadOffset(int id);
    void ReadOffsets();
    int SymbolCommand(int id, uint32_t code);
    bool Accept(int id, int64_t value);
    void ReadField(int id);
    void LeaveField(int id);
    void LeaveAllFields();
    void ReplaceLists(const PanelSymbolList& from);
    void Load();
    void Save();
    void SaveAsDefault();
    bool WriteTo(const char* path);

    Workspace* w_;
    int unit_;
    int32_t openWidth_;
    int32_t openHeight_;
    PanelSettings settings_;
    PanelSymbolList lists_[kLists];
    int page_ = 0;
    PanelSymbolPlacement* current_ = nullptr;
    uint8_t newAbsolute_ = 0; // what new placements get: the choice of the placement last shown
};

// The symbol chooser of the page's Add: the panel library's symbols of the kind. Null when the
// library holds none of the kind (said in a box) or the user cancels.
SymbolDef* PnlOps_ChooseLibrarySymbol(Workspace* w, UiWindow* owner, int kind);

void PnlOps_ApplySymbolPages(Workspace* w, const PanelSetupDialog& dialog);
const UiDlgTemplate* PnlOps_SetupTemplate();
