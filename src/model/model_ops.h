#pragma once
// The model's numbered operations, registered with the operation dispatcher at start-up: the
// composite statements ("edit_compo@" 10037, "setcompo@" 10038, "edit_compo_bkg@" 10039,
// "reset_composite@" 10177, "set_compositemirrorstate@" 10901, "set_compositenegativestate@"
// 10905) and the layer-set statements ("layerset_setname@" 10569 to "layerset_setThruDrill@"
// 10576). Arguments are the statement's integers in order and its text.

// Registers every handler; the number the dispatcher took.
int Model_RegisterOps();
