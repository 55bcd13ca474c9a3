// The table the program finds when it loads the desktop backend's library.
#include "desktop/ui_qt_entry.h"

#include "desktop/ui_qt.h"
#include "desktop/ui_qt_menu.h"
#include "desktop/ui_qt_pdf.h"
#include "desktop/ui_qt_print.h"

extern "C" const UiQtEntry* UiQt_Entry()
{
    static const UiQtEntry entry {kUiQtEntryVersion, UiQt_Install,          UiQt_Uninstall,      UiQt_IsInstalled,
                                  UiQt_InstallMenus, UiQt_InstallPdfWriter, UiQt_InstallPrinting};
    return &entry;
}
