#pragma once
// Enters the photoplot writers (Fire aperture descriptions, RS-274-X macros and definition
// texts, contour blocks) in the apertures' writer table; called at start-up.
void Gbr_RegisterApertureWriters();
