#pragma once
// The Panel Setup dialog (the Create dialog returns to it).
#include <cstdint>

#include "dialogs/dlg_class.h"
#include "paneldata/pnl_settings.h"
#include "paneldata/pnl_symbols.h"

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
};

void Pnl_ApplySymbolPages(Workspace* w, const PanelSetupDialog& dialog);
const UiDlgTemplate* Pnl_SetupTemplate();
