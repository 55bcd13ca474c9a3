// The grid preview: its template made from the layout, and its row lines filled from the top row.
#include "reports/rpt_grid.h"

#include <algorithm>

#include "core/msg_catalog.h"
#include "dialogs/dlg_msgbox.h"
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

void showGroup(UiWindow* dialog, const std::vector<RptGridColumn>& columns, int shown,
               const std::vector<std::vector<std::string>>& rows, const RptRowWindow& window, int scrollId)
{
    for (int i = 0; i < shown; ++i) {
        const int32_t k = window.top + i;
        const std::vector<std::string>* row =
            k >= 0 && k <= window.last && size_t(k) < rows.size() ? &rows[size_t(k)] : nullptr;
        for (size_t c = 0; c < columns.size(); ++c)
            Ui_SetDlgItemText(dialog, columns[c].firstId + i, row && c < row->size() ? (*row)[c].c_str() : "");
    }
    Ui_SendDlgItem(dialog, scrollId, kSbmSetPos, UiWParam(std::max(window.top, 0)), 1);
}

void setUpScroll(UiWindow* dialog, int scrollId, const RptRowWindow& window, bool hide)
{
    Ui_SendDlgItem(dialog, scrollId, kSbmSetRange, 0, UiLParam(std::max(window.maxTop, 0)));
    if (hide) {
        Ui_ShowDlgItem(dialog, scrollId, false);
        Ui_EnableDlgItem(dialog, scrollId, false);
    }
}

} // namespace

// The group's texts go into the template by pointer: g must be the layout's own.
void RptGridPreview::addGroup(const RptGridGroup& g, int32_t* y, int* captionId, int32_t* width)
{
    if (!g.caption.empty()) {
        items_.push_back({(*captionId)++, UiCtlKind::Text, g.caption.c_str(), kMargin, *y, 300, kTextHeight});
        *y += kLine;
    }
    int32_t x = kMargin;
    for (const RptGridColumn& c : g.columns) {
        items_.push_back({(*captionId)++, UiCtlKind::Text, c.caption.c_str(), x, *y, c.width, kTextHeight});
        for (int i = 0; i < g.shown; ++i)
            items_.push_back({c.firstId + i, UiCtlKind::Text, "", x, *y + kLine * (i + 1), c.width, kTextHeight});
        x += c.width + 6;
    }
    items_.push_back(
        {g.scrollId, UiCtlKind::ScrollBar, "", x, *y + kLine, 16, kLine * g.shown, kUiDlgVertical});
    *width = std::max(*width, x + 16 + kMargin);
    *y += kLine * (g.shown + 1) + 6;
}

const UiDlgTemplate& RptGridPreview::dialogTemplate()
{
    items_.clear();
    int captionId = kCaptionIdBase;
    int32_t y = kMargin;
    addTexts(&items_, layout.header, &y, &captionId);
    y += 6;
    int32_t width = kMargin * 2 + kCaptionWidth + kValueWidth + 4;
    first_ = RptGridGroup{"", layout.shown, layout.scrollId, layout.columns};
    addGroup(first_, &y, &captionId, &width);
    if (layout.second.shown > 0)
        addGroup(layout.second, &y, &captionId, &width);
    addTexts(&items_, layout.footer, &y, &captionId);
    addItems(&items_, &y);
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
    setUpScroll(dialog, layout.scrollId, rowWindow, hideScroll);
    showRows(dialog);
    if (layout.second.shown > 0) {
        setUpScroll(dialog, layout.second.scrollId, secondWindow, hideSecondScroll);
        showSecondRows(dialog);
    }
}

void RptGridPreview::showRows(UiWindow* dialog)
{
    showGroup(dialog, layout.columns, layout.shown, rows, rowWindow, layout.scrollId);
}

void RptGridPreview::showSecondRows(UiWindow* dialog)
{
    showGroup(dialog, layout.second.columns, layout.second.shown, secondRows, secondWindow, layout.second.scrollId);
}

UiResult Rpt_GridProc(UiWindow* dialog, uint32_t message, UiWParam wParam, UiLParam lParam)
{
    auto* p = reinterpret_cast<RptGridPreview*>(Ui_GetUserData(dialog));
    if (message == kWmVScroll && p && p->layout.second.shown > 0 &&
        Ui_GetWindowId(reinterpret_cast<UiWindow*>(lParam)) == p->layout.second.scrollId) {
        if (Rpt_ScrollRows(&p->secondWindow, int(Ui_ParamLow(wParam)), int32_t(Ui_ParamHigh(wParam)),
                           p->layout.second.shown))
            p->showSecondRows(dialog);
        return 1;
    }
    return Rpt_PreviewProc(dialog, message, wParam, lParam);
}

int Rpt_ShowGrid(Workspace* w, RptGridPreview* preview, bool built, int module, int text, int caption)
{
    if (!built) {
        Ui_WarningBox(w, Msg_GetText(module, text), Msg_GetText(module, caption));
        return 0;
    }
    Ui_DialogBoxParam(&preview->dialogTemplate(), Rpt_MainWindow(w), Rpt_GridProc, reinterpret_cast<UiLParam>(preview));
    return 1;
}
