#pragma once
// PostScript and TeX (Textures) figure files: the paper form of every screen
// figure, in the paper frame `page` (points of 1/72 inch, x1 = y1 = 0, width
// W = x2, height Hp = y2, y grows upward).
//
// A figure file is, in this order: header, axes and marks, curves, trailer.
// Plain files are complete PostScript programs; with texFormat on, the
// PostScript sits in a \special followed by the TeX lines that reserve the
// space and set the numbered caption.
//
// Number formats: int:w is an integer right-aligned in w columns, real:w a
// fixed-point real with two decimals right-aligned in w columns (both grow
// when needed). Every line ends with a single line feed. No writer puts nan or
// inf into a file: coordinates are kept finite and within +-1e5 points.

#include <fstream>
#include <ostream>
#include <string>

#include "numeric/vector.h"
#include "records/arma_model.h"
#include "records/plot_frame.h"
#include "records/series.h"

// A figure file being written, with the name the user gave it.
struct FigureFile {
  std::ofstream stream;
  std::string name;
};

// ---- The file as a whole ------------------------------------------------------

// Asks "    Name the PostScript File = " and reads the name (readFileName:
// refused names are asked for again). An empty name gives false and nothing
// else happens. Otherwise creates (or replaces) the
// file; true when it is open. A file that cannot be created is reported with
// its name and the reason, and gives false.
bool figureFileDialogue(FigureFile& figure);
// Its two steps apart, for a figure whose file is named before it is drawn:
// the question (false for an empty name), and the creation of the named file.
bool askFigureFileName(FigureFile& figure);
bool createFigureFile(FigureFile& figure);

// figureFileDialogue and, when the file is created, its header. False when
// no file is written.
bool beginFigureFile(FigureFile& figure, const PageSettings& page, bool texFormat);

// The header: the plain form's "%!PS-Adobe-2.0" lines with the bounding box of
// the figure translated by (160, 560), or "\special{postscript"; then the 30
// lines of the mark procedures showxhatch, showyhatch and showqhatch; then the
// translation of the frame onto the page (TeX: centred in a 12 cm box).
void writeFigureHeader(std::ostream& file, const PageSettings& page, bool texFormat);

// The trailer: "showpage" and the closing comments with "Figure n." and the
// caption, or, in TeX form, the box of Hp + 35 points and the caption
// paragraph. n is figureNumber, which is then advanced by one.
void writeFigureTrailer(std::ostream& file, const PageSettings& page, const std::string& caption,
                        bool texFormat, int16_t& figureNumber);

// Writes the trailer, closes the file and checks that everything reached it.
// On success figureNumber is advanced and true returned; on a failed write or
// close the fault is reported with the file's name and reason, figureNumber
// stays as it was and false is returned.
bool finishFigureFile(FigureFile& figure, const PageSettings& page, const std::string& caption,
                      bool texFormat, int16_t& figureNumber);

// ---- Axes and marks -----------------------------------------------------------

enum class MarkKind : uint8_t {
  xAxis,  // "showxhatch": tick upward, label centred 20 points below; x advances
  yAxis,  // "showyhatch": tick rightward, label ending 15 points left; y advances
};

// One line per mark value v = start, start + valueStep, ... while
// |v| <= |end| (at most kMaxMarks): real:5 of x, real:5 of y, the label in
// parentheses and the procedure name. x (xAxis) or y (yAxis) advances by step
// points after each mark, accumulated as a real.
void writeAxisMarks(std::ostream& file, MarkKind kind, double x, double y, double valueStep,
                    double start, double end, double step);

// As the yAxis row, with x and y written as real:3 (the spectrum figures).
void writeSpectrumValueMarks(std::ostream& file, double x, double y, double valueStep, double start,
                             double end, double step);

// Outline, zero lines, marks and labels of a series figure, by the same range
// rules as the screen axes but with positions left as reals. Writes the
// series' plot range (yPlotMin, yPlotMax, xPlotMin, xPlotMax) and the page's
// origin: originX the zero position, originY the zero level (kept within the
// 16-bit range when zero lies far outside the frame). xMin and xMax are used
// as they stand: the screen figure has already applied the remembered range.
void writeSeriesAxes(std::ostream& file, Series& series, PageSettings& page);

// Integer outline and vertical marks of a periodogram or spectrum figure from
// 0 to 1.2 yMax. Writes the plot range and the page's origin (x1, y1).
void writeSpectrumAxes(std::ostream& file, Series& descriptor, PageSettings& page);

// "0", "p/4", "p/2", "3p/4", "p" (pi in the Symbol font) under the quarters of
// the bottom edge.
void writeFrequencyLabels(std::ostream& file, const PageSettings& page);

// The paper form of openSpectrumFigure: writeSpectrumAxes, then writeFrequencyLabels.
void writeSpectrumFrame(std::ostream& file, Series& descriptor, PageSettings& page);

// ---- Curves -------------------------------------------------------------------

// values[0..length-1] spread evenly from x1 to x2, value v at originY +
// Hp v / (yPlotMax - yPlotMin), unclipped. The path is written from the last
// point back to the first, eight pairs a line. One value is drawn as a level
// line across the frame; no values, or no plot range, write nothing.
void writeSeriesCurve(std::ostream& file, const Series& series, const PageSettings& page,
                      const Vector& values);

// The periodogram ordinates I[0..H] (H = the descriptor's length) as on the
// screen: I[j] at x1 + j W / H, at originY + Hp I[j] / (yPlotMax - yPlotMin),
// lowered to the top edge when above it (only I[H], which does not enter the
// range, can be). Written as a series curve is, from I[H] back to I[0].
void writePeriodogramCurve(std::ostream& file, const Series& descriptor, const PageSettings& page,
                           const Vector& ordinates);

// W + 1 values (one per point of the width, W <= kDataMaxIndex) from the
// page's origin, scaled by the plot range, values above the frame lowered
// to its top edge. Nothing is written without a plot range.
void writeSpectrumCurve(std::ostream& file, const Series& descriptor, const PageSettings& page,
                        const Vector& values);

// The band-limited spectrum on the fine grid: N + 1 values (N = the
// descriptor's length, at most kDataMaxIndex) at x = j step, where step is
// 0.25, 0.5 or 1 as bandLimit / 180 is below 0.25, below 0.5 or above, and
// N step = nint(W bandLimit / 180). Unclipped.
void writeBandLimitedCurve(std::ostream& file, const ArmaModel& model, const Series& descriptor,
                           const Vector& values, const PageSettings& page);

// A vertical line at x = W bandLimit / 180 from the bottom to the top edge,
// after "0.5 setlinewidth", which stays in force for the rest of the file.
void writeBandLimitMarker(std::ostream& file, const PageSettings& page, const ArmaModel& model);

// ---- Grey curves under a figure's own -------------------------------------------

// "0.5 setlinewidth" and "0.5 setgray": thin grey lines for curves written
// before the axes, which would set the origin; the page's origin is set here
// to the corner (x1, y1), where the spectrum axes put it.
void beginGreyCurves(std::ostream& file, PageSettings& page);

// One grey curve: "newpath", then the spectrum curve.
void writeGreySpectrumCurve(std::ostream& file, const Series& descriptor, const PageSettings& page,
                            const Vector& values);

// "0.0 setgray" and "1.0 setlinewidth": black lines of normal width again.
void endGreyCurves(std::ostream& file);

// ---- Complete series figures ----------------------------------------------------

// The whole paper figure of a data series in page: asks for the file name,
// then writes header, axes, curve and trailer. An empty name writes nothing;
// each file written advances figureNumber.
void writeSeriesFigureFile(Series& series, const Vector& values, const std::string& caption,
                           PageSettings& page, bool texFormat, int16_t& figureNumber);

// The same with two curves, values1 then values2, both on the scale of the
// one series descriptor (a series and its trend).
void writeTwoSeriesFigureFile(Series& series, const Vector& values1, const Vector& values2,
                              const std::string& caption, PageSettings& page, bool texFormat,
                              int16_t& figureNumber);
