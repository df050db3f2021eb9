/*
 * Runs one listener bound in scene data: it takes the target's first live component of the named
 * type and looks the method up in that type's tables. A null argument selects methods, anything
 * else methodsWithArg.
 */
#include "engine/reflect/SceneEvent.h"

#include "engine/Engine.h"

namespace eng {

bool InvokePersistentCall(const PersistentCall& call) {
    GameObject* target = call.target.Get();
    if (!target) return false;  // a destroyed target is skipped quietly
    for (const auto& c : target->Components()) {
        if (!c->IsAlive() || c->TypeName() != call.component) continue;
        const ComponentType* type = c->Type();
        if (call.argument.is_null()) {
            if (auto it = type->methods.find(call.method); it != type->methods.end()) {
                it->second(*c);
                return true;
            }
        } else if (auto it = type->methodsWithArg.find(call.method); it != type->methodsWithArg.end()) {
            it->second(*c, call.argument);
            return true;
        }
        // The search ends at the first matching component, so a second one of the same type is not
        // tried.
        Log::Error("SceneEvent: " + call.component + " on '" + target->Name() + "' has no method '" + call.method + "'");
        return false;
    }
    Log::Error("SceneEvent: '" + target->Name() + "' has no component " + call.component);
    return false;
}

}  // namespace eng
