#pragma once
// The registry of component types by name: factories, typed fields and methods callable by name.
// Each layer lists its types in one registration function; nothing registers itself.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace eng {

// An asset named by its resource path (a template, a sprite, a clip...).
struct AssetPath {
    std::string path;
    bool Empty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

enum class FieldKind { Int, Float, Bool, Text, Enum, Vector2, Vector3, Color, ObjectRef, ComponentRef, Asset, List, Record };

// What a field setter needs from the loader: references resolved by child path or local id.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // A reference value as written in data ({"path": "a/b"} or {"id": "x"} or null). Null when unresolved;
    // `error` is then set unless the value was null.
    virtual GameObject* ResolveObject(const nlohmann::json& value, std::string& error) = 0;
    // Maps an object of the original to its copy when copying live objects (identity otherwise).
    virtual GameObject* Remap(GameObject* original) { return original; }
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // Sets the field from a data value; returns an error text (empty when fine).
    std::function<std::string(Component&, const nlohmann::json&, FieldContext&)> read;
    // Copies the field from one component to another of the same type, remapping references.
    std::function<void(Component& dst, const Component& src, FieldContext&)> copy;
};

// Names of an enumeration's members, for enum fields written by member name.
template <class E>
struct EnumNames {
    // Specialise with: static const std::vector<std::pair<E, std::string_view>>& Get();
};

struct ComponentType {
    std::string name;      // as written in scene data, byte for byte
    std::string fullName;  // "Quillo.ServiceFade"
    std::string shortName;
    std::type_index cppType = typeid(void);
    int priority = 0;  // lower runs earlier (Awake, Start, Update, LateUpdate)
    bool onePerObject = false;
    std::vector<std::type_index> required;  // added first when missing
    std::vector<std::type_index> bases;      // registered base types, for "of type or derived"
    std::uint8_t hooks = 0;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::unordered_map<std::string, std::function<void(Component&)>> methods;
    std::unordered_map<std::string, std::function<void(Component&, const nlohmann::json&)>> methodsWithArg;

    const FieldInfo* Field(std::string_view fieldName) const;
};

struct TypeOptions {
    std::string fullName;  // empty: same as the name
    int priority = 0;
    bool onePerObject = false;
};

template <class T>
class TypeBuilder;

class Registry {
public:
    template <class T>
    TypeBuilder<T> Add(std::string name, TypeOptions options = {});

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    template <class T>
    const ComponentType* Find() const {
        return Find(typeid(T));
    }
    // Adds a component by registered name; null (and an error) when the name is unknown.
    Component* AddComponent(GameObject& object, std::string_view typeName) const;
    // Calls a zero-argument method by exact name; false when the type has no such method.
    bool CallMethod(Component& component, std::string_view method) const;
    std::vector<const ComponentType*> All() const;

    // Plain-class factories by full name (classes that are not components).
    void AddClass(std::string fullName, std::function<std::shared_ptr<void>()> factory);
    std::shared_ptr<void> CreateClass(std::string_view fullName) const;

    // Builds the member-name lists of enumerations that code looks up by name in play (each list is
    // made on its first use): listed in a registration function, they are made at start-up instead of
    // in the middle of a game. Enumerations of registered fields are prepared by Field already.
    template <class... E>
    void PrepareEnumNames() const {
        (static_cast<void>(EnumNames<E>::Get()), ...);
    }

private:
    template <class T>
    friend class TypeBuilder;
    ComponentType& Insert(ComponentType type);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::unordered_map<std::string, ComponentType*> byName_;
    std::unordered_map<std::type_index, ComponentType*> byType_;
    std::unordered_map<std::string, std::function<std::shared_ptr<void>()>> classes_;
};

namespace detail {
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

// Reads one data value into a C++ value; returns an error text.
template <class V>
std::string ReadValue(V& out, const nlohmann::json& j, FieldContext& ctx);
template <class V>
void CopyValue(V& dst, const V& src, FieldContext& ctx);
template <class V>
constexpr FieldKind KindOf();
}  // namespace detail

template <class T>
class TypeBuilder {
public:
    TypeBuilder(Registry& registry, ComponentType& type) : registry_(registry), type_(type) {}

    // `member` may be declared in a base class of T.
    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.kind = detail::KindOf<V>();
        f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx) {
            return detail::ReadValue(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, FieldContext& ctx) {
            detail::CopyValue(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
        };
        if constexpr (std::is_enum_v<V> && requires { EnumNames<V>::Get(); })
            static_cast<void>(EnumNames<V>::Get());  // made now, not when play first names a member
        type_.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& Method(std::string name, void (T::*method)()) {
        type_.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    template <class A>
    TypeBuilder& Method(std::string name, void (T::*method)(A)) {
        type_.methodsWithArg[name] = [method](Component& c, const nlohmann::json& j) {
            std::decay_t<A> value{};
            struct NoRefs : FieldContext {
                GameObject* ResolveObject(const nlohmann::json&, std::string&) override { return nullptr; }
            } ctx;
            detail::ReadValue(value, j, ctx);
            (static_cast<T&>(c).*method)(value);
        };
        return *this;
    }
    template <class R>
    TypeBuilder& Requires() {
        type_.required.push_back(typeid(R));
        return *this;
    }
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        type_.bases.push_back(typeid(B));
        // A base's fields and methods apply to the derived type too.
        if (const ComponentType* b = registry_.Find(typeid(B))) {
            type_.fields.insert(type_.fields.begin(), b->fields.begin(), b->fields.end());
            // What the base requires on its object, the derived type requires too.
            for (const std::type_index& r : b->required)
                if (std::find(type_.required.begin(), type_.required.end(), r) == type_.required.end())
                    type_.required.push_back(r);
            for (const auto& [k, v] : b->methods) type_.methods.emplace(k, v);
            for (const auto& [k, v] : b->methodsWithArg) type_.methodsWithArg.emplace(k, v);
        }
        return *this;
    }

private:
    Registry& registry_;
    ComponentType& type_;
};

template <class T>
TypeBuilder<T> Registry::Add(std::string name, TypeOptions options) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType t;
    t.fullName = options.fullName.empty() ? name : options.fullName;
    t.name = std::move(name);
    t.cppType = typeid(T);
    t.priority = options.priority;
    t.onePerObject = options.onePerObject;
    t.hooks = HookBitsOf<T>();
    if constexpr (std::is_default_constructible_v<T>) t.factory = [] { return std::unique_ptr<Component>(new T()); };
    ComponentType& stored = Insert(std::move(t));
    return TypeBuilder<T>(*this, stored);
}

}  // namespace eng

#include "engine/reflect/detail/FieldValues.h"
