#include "engine/platform/PlatformServices.h"

namespace eng {

PlatformServices::PlatformServices(Engine& engine) : engine_(engine) {}

PlatformServices::~PlatformServices() = default;

void PlatformServices::BeginFrame() { web_.DeliverCompleted(); }

void PlatformServices::Shutdown() { web_.Stop(); }

PlatformServices& Platform() { return *Engine::Current().FindModule<PlatformServices>(); }

}  // namespace eng
