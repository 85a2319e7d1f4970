#pragma once
// The loadable modules of the platform (the window's SDL code, cairo's pages),
// found where the program's build or installation put them.

// The address of symbol in the module file, looked for next to the running
// program, then in an installation's library folder (lib/kestron beside bin/),
// then at builtPath, where the build wrote it (the tests run from folders of
// their own). nullptr when it is in none of them; dlerror() then says why.
void* loadModuleSymbol(const char* file, const char* builtPath, const char* symbol);
