#pragma once
// A figure file as a whole, apart from any dialogue: the ending of its name
// chooses the back end that writes it (paper_canvas.h), the PostScript/TeX
// writer (postscript.h) or cairo's PDF, SVG and PNG pages (paper_cairo.h).
// A fault is returned as its reason; the figure-file dialogue
// (dialogue/figure_file_dialogue.h) reports it.

#include <cstdint>
#include <string>

#include "graphics/paper_drawing.h"
#include "platform/file_access.h"
#include "platform/paper_canvas.h"

// A figure file being written, with the name the user gave it; it replaces
// an existing file of that name only once it is complete. The name's ending
// chooses the format: PostScript or Encapsulated PostScript text written into
// stream, or a PDF, SVG or PNG page that the cairo back end draws into it.
// The TeX form is for PostScript files only: the others hold the plain figure.
struct FigureFile : OutputFile {
  PaperFormat format = PaperFormat::postScript;
};

// Sets the format from figure.name and creates (or, once complete, replaces)
// the file: "" when it is open, else the reason.
std::string openFigureFile(FigureFile& figure);

// The whole figure file, once open: header, the drawing and the trailer
// (postscript.h); or, whatever texFormat says, for an EPS file the figure
// alone (writeEpsFigure), and for a PDF, SVG or PNG file the drawing on its
// page. The file is closed and put in its place: "" and figureNumber advanced
// by one, or else the reason (the file's or cairo's) with figureNumber as it
// was; an unfinished temporary file goes with the record.
std::string writeFigureToFile(FigureFile& figure, const PaperDrawing& drawing,
                              const std::string& caption, bool texFormat, int16_t& figureNumber);

// The file as a fault report names it: its format's title and its name.
std::string figureFileSubject(const FigureFile& figure);
