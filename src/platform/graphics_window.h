#pragma once
// The window side of the graphics facility: a thread that initialises SDL's
// video, owns the window titled "KESTRON", serves its events and shows the
// canvas. SDL wants every video call on the thread that initialised video, so
// the program's thread never makes one; it only draws into the canvas.

struct SDL_Surface;

// Starts the window thread unless it runs already and waits until the window
// exists. false: no video driver could be initialised (the thread has ended).
bool startGraphicsWindow();
// Ends the window thread: the window is destroyed and video shut down. Safe to
// call repeatedly and when no thread runs. Called on the window thread itself
// (the program ending from there), it only lets the thread go.
void stopGraphicsWindow();
// Whether the caller runs on the window thread.
bool onGraphicsWindowThread();
// Called after each drawing operation: the window shows the canvas again.
void notifyCanvasChanged();
// Copies the canvas, scaled to the target's size, into target (window thread).
void copyCanvasToSurface(SDL_Surface* target);
