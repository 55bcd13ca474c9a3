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

struct RptGridLayout {
    const char* name = "";  // the dialog's template name
    std::string caption;    // its title
    int shown = 14;         // row lines per column
    int scrollId = 0, saveId = 0, printId = 0, closeId = 0;
    std::vector<RptGridText> header; // project and date first
    std::vector<RptGridText> footer; // totals, counts
    std::vector<RptGridColumn> columns;
};

struct RptGridPreview : RptPreview {
    RptGridLayout layout;
    std::vector<std::vector<std::string>> rows; // a text per column
    RptRowWindow rowWindow;
    bool hideScroll = false; // the scroll bar is hidden and disabled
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

private:
    std::vector<UiDlgItem> items_;
    UiDlgTemplate template_{};
};
