/*
 * Turns JSON values into C++ values and copies values between live components, with the branch
 * picked at compile time from the C++ type. ReadValue and CopyValue call themselves for list
 * elements and hand records to RecordFields, so lists of lists and lists of records work.
 * References go through the FieldContext: ResolveObject when reading, Remap when copying. Errors
 * travel up as text, and an empty text means success.
 */
#pragma once
// How data values become field values. Included by Registry.h only.
#include <string>

namespace eng::detail {

template <class E>
concept HasEnumNames = requires { EnumNames<E>::Get(); };

// A nested plain record read field by field: specialise RecordFields<R> with
// static void Describe(RecordReader<R>&).
template <class R>
struct RecordFields;
// Read alone makes a type a record; CopyValue looks for Copy separately.
template <class R>
concept IsRecord = requires(R& r) { RecordFields<R>::Read(r, std::declval<const nlohmann::json&>(), std::declval<FieldContext&>()); };

inline std::string KindError(const char* expected, const nlohmann::json& j) {
    return std::string("expected ") + expected + ", found " + j.type_name();
}

// An array must hold between `minimum` and n numbers, while an object may name some of the first n
// axes or none. Components not given keep what `out` held: with n = 3 and (1, 2, 3) in `out`, [5,
// 6] gives (5, 6, 3) and {"y": 9} gives (1, 9, 3). After a false return `out` may be partly
// written, so callers pass a local array.
inline bool ReadFloats(const nlohmann::json& j, float* out, int n, int minimum) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > n) return false;
        for (int i = 0; i < static_cast<int>(j.size()); ++i) {
            if (!j[i].is_number()) return false;
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        static const char* keys[] = {"x", "y", "z", "w"};
        for (int i = 0; i < n; ++i) {
            auto it = j.find(keys[i]);
            if (it != j.end()) {
                if (!it->is_number()) return false;
                out[i] = it->get<float>();
            }
        }
        return true;
    }
    return false;
}

template <class V>
constexpr FieldKind KindOf() {
    // The order matters: bool is also an integral type and Ref<GameObject> also satisfies IsRef,
    // so the narrower tests come first.
    if constexpr (std::is_same_v<V, bool>) return FieldKind::Bool;
    else if constexpr (std::is_enum_v<V>) return FieldKind::Enum;
    else if constexpr (std::is_integral_v<V>) return FieldKind::Int;
    else if constexpr (std::is_floating_point_v<V>) return FieldKind::Float;
    else if constexpr (std::is_same_v<V, std::string>) return FieldKind::Text;
    else if constexpr (std::is_same_v<V, Vector2>) return FieldKind::Vector2;
    else if constexpr (std::is_same_v<V, Vector3>) return FieldKind::Vector3;
    else if constexpr (std::is_same_v<V, Color>) return FieldKind::Color;
    else if constexpr (std::is_same_v<V, AssetPath>) return FieldKind::Asset;
    else if constexpr (std::is_same_v<V, Ref<GameObject>>) return FieldKind::ObjectRef;
    else if constexpr (IsRef<V>::value) return FieldKind::ComponentRef;
    else if constexpr (IsVector<V>::value) return FieldKind::List;
    else return FieldKind::Record;
}

// On failure a number, text, vector or colour keeps its old value. An unresolved reference is
// reset, and a list keeps the elements read before the bad one, with default values after it.
template <class V>
std::string ReadValue(V& out, const nlohmann::json& j, FieldContext& ctx) {
    if constexpr (std::is_same_v<V, bool>) {
        if (j.is_boolean()) out = j.get<bool>();
        else if (j.is_number_integer()) out = j.get<int>() != 0;
        else return KindError("bool", j);
    } else if constexpr (std::is_enum_v<V>) {
        if (j.is_number_integer()) {
            out = static_cast<V>(j.get<long long>());
        } else if (j.is_string()) {
            if constexpr (HasEnumNames<V>) {
                const std::string s = j.get<std::string>();
                for (const auto& [value, name] : EnumNames<V>::Get())
                    if (name == s) {
                        out = value;
                        return {};
                    }
                return "unknown enum member '" + s + "'";
            } else {
                return "enum written by name, but its member names are not registered";
            }
        } else {
            return KindError("enum member name or number", j);
        }
    } else if constexpr (std::is_integral_v<V>) {
        // A number written with a decimal point is refused, even 2.0; float fields take whole
        // numbers too.
        if (!j.is_number_integer()) return KindError("integer", j);
        out = j.get<V>();
    } else if constexpr (std::is_floating_point_v<V>) {
        if (!j.is_number()) return KindError("number", j);
        out = j.get<V>();
    } else if constexpr (std::is_same_v<V, std::string>) {
        if (!j.is_string()) return KindError("text", j);
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<V, Vector2>) {
        float f[2] = {out.x, out.y};
        if (!ReadFloats(j, f, 2, 2)) return KindError("[x, y]", j);
        out = {f[0], f[1]};
    } else if constexpr (std::is_same_v<V, Vector3>) {
        float f[3] = {out.x, out.y, out.z};
        if (!ReadFloats(j, f, 3, 2)) return KindError("[x, y, z]", j);
        out = {f[0], f[1], f[2]};
    } else if constexpr (std::is_same_v<V, Color>) {
        if (j.is_string()) {
            // "#RRGGBB" or "#RRGGBBAA"
            const std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return "expected colour \"#RRGGBB[AA]\"";
            // Each pair of hex digits maps to 0..1: "#FF8000" gives 1, 128 / 255 = 0.502 and 0,
            // with alpha 1 because there is no fourth pair. stoi throws when it finds no digits,
            // hence the try below.
            auto hex = [&](std::size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            try {
                out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            } catch (...) {
                return "expected colour \"#RRGGBB[AA]\"";
            }
        } else {
            // Three numbers give an opaque colour: alpha starts at 1, not at the field's old
            // alpha.
            float f[4] = {out.r, out.g, out.b, 1.0f};
            if (!j.is_array() || j.size() < 3 || j.size() > 4) return KindError("[r, g, b, a]", j);
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number()) return KindError("[r, g, b, a]", j);
                f[i] = j[i].get<float>();
            }
            out = {f[0], f[1], f[2], f[3]};
        }
    } else if constexpr (std::is_same_v<V, AssetPath>) {
        if (j.is_null()) out.path.clear();
        else if (j.is_string()) out.path = j.get<std::string>();
        else return KindError("resource path", j);
    } else if constexpr (IsRef<V>::value) {
        std::string error;
        GameObject* target = ctx.ResolveObject(j, error);
        // A null value lands here too, with an empty error, so it clears the reference and counts
        // as success.
        if (!target) {
            out.Reset();
            return error;
        }
        using Target = typename IsRef<V>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            out = Ref<GameObject>(target);
        } else if constexpr (std::is_same_v<Target, Transform>) {
            out = Ref<Transform>(&target->transform());
        } else {
            Target* c = target->GetComponent<Target>();
            if (!c) return "object '" + target->Name() + "' has no component of the referenced type";
            out = Ref<Target>(c);
        }
    } else if constexpr (IsVector<V>::value) {
        if (!j.is_array()) return KindError("list", j);
        // Clearing first makes the elements start from their defaults, so {"x": 1} in a list of
        // vectors does not inherit the old element's other axes.
        out.clear();
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            std::string e = ReadValue(out[i], j[i], ctx);
            if (!e.empty()) return "element " + std::to_string(i) + ": " + e;
        }
    } else if constexpr (IsRecord<V>) {
        return RecordFields<V>::Read(out, j, ctx);
    } else {
        static_assert(sizeof(V) == 0, "this field type cannot be read from data");
    }
    return {};
}

template <class V>
void CopyValue(V& dst, const V& src, FieldContext& ctx) {
    if constexpr (IsRef<V>::value) {
        using Target = typename IsRef<V>::Target;
        Target* t = src.Get();
        // An empty or destroyed target has no object to remap, so the reference is copied as it
        // is.
        if (!t) {
            dst = src;
            return;
        }
        GameObject* original;
        if constexpr (std::is_same_v<Target, GameObject>) original = t;
        else original = &t->gameObject();
        GameObject* mapped = ctx.Remap(original);
        // Remap returns the object itself when it has no copy, so references to outside objects
        // stay on them.
        if (mapped == original) {
            dst = src;
        } else if constexpr (std::is_same_v<Target, GameObject>) {
            dst = Ref<GameObject>(mapped);
        } else if constexpr (std::is_same_v<Target, Transform>) {
            dst = Ref<Transform>(&mapped->transform());
        } else {
            dst = Ref<Target>(mapped->GetComponent<Target>());
        }
    } else if constexpr (IsVector<V>::value) {
        dst.resize(src.size());
        // Going element by element remaps the references inside a list too.
        for (std::size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], ctx);
    } else if constexpr (requires { RecordFields<V>::Copy(dst, src, ctx); }) {
        RecordFields<V>::Copy(dst, src, ctx);
    } else {
        // Records without Copy land here as well and are assigned whole, with references in them
        // left on the originals.
        dst = src;
    }
}

}  // namespace eng::detail
