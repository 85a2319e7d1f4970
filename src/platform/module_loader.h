#pragma once
// The loadable modules of the platform (the window's SDL code, cairo's pages),
// found only where the program's own build or installation put them.

#include <string>

// A module's table, or why there is none.
struct LoadedModule {
  void* symbol = nullptr;  // the table the module exports; nullptr when not loaded
  // Why the module could not be loaded, naming its file: "the window module
  // /x/kestron-window.so is damaged (...)", "... is missing (...)"; "" when loaded.
  std::string fault;
};

// Loads the module file (title: "window module", "paper module") and finds
// symbol in it. The file is looked for only in the running program's own
// folder (a build puts it there) and then in its installation's library folder
// (lib/kestron beside bin/): never in a folder compiled into the program, nor
// in the current one. The first of them that holds the file is used, and it
// is checked before it is loaded: a file that is not a shared library of this
// machine, or whose segments lie past its end (a cut copy, which the loader
// would map and fault on), is refused.
LoadedModule loadModule(const char* file, const char* title, const char* symbol);

// "" when the open file at fd is an ELF shared library of the machine the
// program runs on whose program headers and segments all lie within it;
// otherwise what is wrong, in a few words ("it is cut short").
std::string moduleFileFault(int fd);
