#pragma once
// What the undo journal asks of the modules above it around a replay: the journal's one services
// table, filled at start-up (see platform/os/svc_table.h for the kinds of entries). The edit state, the
// running command and whether graphics are on are the workspace's, which the journal reads
// itself. Every entry's comment says what its default does.
#include "platform/os/svc_table.h"

struct Workspace;

struct UndoServices : SvcTable {
    UndoServices();

    // The shell (required): enables (1) or greys (0) a command of an editor's menu (0 to 7).
    // Default: nothing.
    Service<void(Workspace* w, int editor, int command, int enabled)> setMenuItem;
    // The shell (required): around a replay the cursor is hidden; afterwards the whole view is
    // repainted when the replay asks for it and graphics are on (repaint 1), and the cursor is
    // shown again. Defaults: nothing.
    Service<void(Workspace* w)> beginReplay;
    Service<void(Workspace* w, int repaint)> endReplay;
    // The NC editor (stand-in until it is built): the NC data of the current layers is refreshed
    // after a replay of NC elements, points or mill tabs. Default: nothing.
    Service<void(Workspace* w)> refreshNcData;
};

// The journal's table: filled at start-up, called by the journal.
UndoServices& Undo_Services();
