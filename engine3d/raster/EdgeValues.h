// The values of a polygon edge on one line, as the fixed-point fillers step
// them: x, u, v and light, all 16.16, side by side (one add steps all four;
// the adds wrap like the 32-bit registers).
#pragma once

#include <cstdint>

namespace edgevalues {

typedef uint32_t EdgeValues __attribute__((vector_size(16)));
typedef int32_t SignedEdgeValues __attribute__((vector_size(16)));

[[gnu::always_inline]] inline int32_t X(const EdgeValues& e) { return static_cast<int32_t>(e[0]); }
[[gnu::always_inline]] inline int32_t U(const EdgeValues& e) { return static_cast<int32_t>(e[1]); }
[[gnu::always_inline]] inline int32_t V(const EdgeValues& e) { return static_cast<int32_t>(e[2]); }
[[gnu::always_inline]] inline int32_t Light(const EdgeValues& e) { return static_cast<int32_t>(e[3]); }

// Each value shifted right by one (arithmetic: half of each step).
[[gnu::always_inline]] inline EdgeValues Half(const EdgeValues& step)
{
    return reinterpret_cast<EdgeValues>(reinterpret_cast<SignedEdgeValues>(step) >> 1);
}

} // namespace edgevalues
