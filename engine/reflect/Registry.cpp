/*
 * Component types live in one owning list, types_, with two maps that index it by registered name
 * and by C++ type. Insert fills all three; the lookups and AddComponent read them, while
 * CallMethod goes through the component's own type. Plain-class factories sit in a map of their
 * own.
 */
#include "engine/reflect/Registry.h"

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace eng {

const FieldInfo* ComponentType::Field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

ComponentType& Registry::Insert(ComponentType type) {
    if (auto it = byName_.find(type.name); it != byName_.end()) {
        Log::Warning("Registry: component type '" + type.name + "' registered twice; the later one wins");
        // Must come before the new entry is stored: when the same C++ type is registered again, a
        // later erase would drop the new entry. The replaced record stays in types_, so pointers
        // to it still hold.
        byType_.erase(it->second->cppType);
    }
    RegisterTypeName(type.cppType, type.fullName);
    type.shortName = std::string(ShortNameOf(type.fullName));
    types_.push_back(std::make_unique<ComponentType>(std::move(type)));
    // Each type has its own heap block, so this address holds when types_ grows; the maps and
    // TypeBuilder rely on it.
    ComponentType* stored = types_.back().get();
    byName_[stored->name] = stored;
    byType_[stored->cppType] = stored;
    return *stored;
}

const ComponentType* Registry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* Registry::Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

Component* Registry::AddComponent(GameObject& object, std::string_view typeName) const {
    const ComponentType* t = Find(typeName);
    // A type without a default constructor has no factory and fails here like an unknown name.
    if (!t || !t->factory) {
        Log::Error("AddComponent: unknown component type '" + std::string(typeName) + "' on '" + object.Name() + "'");
        return nullptr;
    }
    return object.AttachComponent(t->factory(), t->cppType, t->hooks);
}

bool Registry::CallMethod(Component& component, std::string_view method) const {
    const ComponentType* t = component.Type();
    if (!t) return false;
    auto it = t->methods.find(std::string(method));
    if (it == t->methods.end()) return false;
    it->second(component);
    return true;
}

std::vector<const ComponentType*> Registry::All() const {
    std::vector<const ComponentType*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

void Registry::AddClass(std::string fullName, std::function<std::shared_ptr<void>()> factory) {
    classes_[std::move(fullName)] = std::move(factory);
}

std::shared_ptr<void> Registry::CreateClass(std::string_view fullName) const {
    auto it = classes_.find(std::string(fullName));
    return it == classes_.end() ? nullptr : it->second();
}

}  // namespace eng
