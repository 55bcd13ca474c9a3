#pragma once
// The constant tables behind the registry and the token lookups: command routes (in id order),
// operation routes (in number order) and the command token rows with their end row.
#include "dispatch/cmd_registry.h"
#include "dispatch/mac_tokens.h"

namespace cmd_tables {

constexpr int kCommandRouteCount = 526;
constexpr int kOpRouteCount = 1075;

extern const CmdRoute kCommandRoutes[kCommandRouteCount];
extern const OpRoute kOpRoutes[kOpRouteCount];
extern const CommandToken kCommandTokens[kMacTokenRows + 1];

} // namespace cmd_tables
