#pragma once
// Qt's printing for the window layer's services: plain text pages written as PDF through Qt's PDF
// writer, and the desktop's default handler for files and URLs. The PDF needs no display: without
// a running Qt application one is made for the job on Qt's offscreen platform.
#include <string>
#include <vector>

// Fills the window layer's printing entries (printTextPages, textPageSize); with desktop on, also
// openWithDesktop (headless it keeps doing nothing).
void UiQt_InstallPrinting(bool desktop);

// Writes the pages (each a list of lines, fixed-pitch 10 points, A4 with 15 mm margins) as a PDF
// at path with the title as its document name; 1 written, 0 failed.
int UiQt_PrintTextPages(const char* path, const char* title, const std::vector<std::vector<std::string>>& pages);
// The characters per line and the lines per page of that layout.
void UiQt_TextPageSize(int* columns, int* lines);
