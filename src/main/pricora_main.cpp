// pricora: the quotation agent.
#include "main/agent_program.h"

int main(int argc, char** argv) { return Main_RunAgent(AgtKind::Pricora, argc, argv); }
