#pragma once
// The part-to-part spacing rules' macro operations and the check's operation with the command
// road; done once by the shell at start-up.
void P2p_RegisterModule();
