// The tabulated sums' kernels, written once and included once per instruction
// set, inside a namespace of its own and a region compiled for that set. The
// file that includes it defines its Lanes struct (the vector type, kWidth,
// load, store, splat, addProduct) and TermSpace first.
// NOLINTBEGIN(misc-definitions-in-headers)

// The sums of samples i0..i0+R-1 at the columns of panels panel..panel+P-1,
// held in registers over every term; each panel's entries are read as a stream.
template <class Lanes, int R, int P>
KESTRON_KERNEL void sumTile(const TrigonometricTable& table, const TermSpace& space, int i0,
                            int panel, double* const sums[]) {
  constexpr std::ptrdiff_t W = Lanes::kWidth;  // an offset: a pointer moves by it
  constexpr int kPerPanel = static_cast<int>(kPanelWidth / W);
  constexpr int V = P * kPerPanel;
  static_assert(kPanelWidth % W == 0);
  typename Lanes::Vec sum[std::size_t{R}][std::size_t{V}];
  for (int r = 0; r < R; ++r) {
    for (int v = 0; v < V; ++v) sum[r][v] = Lanes::splat(space.start[i0 + r]);
  }
  const std::ptrdiff_t panelSize = static_cast<std::ptrdiff_t>(table.terms) * kPanelWidth;
  const double* const first = table.panels.get() + panel * panelSize;
  for (std::ptrdiff_t k = 0; k < table.terms; ++k) {
    typename Lanes::Vec entry[std::size_t{V}];
    for (int q = 0; q < P; ++q) {
      const double* const entries = first + q * panelSize + k * kPanelWidth;
      for (int u = 0; u < kPerPanel; ++u) entry[q * kPerPanel + u] = Lanes::load(entries + u * W);
    }
    for (int r = 0; r < R; ++r) {
      const typename Lanes::Vec weight = Lanes::splat(space.weight[i0 + r][k * space.weightStride]);
      for (int v = 0; v < V; ++v) sum[r][v] = Lanes::addProduct(sum[r][v], weight, entry[v]);
    }
  }
  for (int r = 0; r < R; ++r) {
    for (int v = 0; v < V; ++v) {
      Lanes::store(sums[i0 + r] + static_cast<std::ptrdiff_t>(panel) * kPanelWidth + v * W,
                   sum[r][v]);
    }
  }
}

// The tile of samples i0..i0+r-1 (1 <= r <= R) at the panels panel...
template <class Lanes, int R, int P>
KESTRON_KERNEL void sumTileOf(const TrigonometricTable& table, const TermSpace& space, int i0,
                              int r, int panel, double* const sums[]) {
  if constexpr (R > 1) {
    if (r < R) {
      sumTileOf<Lanes, R - 1, P>(table, space, i0, r, panel, sums);
      return;
    }
  }
  sumTile<Lanes, R, P>(table, space, i0, panel, sums);
}

// The panels panel.. of every sample, R samples at a time: the panels they
// read stay in the nearest cache from one tile of samples to the next.
template <class Lanes, int R, int P>
KESTRON_KERNEL void sumColumns(const TrigonometricTable& table, const TermSpace& space, int count,
                               int panel, double* const sums[]) {
  for (int i0 = 0; i0 < count; i0 += R) {
    sumTileOf<Lanes, R, P>(table, space, i0, std::min(R, count - i0), panel, sums);
  }
}

// The sums of count samples into sums[i][0..table.columns-1], starting from
// space.start[i]: tiles of R samples and P panels, then of single panels.
template <class Lanes, int R, int P>
KESTRON_KERNEL void sumTerms(const TrigonometricTable& table, const TermSpace& space, int count,
                             double* const sums[]) {
  const int panels = table.columns / kPanelWidth;
  int panel = 0;
  for (; panel + P <= panels; panel += P) sumColumns<Lanes, R, P>(table, space, count, panel, sums);
  for (; panel < panels; ++panel) sumColumns<Lanes, R, 1>(table, space, count, panel, sums);
}

// to[j] := 2 from[j] / n for j = 0..count-1, the scaling of fourierCoefficients
// (a product and then a quotient, each rounded), in this set's registers.
KESTRON_KERNEL void scaleSumsIn(const double* __restrict from, double* __restrict to, int count,
                                int n) {
  const auto points = static_cast<double>(n);
  for (int j = 0; j < count; ++j) to[j] = 2.0 * from[j] / points;
}

// The sums and alternating sums over t of count samples side by side in
// lanes (value t of sample i at lanes[t kMaxBatch + i]), each in the order of
// t, as startCoefficients takes them: in this set's registers.
KESTRON_KERNEL void laneStartSumsIn(const double* __restrict lanes, int n, double* __restrict sum,
                                    double* __restrict alternating) {
  double sums[kMaxBatch] = {};
  double alternatings[kMaxBatch] = {};
  for (int t = 0; t < n; ++t) {
    const double* const row = lanes + std::ptrdiff_t{t} * kMaxBatch;
    for (int i = 0; i < kMaxBatch; ++i) sums[i] += row[i];
    if (t % 2 == 0) {
      for (int i = 0; i < kMaxBatch; ++i) alternatings[i] += row[i];
    } else {
      for (int i = 0; i < kMaxBatch; ++i) alternatings[i] += -row[i];
    }
  }
  for (int i = 0; i < kMaxBatch; ++i) {
    sum[i] = sums[i];
    alternating[i] = alternatings[i];
  }
}

// NOLINTEND(misc-definitions-in-headers)
