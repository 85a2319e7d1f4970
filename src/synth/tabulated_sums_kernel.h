// The tabulated sums' kernels, written once and included once per instruction
// set, inside a namespace of its own and a region compiled for that set. The
// file that includes it defines Lanes structs (the vector type, kWidth, load,
// store, splat, addProduct), TermRows and TermSpace first.
// NOLINTBEGIN(misc-definitions-in-headers)

// The sums of samples i0..i0+R-1 at the entries col..col+V*lanes-1, held in
// registers over every term.
template <class Lanes, int R, int V>
KESTRON_KERNEL void sumTile(const TermRows& rows, const TermSpace& space, int i0, int col,
                            double* const sums[]) {
  constexpr int W = Lanes::kWidth;
  typename Lanes::Vec sum[R][V];
  for (int r = 0; r < R; ++r) {
    for (int v = 0; v < V; ++v) sum[r][v] = Lanes::splat(space.start[i0 + r]);
  }
  const auto addTerm = [&](const double* row, int k) KESTRON_LAMBDA_KERNEL {
    typename Lanes::Vec entry[V];
    for (int v = 0; v < V; ++v) entry[v] = Lanes::load(row + col + v * W);
    for (int r = 0; r < R; ++r) {
      const typename Lanes::Vec weight = Lanes::splat(space.weight[i0 + r][k]);
      for (int v = 0; v < V; ++v) sum[r][v] = Lanes::addProduct(sum[r][v], weight, entry[v]);
    }
  };
  int k = 0;
  for (std::ptrdiff_t pair = 0; k + 1 < rows.count; k += 2, pair += rows.pairStep) {
    addTerm(rows.even + pair, k);
    addTerm(rows.odd + pair, k + 1);
  }
  if (k < rows.count) addTerm(rows.even + (k / 2) * rows.pairStep, k);
  for (int r = 0; r < R; ++r) {
    for (int v = 0; v < V; ++v) Lanes::store(sums[i0 + r] + col + v * W, sum[r][v]);
  }
}

// The tile of samples i0..i0+r-1 (1 <= r <= R) at the entries col...
template <class Lanes, int R, int V>
KESTRON_KERNEL void sumTileOf(const TermRows& rows, const TermSpace& space, int i0, int r, int col,
                              double* const sums[]) {
  if constexpr (R > 1) {
    if (r < R) {
      sumTileOf<Lanes, R - 1, V>(rows, space, i0, r, col, sums);
      return;
    }
  }
  sumTile<Lanes, R, V>(rows, space, i0, col, sums);
}

// The entries col.. of every sample, R samples at a time: the column of the
// table they read stays in the nearest cache from one tile to the next.
template <class Lanes, int R, int V>
KESTRON_KERNEL void sumColumns(const TermRows& rows, const TermSpace& space, int count, int col,
                               double* const sums[]) {
  for (int i0 = 0; i0 < count; i0 += R) {
    sumTileOf<Lanes, R, V>(rows, space, i0, std::min(R, count - i0), col, sums);
  }
}

// The sums of count samples into sums[i][0..rows.width-1], starting from
// space.start[i]: tiles of R samples and V vectors, then of single vectors,
// then the last entries of a row in Narrow vectors (of at most kLanes lanes,
// as the rows are padded to a multiple of it).
template <class Lanes, class Narrow, int R, int V>
KESTRON_KERNEL void sumTerms(const TermRows& rows, const TermSpace& space, int count,
                             double* const sums[]) {
  static_assert(kLanes % Narrow::kWidth == 0 && Lanes::kWidth % Narrow::kWidth == 0);
  constexpr int W = Lanes::kWidth;
  int col = 0;
  for (; col + V * W <= rows.width; col += V * W) {
    sumColumns<Lanes, R, V>(rows, space, count, col, sums);
  }
  for (; col + W <= rows.width; col += W) sumColumns<Lanes, R, 1>(rows, space, count, col, sums);
  for (; col < rows.width; col += Narrow::kWidth) {
    sumColumns<Narrow, R, 1>(rows, space, count, col, sums);
  }
}

// NOLINTEND(misc-definitions-in-headers)
