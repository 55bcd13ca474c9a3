/*
 * Translates between matrix rows and design layer types in both directions. One way sets a row's
 * TYPE and, for planes, its POLARITY; the other reads the row with a copperSeen flag carried from
 * row to row, so rows have to be visited in matrix order. The top and bottom pass drives that
 * second translation, then overrides the outer copper rows and ties component rows to copper.
 */
#include "odb/odb_matrix.h"

namespace {

// The field and the TYPE key change together; setting one alone would leave the record disagreeing
// with row.type.
void setType(OdbMatrixLayer& row, int type)
{
    row.type = type;
    row.Set("TYPE", Odb_MatrixTypeWord(type));
}

void setNegative(OdbMatrixLayer& row, bool negative)
{
    row.negative = negative;
    row.Set("POLARITY", negative ? "NEGATIVE" : "POSITIVE");
}

bool isCopper(int type)
{
    return type == kOdbTypeMixed || type == kOdbTypeSignal;
}

} // namespace

void Odb_SetTypeFromLayerType(OdbMatrixLayer& row, int layerType)
{
    switch (layerType) {
    case 2: setType(row, kOdbTypePowerGround), setNegative(row, true); break;
    case 14: setType(row, kOdbTypePowerGround), setNegative(row, false); break;
    case 4: case 6: case 13: case 18: setType(row, kOdbTypeDocument); break;
    case 7: case 8: case 16: case 17: setType(row, kOdbTypeSilkScreen); break;
    case 11: case 12: setType(row, kOdbTypeSolderMask); break;
    case 19: case 20: setType(row, kOdbTypeSolderPaste); break;
    case 21: setType(row, kOdbTypeRout); break;
    default: setType(row, kOdbTypeSignal); break;
    }
}

int Odb_DesignLayerType(const OdbMatrixLayer& row, bool* copperSeen)
{
    switch (row.type) {
    case kOdbTypeDrill:
    case kOdbTypeRout: return 21;
    case kOdbTypeMixed:
    // A MIXED row counts as a plane here; if it is an outer board row, Odb_AssignTopBottom
    // replaces this with 0 or 3.
    case kOdbTypePowerGround: *copperSeen = true; return row.negative ? 2 : 14;
    case kOdbTypeSignal: *copperSeen = true; return 1;
    case kOdbTypeSilkScreen: return *copperSeen ? 8 : 7;
    case kOdbTypeSolderMask: return *copperSeen ? 12 : 11;
    case kOdbTypeSolderPaste: return *copperSeen ? 20 : 19;
    default: return 4;
    }
}

std::vector<OdbRowAssignment> Odb_AssignTopBottom(OdbMatrixFile& matrix)
{
    std::vector<OdbMatrixLayer*> rows;
    for (OdbListNode* node = matrix.Children().First(); node; node = node->next()) {
        if (auto* row = dynamic_cast<OdbMatrixLayer*>(node))
            rows.push_back(row);
    }
    std::vector<OdbRowAssignment> out(rows.size());
    bool copperSeen = false;
    int pending = -1, first = -1, last = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        OdbMatrixLayer& row = *rows[i];
        int at = static_cast<int>(i);
        if (row.type != kOdbTypeComponent)
            out[i].designType = Odb_DesignLayerType(row, &copperSeen);
        if (row.board && row.type == kOdbTypeComponent) {
            pending = at;
        } else if (row.board && isCopper(row.type)) {
            last = at;
            if (first < 0) {
                first = at;
                out[i].designType = 0;
                if (pending >= 0)
                    out[static_cast<size_t>(pending)].onRow = at, pending = -1;
            }
        } else if (!row.board) {
            setType(row, kOdbTypeDocument);
            out[i].designType = 4;
        }
    }
    if (last >= 0) {
        // Waits for the end of the loop, since only then is the last copper row known. With SIGNAL
        // rows at 2 and 3, row 2 keeps 0, row 3 goes from 1 to 3, and they pair with each other. A
        // lone copper row has its 0 overwritten by 3.
        out[static_cast<size_t>(last)].designType = 3;
        if (pending >= 0)
            out[static_cast<size_t>(pending)].onRow = last;
        out[static_cast<size_t>(first)].pairedRow = last;
        out[static_cast<size_t>(last)].pairedRow = first;
    }
    return out;
}
