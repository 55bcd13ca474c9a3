// rulora: the rule-check agent.
#include "main/agent_program.h"

int main(int argc, char** argv) { return Main_RunAgent(AgtKind::Rulora, argc, argv); }
