/*
 * Forwards a component's routine, delayed call and enable requests to the current engine's
 * scheduler and scene runtime, passing the component itself as the host. It also owns the
 * per-class tables in which ComponentCast remembers its answers, one slot per query type id.
 */
#include "engine/scene/Component.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/core/TypeName.h"
#include "engine/scene/SceneRuntime.h"

namespace eng {

namespace detail {
namespace {
// Constant-initialised: ids are handed out during static initialisation.
std::uint32_t g_queryTypes = 0;
}  // namespace

// Tables are made on demand and are not removed, so the pointer an attached component keeps in
// class_ stays valid. With 40 ids handed out, a new table gets 40 unknown slots; an existing one
// only grows, and its known answers stay.
const ComponentClass* ClassOf(const std::type_info& concrete) {
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
    auto& entry = classes[std::type_index(concrete)];
    if (!entry) entry = std::make_unique<ComponentClass>();
    // Room for every type asked about, so that no question in play grows the table.
    if (entry->offsets.size() < g_queryTypes) entry->offsets.resize(g_queryTypes, ComponentClass::kUnknown);
    return entry.get();
}

// Returns the value before the increment: the first type gets id 0 and the count becomes 1, so the
// count is always one past the highest id.
std::uint32_t NextQueryTypeId() {
    return g_queryTypes++;
}

std::uint32_t QueryTypeCount() {
    return g_queryTypes;
}
}  // namespace detail

Component::~Component() = default;

// The flag changes even while the runtime is building; only the sync is skipped then.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Engine& engine = Engine::Current();
    if (!engine.Runtime().Building()) engine.Runtime().SyncComponent(*this);
}

const std::string& Component::TypeName() const {
    // typeid on the dereferenced object gives the concrete class, not Component.
    return type_ ? type_->name : ShortTypeNameOf(typeid(*this));
}

RoutineHandle Component::StartRoutine(std::shared_ptr<IRoutine> routine) {
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(Co routine) {
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

// Passing the host limits this to the component's own routines; another component's handle has no
// effect.
void Component::StopRoutine(RoutineHandle handle) { Engine::Current().Routines().Stop(*this, handle); }

void Component::StopRoutine(const std::shared_ptr<IRoutine>& routine) {
    Engine::Current().Routines().Stop(*this, routine);
}

void Component::StopAllRoutines() { Engine::Current().Routines().StopAll(*this); }

void Component::Invoke(const std::string& method, float seconds) {
    Engine::Current().Runtime().ScheduleInvoke(*this, method, seconds);
}

void Component::CancelInvoke(const std::string& method) { Engine::Current().Runtime().CancelInvoke(*this, &method); }

// Null takes the place of the method name that the overload above passes by address.
void Component::CancelInvoke() { Engine::Current().Runtime().CancelInvoke(*this, nullptr); }

bool Component::IsInvoking(const std::string& method) const {
    return Engine::Current().Runtime().IsInvoking(*this, method);
}

}  // namespace eng
