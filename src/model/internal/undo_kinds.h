#pragma once
// Registration of the record kinds (items, pins, components, nets, nodes, vias, test points,
// markers, list headers, spans, moves and the stand-ins), shared by the files of the model's
// journal kinds.
namespace model_undo_detail {

void registerRecordKinds();
void registerHeaderKinds();

} // namespace model_undo_detail
