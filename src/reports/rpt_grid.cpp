// The grid preview: its template made from the layout, and its row lines filled from the top row.
#include "reports/rpt_grid.h"

#include <algorithm>

#include "dialogs/dlg_support.h"
#include "platform/ui/ui_messages.h"
#include "platform/ui/ui_window.h"

namespace {

constexpr int32_t kMargin = 10, kLine = 20, kTextHeight = 18, kCaptionWidth = 120, kValueWidth = 360;

// Controls of the captions of the header and footer texts: they need ids of their own that no
// report uses.
constexpr int kCaptionIdBase = 9000;

void addTexts(std::vector<UiDlgItem>* items, const std::vector<RptGridText>& texts, int32_t* y, int* captionId)
{
    for (const RptGridText& t : texts) {
        items->push_back({(*captionId)++, UiCtlKind::Text, t.caption.c_str(), kMargin, *y, kCaptionWidth, kTextHeight});
        items->push_back({t.id, UiCtlKind::Text, "", kMargin + kCaptionWidth + 4, *y, kValueWidth, kTextHeight});
        *y += kLine;
    }
}

} // namespace

const UiDlgTemplate& RptGridPreview::dialogTemplate()
{
    items_.clear();
    int captionId = kCaptionIdBase;
    int32_t y = kMargin;
    addTexts(&items_, layout.header, &y, &captionId);
    y += 6;
    int32_t x = kMargin;
    for (const RptGridColumn& c : layout.columns) {
        items_.push_back({captionId++, UiCtlKind::Text, c.caption.c_str(), x, y, c.width, kTextHeight});
        for (int i = 0; i < layout.shown; ++i)
            items_.push_back({c.firstId + i, UiCtlKind::Text, "", x, y + kLine * (i + 1), c.width, kTextHeight});
        x += c.width + 6;
    }
    items_.push_back({layout.scrollId, UiCtlKind::ScrollBar, "", x, y + kLine, 16, kLine * layout.shown, kUiDlgVertical});
    const int32_t width = std::max(x + 16 + kMargin, kMargin * 2 + kCaptionWidth + kValueWidth + 4);
    y += kLine * (layout.shown + 1) + 6;
    addTexts(&items_, layout.footer, &y, &captionId);
    y += 6;
    items_.push_back({layout.saveId, UiCtlKind::Button, "Save", width - 270, y, 80, 26, kUiDlgTabStop});
    items_.push_back({layout.printId, UiCtlKind::Button, "Print...", width - 180, y, 80, 26, kUiDlgTabStop});
    items_.push_back({layout.closeId, UiCtlKind::Button, "Close", width - 90, y, 80, 26, kUiDlgTabStop});
    template_ = UiDlgTemplate{layout.name, layout.caption.c_str(), width, y + 26 + kMargin, layout.closeId,
                              items_.data(), int(items_.size())};
    return template_;
}

void RptGridPreview::init(UiWindow* dialog)
{
    saveId = layout.saveId, printId = layout.printId, closeId = layout.closeId;
    pageStep = layout.shown;
    for (const std::vector<RptGridText>* texts : {&layout.header, &layout.footer})
        for (const RptGridText& t : *texts)
            Ui_SetDlgItemText(dialog, t.id, t.value.c_str());
    Ui_SendDlgItem(dialog, layout.scrollId, kSbmSetRange, 0, UiLParam(std::max(rowWindow.maxTop, 0)));
    if (hideScroll) {
        Ui_ShowDlgItem(dialog, layout.scrollId, false);
        Ui_EnableDlgItem(dialog, layout.scrollId, false);
    }
    showRows(dialog);
}

void RptGridPreview::showRows(UiWindow* dialog)
{
    for (int i = 0; i < layout.shown; ++i) {
        const int32_t k = rowWindow.top + i;
        const std::vector<std::string>* row = k >= 0 && k <= rowWindow.last && size_t(k) < rows.size() ? &rows[size_t(k)] : nullptr;
        for (size_t c = 0; c < layout.columns.size(); ++c)
            Ui_SetDlgItemText(dialog, layout.columns[c].firstId + i, row && c < row->size() ? (*row)[c].c_str() : "");
    }
    Ui_SendDlgItem(dialog, layout.scrollId, kSbmSetPos, UiWParam(std::max(rowWindow.top, 0)), 1);
}
