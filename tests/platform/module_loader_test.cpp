// The check a module file passes before it is loaded: the module the build
// made, and copies of it cut short or changed as a damaged disk, a broken
// download or a file of another machine would leave them.
#include "platform/module_loader.h"

#include <elf.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <cstddef>
#include <fstream>
#include <string>

#include "platform/file_access.h"
#include "support/scripted_console.h"

namespace {

// The window module beside the test program (linked there by the build).
std::string builtModule() { return readWholeFile(executableFolder() + "/kestron-window.so"); }

std::string faultOfFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "cannot be opened";
  const std::string fault = moduleFileFault(fd);
  close(fd);
  return fault;
}

std::string faultOfBytes(const std::string& bytes) {
  const std::string path = scratchDirectory() + "/module.so";
  std::ofstream(path, std::ios::binary) << bytes;
  return faultOfFile(path);
}

using Header = ElfW(Ehdr);

std::string withMachine(std::string bytes, uint16_t machine) {
  bytes[offsetof(Header, e_machine)] = static_cast<char>(machine & 0xff);
  bytes[offsetof(Header, e_machine) + 1] = static_cast<char>(machine >> 8);
  return bytes;
}

TEST(ModuleFileTest, TheBuiltModuleIsSound) {
  const std::string module = builtModule();
  ASSERT_GT(module.size(), 5000u);
  EXPECT_EQ(faultOfBytes(module), "");
}

TEST(ModuleFileTest, DamagedCopiesAreRefusedWithTheirReason) {
  const std::string module = builtModule();
  ASSERT_GT(module.size(), 5000u);
  const uint16_t otherMachine = withMachine(module, EM_X86_64) == module ? EM_AARCH64 : EM_X86_64;
  const struct {
    const char* name;
    std::string bytes;
    const char* fault;
  } cases[] = {
      {"cut to 1000 bytes", module.substr(0, 1000), "it is cut short"},
      {"cut to 5000 bytes", module.substr(0, 5000), "it is cut short"},
      {"cut inside its program headers", module.substr(0, 100), "it is cut short"},
      {"cut inside its header", module.substr(0, 40), "it is cut short"},
      {"empty", "", "it is cut short"},
      {"text", std::string(200, 'x'), "it is not a shared library"},
      {"of another machine", withMachine(module, otherMachine),
       "it is made for another kind of machine"},
  };
  for (const auto& c : cases) EXPECT_EQ(faultOfBytes(c.bytes), c.fault) << c.name;
}

TEST(ModuleFileTest, AFolderIsNoModule) {
  EXPECT_EQ(faultOfFile(scratchDirectory()), "it is not a file");
}

}  // namespace
