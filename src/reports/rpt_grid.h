#pragma once
// A preview laid out as a grid: header texts (project, date and what else a report shows above
// its rows), columns of row lines with their captions, one scroll bar over the rows, and the
// Save, Print and Close buttons. The reports whose previews only show their rows build one of
// these instead of a dialog of their own; what Save and Print run is theirs.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dlg_template.h"
#include "reports/rpt_frame.h"

struct RptGridColumn {
    int firstId;         // the row lines are firstId, firstId + 1, ...
    std::string caption; // above the rows
    int32_t width;       // pixels
};

// A text shown above (or below) the rows: its control id, caption and value.
struct RptGridText {
    int id;
    std::string caption;
    std::string value;
};

// A second table below the first, with its own scroll bar (the panel's symbols, the mill tools).
struct RptGridGroup {
    std::string caption; // above its captions
    int shown = 0;       // 0: there is none
    int scrollId = 0;
    std::vector<RptGridColumn> columns;
};

struct RptGridLayout {
    const char* name = "";  // the dialog's template name
    std::string caption;    // its title
    int shown = 14;         // row lines per column
    int scrollId = 0, saveId = 0, printId = 0, closeId = 0;
    std::vector<RptGridText> header; // project and date first
    std::vector<RptGridText> footer; // totals, counts
    std::vector<RptGridColumn> columns;
    RptGridGroup second;
};

struct RptGridPreview : RptPreview {
    RptGridLayout layout;
    std::vector<std::vector<std::string>> rows; // a text per column
    RptRowWindow rowWindow;
    bool hideScroll = false; // the scroll bar is hidden and disabled
    std::vector<std::vector<std::string>> secondRows;
    RptRowWindow secondWindow;
    bool hideSecondScroll = false;
    std::function<void(const std::string&)> onSave;
    std::function<void()> onPrint;

    RptRowWindow& window() override { return rowWindow; }
    void init(UiWindow* dialog) override;
    void showRows(UiWindow* dialog) override;
    std::vector<std::string> keys() const override { return {}; }
    void save(const std::string& path) override
    {
        if (onSave)
            onSave(path);
    }
    void print() override
    {
        if (onPrint)
            onPrint();
    }
    // The dialog's template, made from the layout (kept with the preview).
    const UiDlgTemplate& dialogTemplate();
    void showSecondRows(UiWindow* dialog);
    // Rows the report adds to the template (its choices); called by dialogTemplate.
    virtual void addItems(std::vector<UiDlgItem>*, int32_t* /*y*/) {}

private:
    void addGroup(const RptGridGroup& g, int32_t* y, int* captionId, int32_t* width);
    RptGridGroup first_; // the layout's first table, as the template's texts point into it
    std::vector<UiDlgItem> items_;
    UiDlgTemplate template_{};
};

// The dialog procedure of a grid preview (init parameter: the preview): the second table's
// scroll bar moves its own rows; everything else as Rpt_PreviewProc.
UiResult Rpt_GridProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam);
// Runs the grid preview; without rows (built false) the report's warning instead.
int Rpt_ShowGrid(Workspace* w, RptGridPreview* preview, bool built, int module, int text, int caption);
