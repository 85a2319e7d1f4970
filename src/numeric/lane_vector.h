// The vector of one instruction set for kernels that keep samples side by
// side in lanes: included inside a namespace per set, after the namespace's
// kVectorWidth (the doubles of one register) and, for the wider sets, within
// the set's #pragma GCC target. Every operation on a Vec is the IEEE
// operation of each lane on its own, rounded as the scalar one is (products
// are not contracted into multiply-adds: the build turns contraction off).
// No include guard: each namespace includes it once.

using Vec = double __attribute__((vector_size(kVectorWidth * sizeof(double))));

KESTRON_LANE_KERNEL Vec loadVec(const double* p) {
  Vec v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

KESTRON_LANE_KERNEL void storeVec(double* p, Vec v) { __builtin_memcpy(p, &v, sizeof v); }

// The value in every lane as it stands (a sum with zero would turn -0 into +0).
KESTRON_LANE_KERNEL Vec splatVec(double value) {
  Vec v;
  for (int i = 0; i < kVectorWidth; ++i) v[i] = value;
  return v;
}
