#pragma once
// The instruction sets of the lane kernels (samples side by side): where the
// compiler can build a function for a wider set than the program's baseline
// (GCC on x86-64), each kernel is compiled once per set and the widest one
// the processor offers is chosen when the program runs. Clang builds (the
// fuzz and thread-checking targets) take the baseline kernels alone.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define KESTRON_LANE_SETS 1
#else
#define KESTRON_LANE_SETS 0
#endif
#define KESTRON_LANE_KERNEL inline __attribute__((always_inline))
