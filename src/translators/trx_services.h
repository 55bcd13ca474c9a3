#pragma once
// Enters the CAD exports' pad and flash writers in the apertures' writer table; called at
// start-up.
void Trx_RegisterApertureWriters();
