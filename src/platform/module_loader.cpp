/*
 * Finds a module's exported symbol by trying candidate paths in turn; the first one that yields a
 * non-null address wins.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>

#include <string>

#include "platform/file_access.h"

namespace {

// Where an installation keeps the modules, from the program's folder.
constexpr char kInstalledModuleFolder[] = KESTRON_INSTALLED_MODULE_FOLDER;

void* symbolOf(const std::string& path, const char* symbol) {
  // The handle is neither kept nor closed, so an address found through it stays valid for the rest
  // of the run.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  return handle == nullptr ? nullptr : dlsym(handle, symbol);
}

}  // namespace

void* loadModuleSymbol(const char* file, const char* builtPath, const char* symbol) {
  const std::string folder = executableFolder() + "/";
  void* found = symbolOf(folder + file, symbol);
  if (found == nullptr) found = symbolOf(folder + kInstalledModuleFolder + "/" + file, symbol);
  if (found == nullptr) found = symbolOf(builtPath, symbol);
  return found;
}
