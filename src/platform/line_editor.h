#pragma once
// Line editing of the answers typed at a terminal, through libedit: the keys
// of the usual line editors (arrows, Home/End, Ctrl-A/E/K/U/W, Backspace and
// Delete), a history of the answers kept across runs, and completion of file
// and folder names at the questions that ask for a file.
//
// The editor is used only when standard input and standard output are both
// terminals; input from a pipe or a file never comes here.

#include <string>

// Starts the editor on standard input and output and loads the history. False,
// with nothing changed, when the editor cannot be set up.
bool startLineEditor();

// Reads one line typed at the terminal; prompt is the part of the question
// already on the screen's last line (the editor writes it again when it
// redraws the line). fileNames switches Tab completion on for this line. The
// line is returned without its line end; a non-empty line goes into the
// history. False at the end of input (Ctrl-D on an empty line) or when the
// terminal cannot be read.
bool readEditedLine(const std::string& prompt, bool fileNames, std::string& line);

// Whether keys read from the terminal wait for the next line to be edited
// (typed ahead or pasted along with the line before): the next line must then
// be read by the editor, not from the terminal itself.
bool typedKeysWaiting();

// The history file: history in $XDG_STATE_HOME/kestron/, or in
// ~/.local/state/kestron/ when XDG_STATE_HOME is unset, empty or relative.
// Empty when neither that nor HOME is set.
std::string historyFilePath();

// For signal handlers only (async-signal-safe): the terminal's own modes again
// while a line is being edited, before the program stops or ends ...
void leaveEditingModes();
// ... and the editor's modes again after the program was continued, with the
// line being edited shown again as soon as the editor is back at work.
void resumeEditingModes();
// ... and, after the terminal changed its size, the editor told the new width.
void noteTerminalResized();
