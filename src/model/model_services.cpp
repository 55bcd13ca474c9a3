#include "model/model_services.h"

namespace {

ModelServices g_services = {};

} // namespace

void Model_SetServices(const ModelServices& services) { g_services = services; }

const ModelServices& Model_Services() { return g_services; }

void Model_ClearServices() { g_services = ModelServices{}; }
