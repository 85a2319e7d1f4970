#pragma once
// The vector instruction sets this processor runs, for the tests that compare
// the kernels of every set bit for bit.

#include <string>
#include <vector>

#include "synth/fourier.h"

inline std::vector<VectorSet> availableVectorSets() {
  std::vector<VectorSet> sets;
  for (VectorSet set :
       {VectorSet::automatic, VectorSet::plain, VectorSet::avx2, VectorSet::avx512}) {
    if (vectorSetAvailable(set)) sets.push_back(set);
  }
  return sets;
}

inline std::string nameOf(VectorSet set) {
  switch (set) {
    case VectorSet::automatic:
      return "automatic";
    case VectorSet::plain:
      return "plain";
    case VectorSet::avx2:
      return "avx2";
    case VectorSet::avx512:
      return "avx512";
  }
  return "?";
}
