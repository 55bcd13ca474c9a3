// The Create dialog's spread sheet of step images: its sorting, and Delete Image(s).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/app_workspace.h"
#include "dialogs/dlg_class.h"
#include "model/workspace.h"
#include "panel/internal/pnl_dlg_support.h"
#include "panel/internal/pnl_sheet.h"
#include "paneldata/pnl_data.h"
#include "platform/ui/ui_messages.h"

namespace {

using namespace pnldlg;

enum : int { kList = 1000, kOk = 1998, kCancel = 1999, kClose = 2 };
// The most selected lines one OK asks the list for; RemoveChosen sizes its buffer by it.
constexpr int kMostLines = 4096;

const UiDlgItem kItems[] = {
    {kList, UiCtlKind::List, "", 8, 8, 360, 200, kUiDlgTabStop | kUiDlgMultiSel | kUiDlgBorder},
    {kOk, UiCtlKind::Button, "OK", 190, 216, 86, 24, kUiDlgTabStop},
    {kCancel, UiCtlKind::Button, "Cancel", 282, 216, 86, 24, kUiDlgTabStop},
};
const UiDlgTemplate kTemplate {"PANEL_DELETE_IMAGES", "Delete Image(s)", 376, 248, kIdOk, kItems,
                               static_cast<int>(sizeof kItems / sizeof kItems[0])};

// Whether a's key is greater than b's.
bool greater(const PanelImage* a, const PanelImage* b, int key)
{
    switch (key) {
    // The difference loses its fraction first, so angles less than a degree apart tie: 10.9
    // against 10.0 gives 0 and is not greater, 11.0 against 10.0 is.
    case kPnlSheetByAngle: return std::trunc(a->angle - b->angle) > 0;
    case kPnlSheetByX: return a->x > b->x;
    case kPnlSheetByY: return a->y > b->y;
    default: return a->id > b->id;
    }
}

// Lists the caller's images and deletes the selected ones from the caller's own vector. Nothing is
// touched before OK, so Cancel and close have nothing to undo.
class DeleteImagesDialog : public UiDialog {
public:
    DeleteImagesDialog(Workspace* w, int unit, std::vector<PanelImage*>* images) : w_(w), unit_(unit), images_(images)
    {
        SetTemplate(w && w->window ? w->window->mainWindow : nullptr, &kTemplate);
    }
    int removed = 0;

    int OnInitDialog(UiWindow*, UiWindow*, UiLParam) override
    {
        CenterOnScreen();
        const int p = unit_ == 1 ? PrecisionFor(w_, 1) : 1000;
        // The catalog text serves as the printf format, so it must take the id, the angle and the
        // two coordinates in that order, the coordinates as strings.
        const std::string format = Text(877, 1);
        for (const PanelImage* i : *images_) {
            char line[256];
            std::snprintf(line, sizeof line, format.c_str(), i->id, i->angle, Fixed(i->x, unit_, p).c_str(),
                          Fixed(i->y, unit_, p).c_str());
            // Lines go in by the vector's order, since RemoveChosen takes a line's position as the
            // image's index.
            ListAdd(kList, line);
        }
        return 1;
    }

    int OnCommand(UiWindow* dialog, int id, UiWindow*, uint32_t) override
    {
        switch (id) {
        case kOk: RemoveChosen(); Ui_EndDialog(dialog, 1); break;
        case kCancel:
        case kClose: Ui_EndDialog(dialog, 0); break;
        default: break;
        }
        return 1;
    }

private:
    void RemoveChosen()
    {
        std::vector<int> chosen(kMostLines);
        const int n = ListGetSelItems(kList, kMostLines, chosen.data());
        // A count of 0 or below leaves nothing chosen.
        chosen.resize(n > 0 ? static_cast<size_t>(n) : 0);
        std::sort(chosen.begin(), chosen.end());
        // A position held twice would delete its image and then the one that moved into its place.
        chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
        // From the last to the first, so the positions still to come stay where they were.
        for (auto it = chosen.rbegin(); it != chosen.rend(); ++it) {
            if (*it < 0 || static_cast<size_t>(*it) >= images_->size())
                continue;
            // The image itself is freed, not just its entry, so a pointer to it kept elsewhere
            // must not be used after OK.
            delete (*images_)[static_cast<size_t>(*it)];
            images_->erase(images_->begin() + *it);
            ++removed;
        }
    }

    Workspace* w_;
    int unit_;
    std::vector<PanelImage*>* images_;
};

} // namespace

void PnlOps_SortSheetImages(std::vector<PanelImage*>* images, int key)
{
    std::vector<PanelImage*> sorted;
    sorted.reserve(images->size());
    for (PanelImage* image : *images) {
        // Each image goes in before the first one greater than it, so ties keep their order. By
        // angle, ties do not carry over (0.0 ties with 0.6 and 0.6 with 1.2, yet 1.2 is greater
        // than 0.0), which std::sort does not allow in its comparison.
        auto at = sorted.begin();
        while (at != sorted.end() && !greater(*at, image, key))
            ++at;
        sorted.insert(at, image);
    }
    *images = sorted;
}

int PnlOps_RunDeleteImagesDialog(Workspace* w, int unit, std::vector<PanelImage*>* images)
{
    if (!images || images->empty())
        return 0;
    DeleteImagesDialog dialog(w, unit, images);
    if (dialog.DoModal() != 1)
        return 0;
    // This is 0 as well after an OK with no line selected.
    return dialog.removed;
}

const UiDlgTemplate* PnlOps_DeleteImagesTemplate() { return &kTemplate; }
