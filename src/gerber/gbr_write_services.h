#pragma once
// Enters the photoplot writers (Fire aperture descriptions, RS-274-X macros and definition
// texts, contour blocks) in the model's services table, where the apertures' output operations
// find them; called at start-up.
void Gbr_RegisterApertureWriters();
