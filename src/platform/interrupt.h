#pragma once
// Ctrl-C at a terminal ends the main-menu item at work, not the program: the
// interrupt is noted (a flag, and a byte on a pipe that every wait of the
// console watches) and the item's own thread leaves its work by throwing
// Interrupted at the next point that looks, back to the main menu.
//
// Only while an item runs and only when the answers are typed at a terminal:
// at the main menu, with piped answers, or when an interrupt is already
// waiting (the item did not look in time), the signal ends the program.

// Thrown on the item's thread when an interrupt has come; the main menu
// catches it and puts the state back.
struct Interrupted {};

// Whether interrupts may end an item instead of the program (standard input
// is a terminal); set once, when the console is bound.
void allowInterrupts(bool allowed);
// Between these an interrupt ends the item instead of the program.
void beginInterruptibleWork();
// Interrupts end the program again; one that came is forgotten.
void endInterruptibleWork();

// For any thread: whether an interrupt has come and waits to be acted on.
bool interruptRequested();
// On the item's thread: throws Interrupted when one has come.
void throwIfInterrupted();
// Readable while an interrupt waits: watched beside standard input.
int interruptDescriptor();

// For the signal handler only (async-signal-safe): true when the interrupt
// is taken as the end of the item (the program goes on), false when the
// program is to end by it.
bool takeInterrupt();
