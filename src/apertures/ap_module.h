#pragma once
// Start-up of the aperture module: the workspace's D-code table (9,990 entries, its changes
// journalled) and temporary aperture list (emptied by every new design), the journal kinds of the
// table, and the aperture services of the design model. The program calls it, and
// PolyEng_RegisterApertureServices, at start-up. Called once by the program before the workspace is built (and by
// tests); calling it again changes nothing.
void Ap_RegisterModule();
