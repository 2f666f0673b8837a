// std::bit_cast for standard libraries that lack it (the web build's): the compiler's own
// builtin, which both GCC and Clang have and which stays constexpr.
#pragma once

#include <type_traits>

namespace starlane {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To BitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace starlane
