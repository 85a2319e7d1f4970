#pragma once
// The window side of the graphics facility: a thread that initialises SDL's
// video, owns the window titled "KESTRON", serves its events and shows the
// canvas. SDL wants every video call on the thread that initialised video, so
// the program's thread never makes one; it only draws into the canvas.
//
// A broken display never takes the program with it: a fatal X error (the
// server gone, the connection cut or killed) parks the window thread inside
// Xlib for good instead of letting Xlib end the process, and a window thread
// that the display leaves waiting (no reply for seconds) is abandoned where it
// is. Either way the display counts as lost for the rest of the run. An X
// protocol error (the window destroyed by another client) ends only that
// window's service: the next figure opens a new one.

#include "platform/window_module.h"

struct SDL_Surface;

// Starts the window thread unless it runs already and waits until it has
// answered, or until it is abandoned (then displayLost). wakeFd (non-blocking) receives the bytes
// of window_module.h while the window is served. A thread that runs already answers shown.
WindowStart startGraphicsWindow(int wakeFd);
// Ends the window thread: the window is destroyed and video shut down. Safe to
// call repeatedly and when no thread runs. A thread parked or abandoned on a
// lost display is let go; so is the thread itself when it calls (the program
// ending there). The wait is bounded: the thread is abandoned when it stops.
void stopGraphicsWindow();
// Whether a display was lost in this run (sticky).
bool graphicsDisplayLost();
// Whether the window thread is parked in Xlib or abandoned there: SDL's video
// must not be shut down then, since Xlib's lock on the lost display is held.
bool graphicsWindowParked();
// Whether a window thread was abandoned in this run (sticky): the canvas is
// then no longer drawn on (sdl_canvas.cpp).
bool graphicsWindowAbandoned();
// Whether the caller runs on the window thread.
bool onGraphicsWindowThread();
// Called after each drawing operation: the window shows the canvas again.
void notifyCanvasChanged();
// Copies the canvas, scaled to the target's size, into target (window thread).
void copyCanvasToSurface(SDL_Surface* target);
