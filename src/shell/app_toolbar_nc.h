#pragma once
// The NC tool bar's side of the NC data's services: the settings' controls, the tool list and
// the current tool's highlight.
void Tb_RegisterNcServices();
