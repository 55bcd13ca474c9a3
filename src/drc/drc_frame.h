#pragma once
// The frame of one check (its undo tag, error-report section, old violations and meter) and the
// small helpers the checks share. Private to the drc module.
#include <cstdint>
#include <ctime>
#include <string>

#include "core/msg_catalog.h"
#include "dialogs/dlg_meter.h"
#include "dispatch/cmd_registry.h"
#include "drc/drc_check.h"
#include "drc/drc_index.h"
#include "model/sel_item.h"
#include "journal/undo_journal.h"
#include "model/drc_viol.h"
#include "model/geom_box.h"
#include "model/layer.h"

namespace drc_frame {

constexpr int kProgressModule = 362;

inline int bitOf(int32_t kind)
{
    int bit = 0;
    while (bit < 16 && (1 << bit) != kind)
        ++bit;
    return bit;
}

inline const char* text(int n) { return Msg_GetText(kProgressModule, n); }

// The frame every check runs in, over the window the check is given: an unnamed undo tag, the
// error-report section and the old violations of the check in the window deleted (neither in
// histogram mode), the meter.
class CheckFrame {
public:
    CheckFrame(Workspace* w, const Box& window, int32_t kind, int32_t pass, int32_t layer1, int32_t layer2,
               int32_t value, const char* filter, int32_t deleteLayer2, const char* filter2 = "")
        : w_(w), kind_(kind), pass_(pass), l1_(layer1), l2_(layer2), value_(value), window_(window)
    {
        Undo_PushTag(w, 0);
        if (pass_ == kDrcPassHistogram)
            return;
        started_ = DrcRpt_BeginCheck(w, &DrcRun_State(w)->report, bitOf(kind), pass, layer1, layer2, value,
                                     filter ? filter : "", filter2 ? filter2 : "");
        DrcViol_DeleteInArea(w, kind, window_.xmin, window_.ymax, window_.xmax, window_.ymin, layer1, deleteLayer2);
    }
    ~CheckFrame()
    {
        if (meterOpen_)
            Meter_Update(nullptr, -1);
        if (pass_ != kDrcPassHistogram)
            DrcRpt_EndCheck(w_, &DrcRun_State(w_)->report, bitOf(kind_), pass_, l1_, l2_, value_, started_);
        Undo_PopTag(w_);
    }
    CheckFrame(const CheckFrame&) = delete;
    CheckFrame& operator=(const CheckFrame&) = delete;

    const Box& window() const { return window_; }
    void openMeter(const std::string& title, int total)
    {
        Meter_Update(title.c_str(), 0);
        meterOpen_ = true;
        total_ = total > 0 ? total : 1;
    }
    // One outer object done; false once the run is cancelled.
    bool step()
    {
        counter_ += 100;
        return show();
    }
    // One outer object done, for a check whose Cancel stops only itself: false once the meter
    // reports Cancel; the run's cancel flag is left as it is.
    bool stepOwn()
    {
        counter_ += 100;
        if (!meterOpen_)
            return true;
        const int64_t percent = counter_ / total_;
        return Meter_Update(nullptr, static_cast<int>(percent > 100 ? 100 : percent)) != 0;
    }
    bool show()
    {
        if (meterOpen_) {
            const int64_t percent = counter_ / total_;
            if (!Meter_Update(nullptr, static_cast<int>(percent > 100 ? 100 : percent)))
                Drc_NoteCancel(w_, true);
        }
        return !Drc_IsCancelled(w_);
    }

private:
    Workspace* w_;
    int32_t kind_, pass_, l1_, l2_, value_;
    Box window_{};
    std::time_t started_ = 0;
    bool meterOpen_ = false;
    int64_t counter_ = 0;
    int64_t total_ = 1;
};

inline Layer* layerOf(Workspace* w, int32_t number) { return Layer_Find(Layer_CurrentList(w), number); }

inline bool shapeOf(Workspace* w, const SelItem* s, const Layer* layer, int shapes, DrcShape* out)
{
    if (shapes == 2)
        return Drc_DrillHitGeometry(w, s, out);
    if (shapes == 3)
        return Drc_ObjectGeometry(w, s, layer, out);
    return shapes == 1 ? Drc_ItemGeometry(w, s, out) : Drc_PadGeometry(w, s, layer, out);
}

// The list's objects with their shapes (0 pads on the layer, 1 drawn items, 2 drill hits, 3 either of the first two), filed under their boxes grown by the margin; the list is
// empty afterwards. False when the run was cancelled.
inline bool buildIndex(Workspace* w, DrcIndex* index, SelList* list, const Layer* layer, int32_t margin, int shapes)
{
    SelItem* next = nullptr;
    bool going = !Drc_IsCancelled(w);
    for (SelItem* s = list->first; s; s = next) {
        next = s->next;
        s->next = nullptr;
        DrcShape shape;
        if (going && shapeOf(w, s, layer, shapes, &shape))
            index->add(s, shape, Geom_BoxGrown(shape.box, margin));
        else
            SelList_ReleaseItem(s);
    }
    list->first = list->last = nullptr;
    index->build();
    return going;
}

// Drops the hits of the list that are no drill hits or that keep(hit) refuses; null when none is
// left.
template <class Keep>
SelList* keepHits(Workspace* w, SelList* list, Keep keep)
{
    if (!list)
        return nullptr;
    SelItem* prev = nullptr;
    for (SelItem* s = list->first; s;) {
        SelItem* next = s->next;
        DrcShape hit;
        if (Drc_DrillHitGeometry(w, s, &hit) && keep(hit)) {
            prev = s;
        } else {
            (prev ? prev->next : list->first) = next;
            if (list->last == s)
                list->last = prev;
            s->next = nullptr;
            SelList_ReleaseItem(s);
        }
        s = next;
    }
    if (!list->first) {
        SelList_FreeList(list);
        return nullptr;
    }
    return list;
}

} // namespace drc_frame
