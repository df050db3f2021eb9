/*
 * Draws delegate identities from one atomic counter, so concurrent callers get different keys.
 */
#include "engine/core/Delegate.h"

namespace eng {

DelegateKey DelegateKey::NextUnique() {
    static std::atomic<std::uint64_t> counter{0};
    DelegateKey key;
    key.kind = Kind::Unique;
    // The first key carries 1.
    const std::uint64_t n = ++counter;
    std::memcpy(key.function.data(), &n, sizeof(n));
    return key;
}

}  // namespace eng
