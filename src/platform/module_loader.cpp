/*
 * Finds a module beside the running program or in its installation, checks the ELF headers and
 * only then gives the path to dlopen. loadModule walks the folders and opens the file; loadChecked
 * has moduleFileFault examine that descriptor before it loads the file and looks up the symbol.
 * Failures come back as text in LoadedModule::fault with a null symbol, ready to be shown to the
 * user.
 */
#include "platform/module_loader.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/file_access.h"

namespace {

// Where an installation keeps the modules, from the program's folder.
constexpr char kInstalledModuleFolder[] = KESTRON_INSTALLED_MODULE_FOLDER;

using Header = ElfW(Ehdr);
using ProgramHeader = ElfW(Phdr);

constexpr unsigned char kOwnClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOwnByteOrder =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB;

// A short read counts as a failure, so a file that ends inside the wanted bytes is refused. pread
// leaves the descriptor's own position alone.
bool readAt(int fd, void* into, std::size_t size, off_t offset) {
  return pread(fd, into, size, offset) == static_cast<ssize_t>(size);
}

// The machine of the running program, from its own file's header (EM_NONE
// when it cannot be read): a module is of this machine when it says the same.
ElfW(Half) ownMachine() {
  // Read once, at the first call; a failed read therefore leaves EM_NONE for the whole run.
  static const ElfW(Half) machine = [] {
    Header header{};
    const int fd = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ElfW(Half){EM_NONE};
    const bool read = readAt(fd, &header, sizeof header, 0);
    close(fd);
    return read ? header.e_machine : ElfW(Half){EM_NONE};
  }();
  return machine;
}

// Whether [offset, offset + size) lies within a file of fileSize bytes.
bool withinFile(uint64_t offset, uint64_t size, uint64_t fileSize) {
  // Subtracting instead of adding keeps huge header values from wrapping round: with fileSize
  // 1000, offset 900 and size 200, 200 <= 100 fails.
  return offset <= fileSize && size <= fileSize - offset;
}

// The order matters: the magic bytes come first because the other fields mean nothing without
// them, and the class before the later fields because Header has the layout of the program's own
// class.
std::string headerFault(const Header& header, uint64_t fileSize) {
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "it is not a shared library";
  if (header.e_ident[EI_CLASS] != kOwnClass || header.e_ident[EI_DATA] != kOwnByteOrder ||
      header.e_machine != ownMachine())
    return "it is made for another kind of machine";
  if (header.e_type != ET_DYN) return "it is not a shared library";
  if (header.e_phentsize != sizeof(ProgramHeader) || header.e_phnum == 0)
    return "its program headers are unreadable";
  if (!withinFile(header.e_phoff, uint64_t{header.e_phnum} * sizeof(ProgramHeader), fileSize))
    return "it is cut short";
  return "";
}

// The folders a module may come from, in the order they are tried.
std::vector<std::string> moduleFolders() {
  // Without the program's folder there is nowhere to look, and loadModule then reports the module
  // missing without naming places.
  const std::string own = executableFolder();
  if (own.empty()) return {};
  const std::string installed =
      (std::filesystem::path(own) / kInstalledModuleFolder).lexically_normal().string();
  return {own, installed};
}

LoadedModule refused(const char* title, const std::string& path, const std::string& why) {
  return {nullptr, std::string("the ") + title + " " + path + " " + why};
}

// Checks the file at path, then loads it and finds symbol.
LoadedModule loadChecked(int fd, const std::string& path, const char* title, const char* symbol) {
  const std::string fault = moduleFileFault(fd);
  if (!fault.empty()) return refused(title, path, "is damaged (" + fault + ")");
  // RTLD_LOCAL keeps the module's symbols from serving libraries loaded later. The handle is not
  // closed after success, so the returned pointer stays valid.
  void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
  void* found = handle == nullptr ? nullptr : dlsym(handle, symbol);
  if (found != nullptr) return {found, ""};
  // One call serves both failures, since dlerror tells of the latest one; it may give null, hence
  // the empty fallback.
  const char* reason = dlerror();
  return refused(title, path, std::string("cannot be loaded (") + (reason ? reason : "") + ")");
}

}  // namespace

std::string moduleFileFault(int fd) {
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return "it is not a file";
  const auto fileSize = static_cast<uint64_t>(status.st_size);
  Header header{};
  if (!readAt(fd, &header, sizeof header, 0)) return "it is cut short";
  std::string fault = headerFault(header, fileSize);
  if (!fault.empty()) return fault;
  // headerFault has already made sure that the table is not empty, has entries of this size and
  // lies within the file.
  std::vector<ProgramHeader> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), segments.size() * sizeof(ProgramHeader),
              static_cast<off_t>(header.e_phoff)))
    return "it is cut short";
  // p_filesz is compared, not p_memsz, which may rightly be larger: the rest is zero-filled
  // memory.
  for (const ProgramHeader& segment : segments) {
    if (!withinFile(segment.p_offset, segment.p_filesz, fileSize)) return "it is cut short";
  }
  return "";
}

LoadedModule loadModule(const char* file, const char* title, const char* symbol) {
  const std::vector<std::string> folders = moduleFolders();
  for (const std::string& folder : folders) {
    const std::string path = folder + "/" + file;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only an absent file sends the search on. Any other error, such as denied permission, ends
    // it, so a copy in the second folder never hides the trouble with the first.
    if (fd < 0 && errno == ENOENT) continue;
    if (fd < 0)
      return refused(title, path, std::string("cannot be read (") + std::strerror(errno) + ")");
    LoadedModule loaded = loadChecked(fd, path, title, symbol);
    close(fd);
    return loaded;
  }
  std::string where;
  // Folders A and B give "A nor in B", which the return below completes to "(neither in A nor in
  // B)".
  for (const std::string& folder : folders) where += (where.empty() ? "" : " nor in ") + folder;
  return {nullptr, std::string("the ") + title + " " + file + " is missing" +
                       (where.empty() ? "" : " (neither in " + where + ")")};
}
