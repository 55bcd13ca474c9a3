/*
 * Defines the services table with a default for each entry, of which only the folder chooser opens
 * a dialog; the others give a fixed answer or do nothing.
 */
#include "odb/odb_services.h"

#include <cstring>

#include "core/app_workspace.h"
#include "dialogs/dlg_folder.h"

namespace {

std::string chooseWithDialog(Workspace* w, const char* caption, const char* title, const std::string& start)
{
    char folder[1024] = "";
    // A start folder of up to 1023 characters fits with its terminator; a longer one is ignored
    // and the dialog gets an empty folder.
    if (start.size() < sizeof folder)
        std::memcpy(folder, start.c_str(), start.size() + 1);
    // Without a workspace or a window the dialog is opened with no owner.
    UiWindow* owner = w && w->window ? w->window->mainWindow : nullptr;
    return Ui_ChooseFolder(owner, title, caption, folder) ? std::string(folder) : std::string();
}

// Process-wide: the module's one services table, filled once at start-up.
OdbServices g_services;

} // namespace

OdbServices::OdbServices()
    : SvcTable("odb"),
      chooseFile(*this, "chooseFile", kSvcRequired, [](Workspace*, int, int) { return std::string(); }),
      chooseFolder(*this, "chooseFolder", kSvcOwn, chooseWithDialog),
      showPrompt(*this, "showPrompt", kSvcRequired, [](Workspace*, const char*) {}),
      askSaveChanges(*this, "askSaveChanges", kSvcRequired, [](Workspace*, const char*) { return 1; }),
      rememberedFolder(*this, "rememberedFolder", kSvcRequired, [](Workspace*, int) { return std::string(); }),
      rememberFolder(*this, "rememberFolder", kSvcRequired, [](Workspace*, int, const std::string&) {})
{
}

OdbServices& Odb_Services() { return g_services; }
