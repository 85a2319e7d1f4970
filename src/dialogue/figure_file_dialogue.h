#pragma once
// The figure file's dialogue: the question for its name, the note on the
// formats that hold the plain figure, and the reports of a file that cannot
// be created or written. The file itself is written by graphics/figure_file.h.

#include <cstdint>
#include <string>

#include "graphics/figure_file.h"
#include "graphics/paper_drawing.h"

// Asks "    Name the PostScript File = " and reads the name (readFileName:
// refused names are asked for again). An empty name gives false and nothing
// else happens. Otherwise creates (or replaces) the file; true when it is
// open. A file that cannot be created is reported with its format, its name
// and the reason, and gives false.
// An EPS, PDF, SVG or PNG name given while texFormat is on brings, when
// plainFigureNoted is false, the note that such files hold the plain figure
// and a RETURN pause, and sets plainFigureNoted. Without the two, no note.
bool figureFileDialogue(FigureFile& figure, bool texFormat, bool& plainFigureNoted);
bool figureFileDialogue(FigureFile& figure);
// Its two steps apart, for a figure whose file is named before it is drawn:
// the question (false for an empty name), and the creation of the named file.
bool askFigureFileName(FigureFile& figure, bool texFormat, bool& plainFigureNoted);
bool createFigureFile(FigureFile& figure);

// A whole figure file, once figureFileDialogue or createFigureFile has opened
// it (writeFigureToFile). False when it could not be written, the fault of
// the file or of cairo's reported with the file's format, name and reason;
// each file written advances figureNumber.
bool writeFigureFile(FigureFile& figure, const PaperDrawing& drawing, const std::string& caption,
                     bool texFormat, int16_t& figureNumber);
