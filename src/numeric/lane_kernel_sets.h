// The kernel file KESTRON_LANE_KERNEL_FILE compiled once per instruction set
// of the lane kernels, each in a namespace of its own (plain, avx2, avx512)
// with its kVectorWidth and lane vector: included by the file that dispatches
// to them, inside its anonymous namespace, after numeric/lane_sets.h. The
// wider sets exist only where KESTRON_LANE_SETS is 1.
// No include guard: each dispatching file includes it once.

#include <cstddef>

#include "numeric/lane_sets.h"

// The baseline kernels: two lanes a register (SSE2 on x86-64).
namespace plain {
constexpr std::ptrdiff_t kVectorWidth = 2;
#include "numeric/lane_vector.h"
#include KESTRON_LANE_KERNEL_FILE
}  // namespace plain

#if KESTRON_LANE_SETS
#pragma GCC push_options
#pragma GCC target("avx2")
namespace avx2 {
constexpr std::ptrdiff_t kVectorWidth = 4;
#include "numeric/lane_vector.h"
#include KESTRON_LANE_KERNEL_FILE
}  // namespace avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f")
namespace avx512 {
constexpr std::ptrdiff_t kVectorWidth = 8;
#include "numeric/lane_vector.h"
#include KESTRON_LANE_KERNEL_FILE
}  // namespace avx512
#pragma GCC pop_options
#endif
