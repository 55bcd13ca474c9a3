#pragma once
// Offset Mill Path of the NC editor: mill paths moved for good by an offset, by their own
// compensation or tool radius or by a distance typed per path. Milled slots and circles are never
// offset.
#include <cstdint>
#include <vector>

struct Layer;
struct NcElement;
struct Workspace;

// Kept for the workspace's run (the initial values the user first sees).
struct NcOffsetSettings {
    int individually = 1;  // pick paths one by one (else every mill path of the active layer)
    int useParameters = 0; // per picked path: offset by the parameters (else ask for the data)
    int assigned = 1;      // the assigned compensation radius (else the tool radius)
    int32_t direction = 0; // 0 the assigned compensation side, 1 left, 2 right
    int32_t signedDistance = 0; // the data dialog's distance: positive left, negative right
};
NcOffsetSettings& NcTools_OffsetSettings(Workspace* w); // w not null

// The path replaced by a new mill path along its offset line (the same tool, feed rate, order key,
// panel flag, pilot-hole flag and pilot tool; no compensation), in the old one's place, journaled
// and regenerated; null (nothing changed) when the offset cannot be built or for another element.
NcElement* NcTools_OffsetMillPath(Workspace* w, Layer* layer, NcElement* path, int32_t signedDistance);
// The signed distance of the parameters: the path's compensation radius (assigned) or half its
// tool size, plus for the left side (direction 1, or 0 with a left-compensated path), minus else.
int32_t NcTools_OffsetDistance(Workspace* w, Layer* layer, const NcElement* path, bool assigned, int32_t direction);
NcElement* NcTools_OffsetByParameters(Workspace* w, Layer* layer, NcElement* path, bool assigned, int32_t direction);
// Operation 10859: every mill path of the active layer offset by the parameters, in list order,
// under one undo step; the number offset.
int NcTools_OffsetAllMillPaths(Workspace* w, bool assigned, int32_t direction);
// Operation 10861: the signed distance := distance for the left (1), minus it otherwise.
void NcTools_SetOffsetData(Workspace* w, int32_t distance, int32_t direction);

// The operations 10859 to 10861 and the interactive command 1230 "nc_utils_offset_mill_path@".
void NcTools_RegisterOffsetOps();
void NcTools_RegisterOffsetCommand();
void NcTools_OffsetTemplates(std::vector<const struct UiDlgTemplate*>& out);
