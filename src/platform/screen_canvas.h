#pragma once
// The BGI-style graphics facility: a 640 x 480 off-screen canvas with the
// standard 16-colour palette, lines, rectangles and the 8 x 8 bitmap font.
// The program's thread only draws into the canvas; a window thread owned by
// the facility shows it and serves the window's events.

#include <cstdint>
#include <new>
#include <string>

constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 480;

// Palette indices the program uses.
constexpr int kColourBlack = 0;
constexpr int kColourBlue = 1;
constexpr int kColourRed = 4;
constexpr int kColourYellow = 14;

// Opens the canvas (cleared to black; colour 15, thickness 1, current position
// (0, 0)) and the window titled "KESTRON", served on a thread of the facility.
// The video driver is SDL's default; when that fails and SDL_VIDEODRIVER is not
// set, SDL's "offscreen" and then "dummy" drivers are tried, so a figure is drawn
// off-screen only where no display is present, which the first such figure says
// on standard error. A display lost in the run (the server gone, the connection
// cut or killed by another client, or no answer from it for seconds) is said
// once on the console, and the figures from then on are drawn off-screen only;
// a window destroyed by another client is not a lost display. Without its
// module (kestron-window.so missing or damaged, said once on standard error)
// a figure has no canvas and is drawn nowhere; it still waits for its RETURN. driver and
// mode are in/out: on success they become 9 and 2 (VGA, 640 x 480); path is unused. Throws
// FigureMemoryShortage when too little memory is left to open a figure at all.
struct FigureMemoryShortage : std::bad_alloc {};
void openGraphics(int16_t& driver, int16_t& mode, const std::string& path);
// 0 after a successful openGraphics; -1 before the first one; -2 when no video
// driver could be initialised; -5 when the canvas could not be created.
int graphicsResult();
// true: later openGraphics calls draw into the canvas only and open no window
// (tests, where no display is wanted). false (the default): a window is opened.
void setGraphicsOffscreen(bool offscreenOnly);
// Palette indices 0..15; other values are taken modulo 16.
void setBackgroundColour(int colour);
// Fills the canvas with the background colour; the current position becomes (0, 0).
void clearWindow();
void setColour(int colour);
// thickness 1 is normal, 3 is thick; style and pattern: 0 (solid).
void setLineStyle(int style, int pattern, int thickness);
int maxX();
int maxY();
// Pixel coordinates may lie outside the canvas; lines are clipped to it.
void moveTo(int x, int y);
// Line from the current position to (x, y), both ends drawn; (x, y) becomes current.
void lineTo(int x, int y);
// Outline through the four corners in the current colour and thickness.
void drawRectangle(int x1, int y1, int x2, int y2);
// Text with its upper-left corner at the current position, 8 x 8 font, in the
// current colour; the current position does not move.
void outText(const std::string& text);
int textWidth(const std::string& text);   // 8 pixels per character
int textHeight(const std::string& text);  // 8 pixels
// Waits for the RETURN that closes a figure: a console line, or RETURN, Enter
// or Escape pressed in the window, or the window's close button, whichever
// comes first. Answers already waiting on the console are read first.
void waitForFigureReturn();
// Closes the window and ends its thread; the canvas keeps its pixels for
// inspection. Safe to call repeatedly and without an open window.
void closeGraphics();

// Inspection, for tests and screenshots: the palette index of a canvas pixel
// (-1 outside the canvas), and the canvas saved as a PNG file.
int canvasPixel(int x, int y);
bool saveCanvasPng(const std::string& path);
