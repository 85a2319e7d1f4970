#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

constexpr char kPipeWithoutReader[] = "it is a pipe that no program reads";
constexpr char kSocket[] = "it is a socket, not a file";
constexpr char kDiskDevice[] = "it is a disk device, not a file";

// The reason of a failed open with O_NONBLOCK: ENXIO is what a pipe without a
// reader (or a socket) gives; the kind of file then tells which.
std::string nonBlockingOpenFault(const std::string& name, int error) {
  struct stat status {};
  if (error == ENXIO && stat(name.c_str(), &status) == 0) {
    if (S_ISFIFO(status.st_mode)) return kPipeWithoutReader;
    if (S_ISSOCK(status.st_mode)) return kSocket;
  }
  return "";
}

}  // namespace

std::string systemReason(int error, const std::string& fallback) {
  return error != 0 ? std::strerror(error) : fallback;
}

std::string inputFileKindFault(const std::string& name) {
  struct stat status {};
  if (stat(name.c_str(), &status) != 0) return "";
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  // A device such as /dev/zero never ends: reading it would never return.
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "it is a device, not a data file";
  if (S_ISFIFO(status.st_mode)) return "it is a pipe, not a data file";
  if (S_ISSOCK(status.st_mode)) return "it is a socket, not a data file";
  return "";
}

std::string openOutputFile(const std::string& name, std::ios::openmode mode, std::ofstream& file,
                           const std::string& fallback) {
  // A first open that cannot wait tells a pipe without a reader at once; held
  // open meanwhile, it keeps a pipe's reader from seeing the end of its input
  // before the stream's own open has joined it.
  int probe = open(name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (probe < 0) {
    std::string refusal = nonBlockingOpenFault(name, errno);
    if (!refusal.empty()) return refusal;
  } else {
    struct stat status {};
    bool disk = fstat(probe, &status) == 0 && S_ISBLK(status.st_mode);
    if (disk) {
      close(probe);
      return kDiskDevice;
    }
  }
  errno = 0;
  file.open(name, mode | std::ios::out);
  int error = errno;
  if (probe >= 0) close(probe);
  if (file.is_open()) return "";
  return systemReason(error, fallback);
}

std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return program.parent_path().string();
}
