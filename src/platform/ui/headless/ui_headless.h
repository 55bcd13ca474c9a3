#pragma once
// The headless backend: no display. Boxes are answered with their default button and logged to
// standard error so that batch runs leave a trace of every question they answered.
//
// STAND-IN: the responder that lets a test or a macro queue answers by template name, caption
// and control ids comes with the window layer and the dialog framework; until then only the
// default answer exists.
#include <cstdint>

int UiHeadless_MessageBox(const char* text, const char* caption, uint32_t type);
