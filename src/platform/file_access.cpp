#include "platform/file_access.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/interrupt.h"

namespace {

constexpr char kPipeWithoutReader[] = "it is a pipe that no program reads";
constexpr char kSocket[] = "it is a socket, not a file";
constexpr char kDiskDevice[] = "it is a disk device, not a file";

// Different temporary names tried before giving up: another file of the same
// name (say a second session writing beside this one) makes the next one be
// tried.
constexpr int kTemporaryAttempts = 100;
// The longest name a folder entry can have on the usual file systems.
constexpr std::size_t kMaxEntryName = 255;

// The temporary file being written, for the signal handler: a fixed buffer
// and a flag, so that it can be read with async-signal-safe calls only.
char pendingTemporary[PATH_MAX] = {};
volatile std::sig_atomic_t temporaryPending = 0;

void rememberTemporary(const std::string& temporary) {
  temporaryPending = 0;
  if (temporary.size() >= sizeof pendingTemporary) return;
  std::memcpy(pendingTemporary, temporary.c_str(), temporary.size() + 1);
  temporaryPending = 1;
}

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

bool isSymbolicLink(const std::string& name) {
  struct stat status {};
  return lstat(name.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// The file that a name ending in a symbolic link stands for, so that the link
// stays and its target is replaced; other names stand for themselves.
std::string linkTarget(const std::string& name) {
  if (!isSymbolicLink(name)) return name;
  char* resolved = realpath(name.c_str(), nullptr);
  if (resolved == nullptr) return name;
  std::string target = resolved;
  std::free(resolved);
  return target;
}

// A name beside target that no file is likely to have: ".name.XXXXXX" as
// other tools write theirs (".kestron.XXXXXX" when the name is too long).
std::string temporaryName(const std::string& target, unsigned attempt) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  if (base.size() + 8 > kMaxEntryName) base = "kestron";
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned long mixed = static_cast<unsigned long>(now.tv_nsec) ^
                        (static_cast<unsigned long>(getpid()) << 16) ^ (attempt * 2654435761UL);
  std::string suffix;
  const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  for (int i = 0; i < 6; ++i, mixed /= 36) suffix += digits[mixed % 36];
  return folder + "." + base + "." + suffix;
}

// Creates a new temporary file beside target, with the permissions of any new
// file (the umask applies); its descriptor, or -1 with errno set.
int createTemporary(const std::string& target, std::string& temporary) {
  // The signals that end the program wait while a temporary is made and
  // remembered, so that none can come between the two and leave it behind.
  sigset_t ending;
  sigset_t before;
  sigemptyset(&ending);
  for (int signalNumber : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending, signalNumber);
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  int descriptor = -1;
  for (unsigned attempt = 0; attempt < kTemporaryAttempts && descriptor < 0; ++attempt) {
    temporary = temporaryName(target, attempt);
    descriptor =
        open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0 && errno != EEXIST) break;
  }
  const int error = errno;
  if (descriptor >= 0) rememberTemporary(temporary);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  if (descriptor < 0) {
    temporary.clear();
    errno = error;
  }
  return descriptor;
}

// The replacement of an existing file keeps its owner (where the system lets
// this program give it away) and its permissions.
void takeOverAttributes(int descriptor, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    const int ignored = fchown(descriptor, old.st_uid, old.st_gid);
    (void)ignored;
  }
  const int ignored = fchmod(descriptor, old.st_mode & 07777);
  (void)ignored;
}

// Opens the stream on the temporary through its descriptor, so that it is
// this very file whatever happens to its name meanwhile.
void openOnDescriptor(OutputFile& file, int descriptor, std::ios::openmode mode) {
  file.stream.open("/proc/self/fd/" + std::to_string(descriptor), mode | std::ios::out);
  if (!file.stream.is_open()) file.stream.open(file.temporary, mode | std::ios::out);
}

void removeTemporary(OutputFile& file);

// Writes file.target through a temporary; replaced is the target's status when
// it exists (nullptr for a new file). 0 when the stream is open, else the
// error (-1: none given).
int openTemporary(OutputFile& file, std::ios::openmode mode, const struct stat* replaced) {
  const int descriptor = createTemporary(file.target, file.temporary);
  if (descriptor < 0) return errno;
  if (replaced != nullptr) takeOverAttributes(descriptor, *replaced);
  errno = 0;
  openOnDescriptor(file, descriptor, mode);
  const int error = errno;
  close(descriptor);
  if (file.stream.is_open()) return 0;
  removeTemporary(file);
  return error != 0 ? error : -1;
}

std::string openReason(int error, const std::string& fallback) {
  return error == 0 ? "" : systemReason(error > 0 ? error : 0, fallback);
}

void removeTemporary(OutputFile& file) {
  if (file.temporary.empty()) return;
  if (file.stream.is_open()) file.stream.close();
  temporaryPending = 0;
  unlink(file.temporary.c_str());
  file.temporary.clear();
}

// The temporary's content on the disk before it replaces the old file, so
// that a crash right after the replacement finds the new file whole. File
// systems that cannot sync (EINVAL) hold it as well as they can.
int syncTemporary(const std::string& temporary) {
  const int descriptor = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  const int error = fsync(descriptor) == 0 || errno == EINVAL ? 0 : errno;
  close(descriptor);
  return error;
}

// Why the temporary could not take the target's place, when the target itself
// may still be written over: a folder that takes no new file (EACCES), a file
// that is a mount point of its own (EBUSY: a bind-mounted file), another
// user's file in a folder with the sticky bit (EPERM), a name that leads to
// another file system (EXDEV).
bool writableInPlaceOnly(int error) {
  return error == EACCES || error == EBUSY || error == EPERM || error == EXDEV;
}

// Copies length bytes of source into target from the start.
int copyContent(int source, int target, off_t length) {
  std::vector<char> buffer(1 << 16);
  for (off_t at = 0; at < length;) {
    const ssize_t got = pread(source, buffer.data(), buffer.size(), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : EIO;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put =
          pwrite(target, buffer.data() + done, static_cast<std::size_t>(got - done), at + done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return put < 0 ? errno : EIO;
      done += put;
    }
    at += got;
  }
  return 0;
}

// Writes the whole content of source over the file called target, which
// keeps its own name, owner and permissions. The new size is reserved first,
// without cutting the old content, so that a full disk refuses the write
// while the old file is still whole; only then is it overwritten and cut to
// the new length.
int writeInPlace(int source, const std::string& target) {
  struct stat staged {};
  if (fstat(source, &staged) != 0) return errno;
  // Opened for reading too where it may be: on a file system that cannot
  // reserve space itself, the C library reserves it by reading the file.
  int descriptor = open(target.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0 && errno == EACCES) {
    descriptor = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  }
  if (descriptor < 0) return errno;
  int error = staged.st_size > 0 ? posix_fallocate(descriptor, 0, staged.st_size) : 0;
  // No room can be reserved there for a file that may not be read: it is
  // written over as before.
  if (error == EBADF) error = 0;
  if (error == 0) error = copyContent(source, descriptor, staged.st_size);
  if (error == 0 && ftruncate(descriptor, staged.st_size) != 0) error = errno;
  if (error == 0 && fsync(descriptor) != 0 && errno != EINVAL) error = errno;
  if (close(descriptor) != 0 && error == 0) error = errno;
  return error;
}

// The content of a file written in place is gathered in memory first (an
// anonymous file), so that its size is known before the old file is touched.
int openStaging(OutputFile& file, std::ios::openmode mode) {
  file.staging = memfd_create("kestron-in-place", MFD_CLOEXEC);
  if (file.staging < 0) return errno;
  errno = 0;
  file.stream.open("/proc/self/fd/" + std::to_string(file.staging), mode | std::ios::out);
  if (file.stream.is_open()) return 0;
  const int error = errno;
  close(file.staging);
  file.staging = -1;
  return error != 0 ? error : -1;
}

void closeStaging(OutputFile& file) {
  if (file.staging < 0) return;
  close(file.staging);
  file.staging = -1;
}

// The temporary that could not be renamed, written over the target instead.
int writeTemporaryInPlace(const OutputFile& file) {
  const int source = open(file.temporary.c_str(), O_RDONLY | O_CLOEXEC);
  if (source < 0) return errno;
  const int error = writeInPlace(source, file.target);
  close(source);
  return error;
}

}  // namespace

OutputFile::~OutputFile() {
  removeTemporary(*this);
  closeStaging(*this);
}

std::string systemReason(int error, const std::string& fallback) {
  return error != 0 ? std::strerror(error) : fallback;
}

std::string pathOfName(const std::string& name) {
  if (name.empty() || name[0] != '~') return name;
  const std::size_t slash = name.find('/');
  const std::string user =
      name.substr(1, slash == std::string::npos ? std::string::npos : slash - 1);
  std::string home;
  if (user.empty()) {
    const char* variable = std::getenv("HOME");
    if (variable != nullptr && *variable != '\0') {
      home = variable;
    } else if (const passwd* entry = getpwuid(getuid())) {
      home = entry->pw_dir;
    }
  } else if (const passwd* entry = getpwnam(user.c_str())) {
    home = entry->pw_dir;
  }
  if (home.empty()) return name;  // no such user: the name stands for itself
  return slash == std::string::npos ? home : home + name.substr(slash);
}

std::string inputFileKindFault(const std::string& name) {
  struct stat status {};
  if (stat(pathOfName(name).c_str(), &status) != 0) return "";
  if (S_ISDIR(status.st_mode)) return std::strerror(EISDIR);
  // A device such as /dev/zero never ends: reading it would never return.
  if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) return "it is a device, not a data file";
  if (S_ISFIFO(status.st_mode)) return "it is a pipe, not a data file";
  if (S_ISSOCK(status.st_mode)) return "it is a socket, not a data file";
  return "";
}

std::string openOutputFile(OutputFile& file, std::ios::openmode mode, const std::string& fallback) {
  removeTemporary(file);
  closeStaging(file);
  const std::string path = pathOfName(file.name);
  file.target = path;
  // A first open that cannot wait tells a pipe without a reader at once; held
  // open meanwhile, it keeps a pipe's reader from seeing the end of its input
  // before the stream's own open has joined it. It empties nothing.
  int probe = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const int probeError = errno;
  struct stat status {};
  if (probe < 0) {
    std::string refusal = nonBlockingOpenFault(path, probeError);
    if (!refusal.empty()) return refusal;
    if (probeError != ENOENT) return systemReason(probeError, fallback);
    // A new file; a link that leads nowhere is written through, as before.
    if (!isSymbolicLink(path)) return openReason(openTemporary(file, mode, nullptr), fallback);
  } else if (fstat(probe, &status) == 0 && S_ISBLK(status.st_mode)) {
    close(probe);
    return kDiskDevice;
  } else if (S_ISREG(status.st_mode)) {
    close(probe);
    probe = -1;
    file.target = linkTarget(path);
    const int error = openTemporary(file, mode, &status);
    // A folder that takes no new file, holding a file that may be written:
    // the file is written in place, as it only can be.
    if (error != EACCES) return openReason(error, fallback);
    file.target = path;
    return openReason(openStaging(file, mode), fallback);
  }
  // Pipes with a reader and character devices are written as they are.
  errno = 0;
  file.stream.open(path, mode | std::ios::out);
  const int error = errno;
  if (probe >= 0) close(probe);
  if (file.stream.is_open()) return "";
  return systemReason(error, fallback);
}

std::string finishOutputFile(OutputFile& file, const std::string& fallback) {
  // A write that failed on the way keeps the errno of that failure; else the
  // close, which flushes the last of the buffer, is checked on its own.
  if (!file.stream.fail()) errno = 0;
  file.stream.close();
  int error = errno;
  if (file.stream.fail()) {
    removeTemporary(file);
    closeStaging(file);
    return systemReason(error, fallback);
  }
  if (file.staging >= 0) {
    error = writeInPlace(file.staging, file.target);
    closeStaging(file);
    return error != 0 ? systemReason(error, fallback) : "";
  }
  if (file.temporary.empty()) return "";
  // An interrupted item leaves the old file as it was.
  if (interruptRequested()) {
    removeTemporary(file);
    throw Interrupted{};
  }
  error = syncTemporary(file.temporary);
  if (error == 0 && rename(file.temporary.c_str(), file.target.c_str()) != 0) error = errno;
  if (error == 0) {
    temporaryPending = 0;
    file.temporary.clear();
    return "";
  }
  if (writableInPlaceOnly(error)) error = writeTemporaryInPlace(file);
  removeTemporary(file);
  return error != 0 ? systemReason(error, fallback) : "";
}

void removeUnfinishedOutputFile() {
  if (temporaryPending) unlink(pendingTemporary);
}

std::string executableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "";
  return program.parent_path().string();
}
