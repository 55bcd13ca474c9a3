/*
 * Builds the window layer's one table of services and gives every entry a default, so a call has
 * an answer before a module above has entered its own. Ui_Services hands out the same object each
 * time, so an entry made at start-up reaches all later callers.
 */
#include "platform/ui/ui_services.h"

#include "platform/ui/ui_msgbox.h"

namespace {

constexpr int32_t kDefaultWidth = 320;
constexpr int32_t kDefaultHeight = 200;
constexpr int kDefaultColumns = 80;
constexpr int kDefaultLines = 60;

} // namespace

// The base class is constructed before the members, so each entry can be handed the table it
// belongs to.
UiServices::UiServices()
    : SvcTable("platform/ui"),
      dialogName(*this, "dialogName", kSvcOwn, [](const UiDialogTemplate*) { return ""; }),
      dialogCaption(*this, "dialogCaption", kSvcOwn, [](const UiDialogTemplate*) { return ""; }),
      dialogSize(*this, "dialogSize", kSvcOwn,
                 [](const UiDialogTemplate*, int32_t* width, int32_t* height) {
                     *width = kDefaultWidth;
                     *height = kDefaultHeight;
                 }),
      dialogDefaultId(*this, "dialogDefaultId", kSvcOwn, [](const UiDialogTemplate*) { return static_cast<int>(kIdOk); }),
      dialogBuild(*this, "dialogBuild", kSvcOwn, [](UiWindow*, const UiDialogTemplate*) { return 1; }),
      idle(*this, "idle", kSvcOwn, [] { return 0; }),
      printTextPages(*this, "printTextPages", kSvcOwn,
                     [](const char*, const char*, const std::vector<std::vector<std::string>>&) { return 0; }),
      textPageSize(*this, "textPageSize", kSvcOwn,
                   [](int* columns, int* lines) {
                       *columns = kDefaultColumns;
                       *lines = kDefaultLines;
                   }),
      openWithDesktop(*this, "openWithDesktop", kSvcOwn, [](const char*) { return 0; })
{
}

namespace {

// Process-wide: the window layer's one services table, filled once at start-up.
UiServices g_services;

} // namespace

// The table is a plain global: static initialisers in other source files must not count on it
// being constructed yet.
UiServices& Ui_Services() { return g_services; }
