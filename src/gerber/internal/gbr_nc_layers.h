#pragma once
// NC layers in a photoplot export: while the guard lives, every NC layer of the export holds the
// photoplot data its elements make (the note about new apertures first, while the setting says
// so); the guard removes that data again when it goes, and only that data.
#include <vector>

#include "core/msg_catalog.h"
#include "model/layer.h"
#include "nc/files/nc_to_gerber.h"

constexpr int kMsgGerberOutput = 413;

class GbrNcLayers {
public:
    GbrNcLayers(Workspace* w, const std::vector<Layer*>& layers) : w_(w)
    {
        for (Layer* l : layers)
            if (l && l->type == kLayerTypeNc) {
                kept_.push_back(NcGerber_KeptOnLayer(w, l));
                NcGerber_NcLayerToGerber(w, l, Msg_GetText(kMsgGerberOutput, 11));
                converted_.push_back(l);
            }
    }
    ~GbrNcLayers()
    {
        for (size_t i = 0; i < converted_.size(); ++i)
            NcGerber_ClearNcLayerGerber(w_, converted_[i], kept_[i]);
    }
    GbrNcLayers(const GbrNcLayers&) = delete;
    GbrNcLayers& operator=(const GbrNcLayers&) = delete;

private:
    Workspace* w_;
    std::vector<Layer*> converted_;
    std::vector<NcGerberKept> kept_; // what each layer held before: it stays
};
