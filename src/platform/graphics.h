#pragma once
// The BGI-style graphics facility: a 640 x 480 off-screen canvas with the
// standard 16-colour palette, lines, rectangles and the 8 x 8 bitmap font.
// The program's thread only draws into the canvas; a window thread owned by
// the facility shows it and serves the window's events.

#include <cstdint>
#include <string>

constexpr int kCanvasWidth = 640;
constexpr int kCanvasHeight = 480;

// Palette indices the program uses.
constexpr int kColourBlack = 0;
constexpr int kColourBlue = 1;
constexpr int kColourRed = 4;
constexpr int kColourYellow = 14;

// Opens the canvas and, where a display is available, the window titled
// "KESTRON". driver and mode are what the facility's detection proposes (in/out);
// path is unused. graphicsResult() tells whether it worked.
void openGraphics(int16_t& driver, int16_t& mode, const std::string& path);
// 0 after a successful openGraphics, anything else is a failure.
int graphicsResult();
void setBackgroundColour(int colour);
void clearWindow();
void setColour(int colour);
// thickness 1 is normal, 3 is thick; style and pattern: 0 (solid).
void setLineStyle(int style, int pattern, int thickness);
int maxX();
int maxY();
void moveTo(int x, int y);
void lineTo(int x, int y);
void drawRectangle(int x1, int y1, int x2, int y2);
// Text with its upper-left corner at the current position.
void outText(const std::string& text);
int textWidth(const std::string& text);   // 8 pixels per character
int textHeight(const std::string& text);  // 8 pixels
void closeGraphics();
void restoreTextMode();

// Inspection, for tests and screenshots: the palette index of a canvas pixel
// (-1 outside the canvas), and the canvas saved as a PNG file.
int canvasPixel(int x, int y);
bool saveCanvasPng(const std::string& path);
