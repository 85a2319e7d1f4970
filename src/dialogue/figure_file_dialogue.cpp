/*
 * Carries a figure file through naming, creation and writing, in that order, and turns each fault
 * text into a report and a false result. The name fixes the format, which decides whether the note
 * is due. The figure and the note's flag belong to the caller, so the steps can run apart.
 */
#include "dialogue/figure_file_dialogue.h"

#include "dialogue/prompts.h"
#include "platform/console.h"
#include "platform/paper_canvas.h"

namespace {

// The note given once in a run, at the first EPS, PDF, SVG or PNG file named
// while the TeX switch is on (ProgramState's plainFigureNoted).
const char* const kPlainFigureNote[] = {
    "    The TeXtures format is for PostScript files only:",
    "    EPS, PDF, SVG and PNG files hold the plain figure.",
};

void reportFigureFault(const FigureFile& figure, const std::string& reason) {
  reportFileFault(figureFileSubject(figure), "could not be written", reason);
}

void notePlainFigure(const FigureFile& figure, bool texFormat, bool& plainFigureNoted) {
  if (!texFormat || figure.format == PaperFormat::postScript || plainFigureNoted) return;
  // Set before the file is created, so a second name asked for after a failed creation does not
  // bring the note again.
  plainFigureNoted = true;
  writeLine();
  for (const char* line : kPlainFigureNote) writeLine(line);
  writeLine();
  waitForReturn(kReturnWidthUnderText);
}

// True for no fault; a fault is reported.
bool reportedFault(const FigureFile& figure, const std::string& fault) {
  // Both callers pass the text their file operation returned; empty means success.
  if (fault.empty()) return true;
  reportFigureFault(figure, fault);
  return false;
}

}  // namespace

bool figureFileDialogue(FigureFile& figure, bool texFormat, bool& plainFigureNoted) {
  return askFigureFileName(figure, texFormat, plainFigureNoted) && createFigureFile(figure);
}

bool figureFileDialogue(FigureFile& figure) {
  // Only fills the parameter: with texFormat false the note returns before reading it.
  bool noted = false;
  return figureFileDialogue(figure, false, noted);
}

bool askFigureFileName(FigureFile& figure, bool texFormat, bool& plainFigureNoted) {
  figure.name = readFileName("    Name the PostScript File = ");
  // Overwritten even for an empty name, so false does not leave the figure as it was.
  figure.format = paperFormatOfName(figure.name);
  if (figure.name.empty()) return false;
  notePlainFigure(figure, texFormat, plainFigureNoted);
  return true;
}

bool createFigureFile(FigureFile& figure) { return reportedFault(figure, openFigureFile(figure)); }

bool writeFigureFile(FigureFile& figure, const PaperDrawing& drawing, const std::string& caption,
                     bool texFormat, int16_t& figureNumber) {
  return reportedFault(figure,
                       writeFigureToFile(figure, drawing, caption, texFormat, figureNumber));
}
