#pragma once
// The query module's record in the workspace: the two boxes' text models, the rule check's box
// window (the query box's window sits in the window block), the data log echo, and the query
// command's state between events (one query at a time in a workspace).
#include <cstdint>
#include <string>

#include "core/ws_records.h"
#include "model/geom_types.h"
#include "reports/qry_window.h"

struct PickFilter;
struct UiWindow;
struct Workspace;

// The echo of the box's texts while it is filled: the title, the 17 labels and the 17 values.
struct QryEcho {
    bool open = false;
    std::string title;
    std::string label[kQryLineCount];
    std::string value[kQryLineCount];
};

struct QryCommandState {
    int32_t kind = 0;
    int32_t savedSnap = 0;
    PickFilter* filter = nullptr;
    bool stepRepeat = false;
    Box extents{};
    int32_t lastViolation = -1; // index of the rule check's violation shown last, -1 none
};

struct QryState {
    QryBoxText boxes[2];
    UiWindow* drcBox = nullptr;
    QryEcho echo;
    std::string lastEcho; // what the last fitted box gave the data log
    QryCommandState command;
};
// Its slot in the workspace's records.
inline constexpr WsSlot kWsSlotQuery{"query window"};

QryState* Qry_State(Workspace* w); // null without a workspace
