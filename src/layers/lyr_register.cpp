#include "layers/layers.h"

#include "layers/lmap.h"
#include "layers/lyr_commands.h"
#include "layers/lyr_order.h"
#include "layers/lyr_state.h"

void LyrCmd_RegisterAll()
{
    LyrCmd_RegisterState();
    LyrCmd_RegisterOps();
    LyrOrd_Register();
    LMap_Register();
}
