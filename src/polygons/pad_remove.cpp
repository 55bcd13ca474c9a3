// Duplicate flashes: a position index per aperture (columns of x, each with its rows of y) finds
// an earlier flash of the same aperture within the tolerance in logarithmic time.
#include "polygons/pad_remove.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "core/msg_catalog.h"
#include "core/str_text.h"
#include "dialogs/dlg_msgbox.h"
#include "model/design_data.h"
#include "model/layer.h"
#include "model/model_services.h"
#include "model/net.h"
#include "model/net_node.h"
#include "model/node_ref.h"
#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int kMsg = 218;

// One layer's flashes by aperture: x → the y of every flash entered in that column.
class PadIndex {
public:
    explicit PadIndex(int32_t tolerance) : tolerance_(tolerance) {}

    // Enters the position unless a held one of the aperture lies within the tolerance: false for
    // a duplicate (which is not entered).
    bool add(int32_t aperture, int32_t x, int32_t y)
    {
        std::map<int32_t, std::vector<int32_t>>& columns = byAperture_[aperture];
        const int64_t low = int64_t{x} - tolerance_;
        const int64_t high = int64_t{x} + tolerance_;
        for (auto c = columns.lower_bound(clamp(low)); c != columns.end() && c->first <= high; ++c)
            for (int32_t heldY : c->second)
                if (int64_t{heldY} - y <= tolerance_ && int64_t{y} - heldY <= tolerance_)
                    return false;
        columns[x].push_back(y);
        return true;
    }

private:
    static int32_t clamp(int64_t v) { return v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : int32_t(v); }
    int32_t tolerance_;
    std::unordered_map<int32_t, std::map<int32_t, std::vector<int32_t>>> byAperture_;
};

int removeOnLayer(Workspace* w, Layer* layer, int32_t tolerance)
{
    PadIndex index(tolerance);
    std::vector<NetNode*> duplicates;
    for (NodeRef* r = layer->nodeRefs ? layer->nodeRefs->head : nullptr; r; r = r->next) {
        NetNode* n = r->node;
        if (n && !Node_IsDeleted(n) && !index.add(n->aperture, n->x, n->y))
            duplicates.push_back(n);
    }
    for (NetNode* n : duplicates)
        Node_Delete(w, n->net ? n->net->nodes : Dsn_Of(w)->freeNodes, n, 1);
    return static_cast<int>(duplicates.size());
}

} // namespace

int PadRem_RemoveDuplicateFlashes(Workspace* w, int32_t tolerance, int quiet)
{
    if (!w || !Dsn_Of(w))
        return 0;
    const int32_t reach = tolerance < 0 ? 0 : tolerance;
    int removed = 0;
    LayerList* list = Layer_CurrentList(w);
    for (Layer* l = list ? list->head : nullptr; l; l = l->next)
        removed += removeOnLayer(w, l, reach);
    if (!quiet) {
        char text[200];
        Str_FormatChecked(text, sizeof text, Msg_GetText(kMsg, 9), removed);
        Ui_MessageBoxFlags(w, text, Msg_GetText(kMsg, 10), kMbOk | kMbIconInformation);
    }
    return removed;
}

void PadRem_RegisterServices() { Model_Services().removeDuplicateFlashes = PadRem_RemoveDuplicateFlashes; }
