#pragma once
// The library module: fonts (the registry's loading and release, the stroke-font file, the default
// font "Simple") and text layout (text_layout.h). Font records stay in the model (font_rec.h);
// the model reaches this module only through its services table, which Library_RegisterServices
// fills at start-up.

// Fills the model's font and text-layout services and the workspace's fonts slot, and registers
// the operations of the current text style and of the design's text variables.
void Library_RegisterServices();
