// Roots typed in Cartesian or polar form.
#include "model/root_dialogues.h"

#include <string>

#include "dialogue/prompts.h"
#include "format/text.h"
#include "model/polar_form.h"
#include "model/root_tables.h"
#include "platform/console.h"

namespace {

const char kModulusRefusal[] = "    The modulus of the root must be less than unity";
// A root, or its product with the roots before it, beyond the range of reals.
const char kOverflowRefusal[] = "    The root is too large: the polynomial coefficients overflow";

std::string index(int j) { return formatInteger(j); }

void writeRealLine(const std::string& label, double value) {
  writeLine(label + formatReal(value, 8, 4));
}

void pressReturn() {
  writeLine();
  writeLine("    Press <RETURN> to continue");
  readLine();
}

// The heading that opens the complex roots or the real roots.
void writeRootHeading(int j, int16_t pairs) {
  if (j == 1 && pairs > 0) {
    writeLine("    Complex conjugate roots");
  } else if (j == 2 * pairs + 1) {
    writeLine("    Real roots");
  }
}

void listCartesian(int16_t order, const ComplexTable& roots) {
  for (int j = 1; j <= order; ++j) {
    writeRealLine("    root(" + index(j) + ").re = ", roots[j].re);
    writeRealLine("    root(" + index(j) + ").im = ", roots[j].im);
    writeLine();
  }
}

void listPolar(int16_t order, const PolarTable& polar) {
  for (int j = 1; j <= order; ++j) {
    writeRealLine("    rho(" + index(j) + ") = ", polar[j].rho);
    writeRealLine("    theta(" + index(j) + ") = ", polar[j].theta);
    writeLine();
  }
}

void refuse(const char* message) {
  beep(3);
  writeLine(message);
}

// The last root that the answers for root j fill.
int16_t lastRootOf(int j, bool complexPair) {
  return static_cast<int16_t>(complexPair ? j + 1 : j);
}

// One root, or one conjugate pair, in Cartesian form. A root is refused when
// it breaks the stability required, or when it or the product of the roots
// typed so far is not finite; then the same root is asked again.
void readCartesianRoot(int j, bool complexPair, ComplexTable& roots, bool checkStability) {
  for (;;) {
    writeLine("    Specify  root[" + index(j) + "].re");
    roots[j].re = readReal();
    if (complexPair) {
      writeLine("    Specify  root[" + index(j) + "].im");
      roots[j].im = readReal();
      roots[j + 1] = {roots[j].re, -roots[j].im};
    } else {
      roots[j].im = 0.0;
    }
    const double squaredModulus = roots[j].re * roots[j].re + roots[j].im * roots[j].im;
    if (checkStability && !(squaredModulus < 1.0)) {
      refuse(kModulusRefusal);
    } else if (!expandsFinitely(lastRootOf(j, complexPair), roots)) {
      refuse(kOverflowRefusal);
    } else {
      return;
    }
  }
}

// One root, or one conjugate pair, in polar form, refused as in the Cartesian
// form. roots[1..j-1] hold the roots accepted so far; the new ones are
// converted into roots[j..] to check the product.
void readPolarRoot(int j, bool complexPair, PolarTable& polar, ComplexTable& roots,
                   bool checkStability) {
  for (;;) {
    if (complexPair) {
      writeLine("    Specify  the argument theta[" + index(j) + "] in degrees");
      polar[j].theta = readReal();
      writeLine("    Specify  the modulus rho[" + index(j) + "]");
      polar[j].rho = readReal();
      polar[j + 1] = {-polar[j].theta, polar[j].rho};
    } else {
      writeLine("    Specify  the real root: root[" + index(j) + "]");
      polar[j].rho = readReal();
      polar[j].theta = 0.0;
    }
    if (checkStability && !(polar[j].rho * polar[j].rho < 1.0)) {
      refuse(kModulusRefusal);
      continue;
    }
    const int last = lastRootOf(j, complexPair);
    for (int k = j; k <= last; ++k) roots[k] = rootFromPolar(polar[k]);
    if (expandsFinitely(static_cast<int16_t>(last), roots)) return;
    refuse(kOverflowRefusal);
  }
}

// Roots 1..order in the order of the dialogue: the conjugate pairs first (one
// answer gives both roots of a pair), then the real roots, each group under its
// heading. readRoot(j, complexPair) reads root j, or the pair j, j+1.
template <typename ReadRoot>
void readRoots(int16_t order, int16_t pairs, ReadRoot readRoot) {
  for (int j = 1; j <= order;) {
    writeRootHeading(j, pairs);
    const bool complexPair = j <= 2 * pairs;
    readRoot(j, complexPair);
    j += complexPair ? 2 : 1;
  }
}

}  // namespace

void readOrderAndPairs(int16_t& order, int16_t& pairs) {
  writeLine("    What is the order of the polynomial?");
  order = readIntegerInRange(0, kMaxPolynomialOrder);
  writeLine();
  pairs = 0;
  if (order <= 1) return;
  do {
    writeLine("    How may pairs of complex conjugates?");
    pairs = readIntegerInRange(0, kMaxPolynomialOrder);
  } while (2 * pairs > order);
}

void rootsCartesianDialogue(int16_t& order, int16_t& pairs, ComplexTable& roots,
                            bool checkStability, PolarTable& polar) {
  readOrderAndPairs(order, pairs);
  readRoots(order, pairs, [&](int j, bool complexPair) {
    readCartesianRoot(j, complexPair, roots, checkStability);
  });
  writeLine();
  listCartesian(order, roots);
  pressReturn();
  for (int j = 1; j <= order; ++j) polar[j] = polarForm(roots[j], kTypedAxisThreshold);
  writeLine();
  for (int j = 1; j <= order; ++j) {
    writeRealLine("    root(" + index(j) + ").modu = ", polar[j].rho);
    writeRealLine("    root(" + index(j) + ").argu = ", polar[j].theta);
    writeLine();
  }
  pressReturn();
}

void rootsPolarDialogue(int16_t& order, int16_t& pairs, ComplexTable& roots, bool checkStability,
                        PolarTable& polar) {
  readOrderAndPairs(order, pairs);
  readRoots(order, pairs, [&](int j, bool complexPair) {
    readPolarRoot(j, complexPair, polar, roots, checkStability);
  });
  writeLine();
  listPolar(order, polar);
  pressReturn();
  for (int j = 1; j <= order; ++j) roots[j] = rootFromPolar(polar[j]);
  listCartesian(order, roots);
  pressReturn();
}
