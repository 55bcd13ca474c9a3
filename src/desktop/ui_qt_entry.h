#pragma once
// The desktop backend's entry table. The backend is a shared library of its own, built beside the
// program, so that a run without a window never maps Qt and the dozens of libraries Qt brings: the
// program loads the library when a run opens the desktop, writes a PDF or prints, and reaches the
// backend only through this table. The library takes what it uses of the window layer from the
// program that loads it.
//
// The table's functions are those of ui_qt.h, ui_qt_menu.h, ui_qt_pdf.h and ui_qt_print.h.

// The library's file name, looked for in the program's own folder.
inline constexpr char kUiQtLibraryFile[] = "libtrazel_desktop.so";
// The entry's symbol, and the version of the table's layout it answers with.
inline constexpr char kUiQtEntrySymbol[] = "UiQt_Entry";
inline constexpr int kUiQtEntryVersion = 1;

struct UiQtEntry {
    int version;
    int (*install)(int* argc, char** argv);
    void (*uninstall)();
    bool (*isInstalled)();
    void (*installMenus)();
    void (*installPdfWriter)();
    void (*installPrinting)(bool desktop);
};

extern "C" const UiQtEntry* UiQt_Entry();
