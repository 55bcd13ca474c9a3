// The command classes the road and the router ask about, as id ranges.
#include <cstddef>

#include "core/app_workspace.h"
#include "dispatch/cmd_command.h"

namespace {

struct IdRange {
    int32_t first;
    int32_t last;
};

template <size_t N>
bool inRanges(const IdRange (&ranges)[N], int32_t id)
{
    for (const IdRange& r : ranges) {
        if (id >= r.first && id <= r.last)
            return true;
    }
    return false;
}

// Undo and Redo, the selection-mode toggles, the view commands that leave the design alone, macro
// stop, play and relative, the D-code style commands, help topic search, the tool bar, and the
// panel editor's two commands 1410 and 1411.
constexpr IdRange kTransparent[] = {
    {300, 301}, {350, 355}, {400, 405}, {414, 416}, {418, 418}, {430, 433}, {801, 802},
    {807, 807}, {850, 859}, {902, 902}, {950, 950}, {1410, 1411},
};

// The commands that wait for a selection: vertex and segment edits, symbol and image placement,
// move to mirror, the change, explode and trim commands, conversions and the NC edit changes.
constexpr IdRange kSelection[] = {
    {220, 220}, {222, 222}, {225, 225}, {265, 266}, {302, 309}, {313, 313}, {315, 316},
    {320, 320}, {329, 329}, {331, 336}, {338, 341}, {343, 344}, {360, 364}, {379, 381},
    {387, 387}, {620, 620}, {663, 664}, {980, 980}, {1201, 1201}, {1203, 1205}, {1260, 1262},
    {1271, 1274}, {1276, 1276}, {1278, 1278},
};

// Selection commands where "select all" (the A key) does not apply.
constexpr IdRange kSelectionWithoutSelectAll[] = {
    {225, 225}, {316, 316}, {320, 320}, {331, 332}, {360, 364}, {380, 381}, {980, 980},
};

// The commands that take points which object snap may move: none running, merge placement, the
// add commands, origin and datum commands, the attribute edits, point measure, the pour commands
// and the NC add and vertex commands.
constexpr IdRange kSnapping[] = {
    {0, 0}, {104, 104}, {201, 219}, {228, 231}, {253, 253}, {255, 256}, {265, 265},
    {267, 267}, {314, 314}, {321, 323}, {380, 381}, {530, 530}, {951, 952}, {1206, 1215},
    {1251, 1251}, {1254, 1254}, {1275, 1276}, {1278, 1278},
};

constexpr int32_t kFirstRecentFile = 910;
constexpr int32_t kLastRecentFile = 915;

} // namespace

int Cmd_IsTransparent(int32_t id) { return inRanges(kTransparent, id) ? 1 : 0; }

int Cmd_IsRepeatable(int32_t id) { return id >= kFirstRecentFile && id <= kLastRecentFile ? 0 : 1; }

int Cmd_IsSelectionCommand(int32_t id) { return inRanges(kSelection, id) ? 1 : 0; }

int Cmd_KeyAClass(int32_t id)
{
    if (!Cmd_IsSelectionCommand(id))
        return 0;
    return inRanges(kSelectionWithoutSelectAll, id) ? 2 : 1;
}

int Cmd_SnapsToObject(Workspace* w)
{
    if (!w || !w->command || !w->settings)
        return 0;
    int editor = w->editorMode;
    if (editor < 0 || editor >= kEditorCount || !w->settings->objectSnap[editor])
        return 0;
    return inRanges(kSnapping, w->command->commandId) ? 1 : 0;
}
