#pragma once
// The PDF writer of ui_pdf.h over Qt's PDF writer. Installed in desktop and headless runs: when no
// Qt application runs, the first document starts one on the offscreen platform.
void UiQt_InstallPdfWriter();
