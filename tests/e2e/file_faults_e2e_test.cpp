// Files that fail, for every kind of file the real binary reads or writes: the
// fault is reported with the file's name and reason, nothing is written in its
// place, the state is kept and the dialogue goes on to EXIT.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "support/run_binary.h"
#include "support/scripted_console.h"
#include "support/transcript.h"

namespace {

namespace fs = std::filesystem;

enum class FileKind { dataIn, dataOut, postScript, trialsLog };

// The answers that reach the file of each kind, with NAME where its name is
// typed; each ends by saving the series (data files, figures) and leaving. A
// figure file that fails is asked for again: the empty name gives it up.
std::string answersFor(FileKind kind, const std::string& name) {
  const std::string readGood = "3\n1\ngood.txt\n\nn\n";
  const std::string saveAndLeave = "10\n1\nn\nafter.dat\n10\n3\n";
  switch (kind) {
    case FileKind::dataIn:
      return "\n" + readGood + "1\n" + name + "\n\n7\n" + saveAndLeave;
    case FileKind::dataOut:
      return "\n" + readGood + "7\n10\n1\nn\n" + name + "\n\n" + saveAndLeave;
    case FileKind::postScript:
      return "\n1\ny\nn\n12\n8\n" + readGood + "4\n\n" + name + "\n\n\n4\n\nok.ps\n7\n" +
             saveAndLeave;
    case FileKind::trialsLog: {
      // A table (a name ending in .csv) has the spread screen's pause as well.
      const bool table = name.size() >= 4 && name.substr(name.size() - 4) == ".csv";
      return "\n2\nY\nN\nY\n2\n1\n0.5\n0.5\n\n\nN\n\n9\n\nN\nY\n200\n2\n20\n" + name +
             "\n\n\n\n\n" + (table ? "\n" : "") + "10\n3\n";
    }
  }
  return "";
}

// A figure file is named for its format: PDF, SVG, PNG or PostScript.
std::string figureFormat(const std::string& name) {
  for (const char* format : {"PDF", "SVG", "PNG"}) {
    std::string ending = std::string(".") + format;
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending) {
      return format;
    }
  }
  return "PostScript";
}

std::string messageFor(FileKind kind, const std::string& name, const std::string& reason) {
  switch (kind) {
    case FileKind::dataIn:
      return "    The data file \"" + name + "\" " + reason + ".\n    The current data are kept.\n";
    case FileKind::dataOut:
      return "    The data file \"" + name + "\" could not be written: " + reason + ".\n";
    case FileKind::postScript:
      return "    The " + figureFormat(name) + " file \"" + name +
             "\" could not be written: " + reason + ".\n";
    case FileKind::trialsLog:
      if (name == "/dev/full") {
        return "    The file /dev/full could not be written completely: " + reason + ".\n";
      }
      return "    The file " + name + " cannot be created: " + reason +
             ". The results are shown on the screen only.\n";
  }
  return "";
}

struct FaultCase {
  const char* label;
  FileKind kind;
  const char* name;    // the name typed; made in the scratch folder by prepare
  const char* reason;  // as the message gives it
  bool asOtherUser;    // permissions: root would ignore them
};

// Lays out the scratch folder: the good series, and the faulty file the case names.
void prepare(const std::string& dir, const FaultCase& c) {
  std::ofstream(dir + "/good.txt") << "1\n2\n3\n";
  fs::create_directory(dir + "/folder");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0666), 0);
  ASSERT_EQ(mkfifo((dir + "/pipe.png").c_str(), 0666), 0);
  std::ofstream(dir + "/locked.txt") << "1\n";
  chmod((dir + "/locked.txt").c_str(), 0);
  for (const char* full : {"full.pdf", "full.svg", "full.png"}) {
    fs::create_symlink("/dev/full", dir + "/" + full);
  }
  fs::create_directory(dir + "/readonly");
  chmod((dir + "/readonly").c_str(), 0555);
  if (c.asOtherUser) chmod(dir.c_str(), 0777);
}

// The program and its two modules copied into dir, where another user can
// read them: the build folder may lie in a folder that only its owner may
// enter (a clone made in a folder of mktemp -d, say).
std::string programCopyIn(const std::string& dir) {
  const fs::path build = fs::path(KESTRON_BINARY).parent_path();
  const fs::path copy = fs::path(dir) / "program";
  fs::create_directory(copy);
  for (const char* name : {"kestron", "kestron-window.so", "kestron-paper.so"}) {
    fs::copy_file(build / name, copy / name);
  }
  chmod(copy.c_str(), 0755);
  return (copy / "kestron").string();
}

// The sanitizers' options of this run for the other user, each suppressions
// file they name copied into folder (the build's own may be out of its reach):
// "NAME=options" pairs for runKestron, none outside the sanitizer builds.
std::string sanitizerOptionsCopiedTo(const fs::path& folder) {
  std::string environment;
  for (const char* name : {"LSAN_OPTIONS", "TSAN_OPTIONS"}) {
    const char* value = std::getenv(name);
    if (value == nullptr) continue;
    std::string options = value;
    const std::string key = "suppressions=";
    const std::size_t at = options.find(key);
    if (at != std::string::npos) {
      const std::size_t from = at + key.size();
      const std::size_t end = options.find(':', from);
      const fs::path file = options.substr(from, end == std::string::npos ? end : end - from);
      const fs::path copy = folder / file.filename();
      fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
      options.replace(from, file.string().size(), copy.string());
    }
    environment += std::string(" ") + name + "='" + options + "'";
  }
  return environment;
}

class FileFaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FileFaultTest, ReportedKeptAndTheProgramGoesOn) {
  const FaultCase& c = GetParam();
  std::string launcher;
  std::string dir = scratchDirectory();
  prepare(dir, c);
  std::string binary = KESTRON_BINARY;
  std::string environment = "SDL_VIDEODRIVER=offscreen";
  if (c.asOtherUser && geteuid() == 0) {
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "no setpriv to run as an unprivileged user";
    }
    launcher = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    binary = programCopyIn(dir);
    environment += sanitizerOptionsCopiedTo(fs::path(binary).parent_path());
  }
  BinaryRun run = runKestron(answersFor(c.kind, c.name), dir, environment, launcher, "", binary);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, messageFor(c.kind, c.name, c.reason))) << run.transcript;
  // EXIT was reached through the answers, not by running out of them.
  const std::string leaving = "                      Select a number and press RETURN\n";
  EXPECT_EQ(run.transcript.rfind(leaving), run.transcript.size() - leaving.size());
  if (c.kind == FileKind::trialsLog) {
    EXPECT_TRUE(contains(run.transcript, "    root(2).argu = "));
    return;
  }
  EXPECT_EQ(readWholeFile(dir + "/after.dat"),
            "\r\n     1.00000\r\n     2.00000\r\n     3.00000\r\n");
  EXPECT_FALSE(fs::exists(dir + "/nofolder"));
  EXPECT_TRUE(fs::is_empty(dir + "/readonly"));
  EXPECT_TRUE(fs::is_empty(dir + "/folder"));
  if (c.kind == FileKind::postScript) {
    // The failed name was asked for again (and given up) before ok.ps.
    EXPECT_EQ(countOf(run.transcript, "    Name the PostScript File = "), 3) << run.transcript;
    // The failed figure took no number.
    EXPECT_TRUE(contains(readWholeFile(dir + "/ok.ps"), "%% Figure 1. "));
  }
}

constexpr char kPipeIn[] = "cannot be opened: it is a pipe, not a data file";
constexpr char kPipeOut[] = "it is a pipe that no program reads";

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FileFaultTest,
    testing::Values(
        FaultCase{"DataInMissing", FileKind::dataIn, "absent.txt",
                  "cannot be opened: No such file or directory", false},
        FaultCase{"DataInDirectory", FileKind::dataIn, "folder", "cannot be opened: Is a directory",
                  false},
        FaultCase{"DataInDevice", FileKind::dataIn, "/dev/zero",
                  "cannot be opened: it is a device, not a data file", false},
        FaultCase{"DataInPipe", FileKind::dataIn, "pipe", kPipeIn, false},
        FaultCase{"DataInNoPermission", FileKind::dataIn, "locked.txt",
                  "cannot be opened: Permission denied", true},
        FaultCase{"DataInReadFails", FileKind::dataIn, "/proc/self/mem",
                  "could not be read: Input/output error", false},
        FaultCase{"DataOutMissingFolder", FileKind::dataOut, "nofolder/out.dat",
                  "No such file or directory", false},
        FaultCase{"DataOutDirectory", FileKind::dataOut, "folder", "Is a directory", false},
        FaultCase{"DataOutPipe", FileKind::dataOut, "pipe", kPipeOut, false},
        FaultCase{"DataOutNoPermission", FileKind::dataOut, "readonly/out.dat", "Permission denied",
                  true},
        FaultCase{"DataOutDiskFull", FileKind::dataOut, "/dev/full", "No space left on device",
                  false},
        FaultCase{"FigureMissingFolder", FileKind::postScript, "nofolder/fig.ps",
                  "No such file or directory", false},
        FaultCase{"FigureDirectory", FileKind::postScript, "folder", "Is a directory", false},
        FaultCase{"FigurePipe", FileKind::postScript, "pipe", kPipeOut, false},
        FaultCase{"FigureNoPermission", FileKind::postScript, "readonly/fig.ps",
                  "Permission denied", true},
        FaultCase{"FigureDiskFull", FileKind::postScript, "/dev/full", "No space left on device",
                  false},
        FaultCase{"PdfFigureMissingFolder", FileKind::postScript, "nofolder/fig.pdf",
                  "No such file or directory", false},
        FaultCase{"SvgFigureNoPermission", FileKind::postScript, "readonly/fig.svg",
                  "Permission denied", true},
        FaultCase{"PngFigurePipe", FileKind::postScript, "pipe.png", kPipeOut, false},
        FaultCase{"PdfFigureDiskFull", FileKind::postScript, "full.pdf", "No space left on device",
                  false},
        FaultCase{"SvgFigureDiskFull", FileKind::postScript, "full.svg", "No space left on device",
                  false},
        FaultCase{"PngFigureDiskFull", FileKind::postScript, "full.png", "No space left on device",
                  false},
        FaultCase{"LogMissingFolder", FileKind::trialsLog, "nofolder/log",
                  "No such file or directory", false},
        FaultCase{"LogDirectory", FileKind::trialsLog, "folder", "Is a directory", false},
        FaultCase{"LogPipe", FileKind::trialsLog, "pipe", kPipeOut, false},
        FaultCase{"LogNoPermission", FileKind::trialsLog, "readonly/log", "Permission denied",
                  true},
        FaultCase{"LogDiskFull", FileKind::trialsLog, "/dev/full", "No space left on device",
                  false}),
    [](const testing::TestParamInfo<FaultCase>& param) { return param.param.label; });

// ---- A disk that runs full while a file is replaced ---------------------------

constexpr char kOldContent[] = "the old content\n";
constexpr char kWrittenName[] = "old.out";
constexpr mode_t kOldMode = 0640;

// The answers that write the file name (kWrittenName unless given) once and
// leave; pause answers the RETURN pause of a failed data or figure file (and
// gives up the figure's name asked again).
std::string answersWriting(FileKind kind, bool pause, const std::string& name = kWrittenName) {
  const std::string afterFault = pause ? "\n" : "";
  const std::string figureGivenUp = pause ? "\n\n" : "";
  const std::string readGood = "3\n1\ngood.txt\n\nn\n";
  switch (kind) {
    case FileKind::dataOut:
      return "\n" + readGood + "7\n10\n1\nn\n" + name + "\n" + afterFault + "10\n3\n";
    case FileKind::postScript:
      return "\n1\ny\nn\n12\n8\n" + readGood + "4\n\n" + name + "\n" + figureGivenUp + "7\n10\n3\n";
    case FileKind::trialsLog:
      return answersFor(FileKind::trialsLog, name);
    case FileKind::dataIn:
      break;
  }
  return "";
}

std::string failedWriteMessage(FileKind kind, const std::string& name) {
  const std::string reason = "No space left on device";
  if (kind != FileKind::trialsLog) return messageFor(kind, name, reason);
  return "    The file " + name + " could not be written completely: " + reason + ".\n";
}

std::string oldFileIn(const std::string& dir, const std::string& name = kWrittenName) {
  const std::string path = dir + "/" + name;
  std::ofstream(path) << kOldContent;
  chmod(path.c_str(), kOldMode);
  std::ofstream(dir + "/good.txt") << "1\n2\n3\n";
  return path;
}

mode_t permissions(const std::string& path) {
  struct stat status {};
  stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

struct FullDiskCase {
  const char* label;
  FileKind kind;
  int budget;  // the bytes the disk takes before it is full
  const char* name = kWrittenName;
};

class FullDiskTest : public testing::TestWithParam<FullDiskCase> {};

// The write fails for real (write() gives ENOSPC once the budget is spent):
// the failure is reported, the old file is left byte for byte with its
// permissions, and neither a partial nor a temporary file remains.
TEST_P(FullDiskTest, FailedWriteLeavesTheOldFileAndNoOther) {
  const FullDiskCase& c = GetParam();
  const std::string dir = scratchDirectory();
  const std::string path = oldFileIn(dir, c.name);
  const std::set<std::string> before = workFolderEntries(dir);
  const std::string environment = std::string("SDL_VIDEODRIVER=offscreen LD_PRELOAD=") +
                                  KESTRON_FAILING_WRITE +
                                  " KESTRON_WRITE_BUDGET=" + std::to_string(c.budget) +
                                  " ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0";
  BinaryRun run = runKestron(answersWriting(c.kind, true, c.name), dir, environment);
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_TRUE(contains(run.transcript, failedWriteMessage(c.kind, c.name))) << run.transcript;
  const std::string leaving = "                      Select a number and press RETURN\n";
  EXPECT_EQ(run.transcript.rfind(leaving), run.transcript.size() - leaving.size());
  EXPECT_EQ(readWholeFile(path), kOldContent);
  EXPECT_EQ(permissions(path), kOldMode);
  EXPECT_EQ(workFolderEntries(dir), before);
}

// Budgets of nothing at all and of part of the file (the figure file of the
// three values is about 1.5 KB, the log about 1 KB (its table 1.5 KB), the data file 40 bytes;
// the PDF about 3 KB, the SVG 8 KB, the PNG 33 KB).
INSTANTIATE_TEST_SUITE_P(
    EveryWrittenKind, FullDiskTest,
    testing::Values(FullDiskCase{"DataNothing", FileKind::dataOut, 0},
                    FullDiskCase{"DataPart", FileKind::dataOut, 20},
                    FullDiskCase{"FigureNothing", FileKind::postScript, 0},
                    FullDiskCase{"FigurePart", FileKind::postScript, 1000},
                    FullDiskCase{"PdfFigureNothing", FileKind::postScript, 0, "old.pdf"},
                    FullDiskCase{"PdfFigurePart", FileKind::postScript, 2000, "old.pdf"},
                    FullDiskCase{"SvgFigurePart", FileKind::postScript, 5000, "old.svg"},
                    FullDiskCase{"PngFigurePart", FileKind::postScript, 20000, "old.png"},
                    FullDiskCase{"LogNothing", FileKind::trialsLog, 0},
                    FullDiskCase{"LogPart", FileKind::trialsLog, 300},
                    FullDiskCase{"CsvLogNothing", FileKind::trialsLog, 0, "old.csv"},
                    FullDiskCase{"CsvLogPart", FileKind::trialsLog, 300, "old.csv"}),
    [](const testing::TestParamInfo<FullDiskCase>& param) { return param.param.label; });

// A write that succeeds replaces the old file whole and keeps its permissions;
// a name that is a symbolic link keeps the link and replaces what it leads
// to; a new file gets the permissions of any new file (0666 less the umask).
TEST(FileReplaceTest, ReplacedFileKeepsItsModeAndLinksAndNewFilesFollowTheUmask) {
  const std::string dir = scratchDirectory();
  const std::string path = oldFileIn(dir);
  BinaryRun run = runKestron(answersWriting(FileKind::dataOut, false), dir);
  EXPECT_EQ(run.exitStatus, 0);
  const std::string saved = "\r\n     1.00000\r\n     2.00000\r\n     3.00000\r\n";
  EXPECT_EQ(readWholeFile(path), saved);
  EXPECT_EQ(permissions(path), kOldMode);

  const std::string linked = scratchDirectory();
  oldFileIn(linked);
  fs::create_directory(linked + "/real");
  fs::rename(linked + "/" + kWrittenName, linked + "/real/data.txt");
  fs::create_symlink("real/data.txt", linked + "/" + kWrittenName);
  run = runKestron(answersWriting(FileKind::dataOut, false), linked);
  EXPECT_TRUE(fs::is_symlink(linked + "/" + kWrittenName));
  EXPECT_EQ(readWholeFile(linked + "/real/data.txt"), saved);
  EXPECT_EQ(permissions(linked + "/real/data.txt"), kOldMode);
  EXPECT_EQ(workFolderEntries(linked + "/real"), std::set<std::string>{"data.txt"});

  const std::string fresh = scratchDirectory();
  oldFileIn(fresh);
  fs::remove(fresh + "/" + kWrittenName);
  run = runKestron(answersWriting(FileKind::dataOut, false), fresh, "",
                   "sh -c 'umask 027; exec \"$0\"'");
  EXPECT_EQ(readWholeFile(fresh + "/" + kWrittenName), saved);
  EXPECT_EQ(permissions(fresh + "/" + kWrittenName), 0640u);
  EXPECT_EQ(workFolderEntries(fresh), (std::set<std::string>{"good.txt", kWrittenName}));
}

// A signal that ends the program while a file is being written (the log of
// 10000 band-limited trials on one thread, open for two seconds beside the
// old log): the signal handler removes the temporary, the old log stays.
TEST(FileReplaceTest, SignalWhileTheLogIsWrittenLeavesTheOldLogAndNoTemporary) {
  const std::string dir = scratchDirectory();
  std::ofstream(dir + "/log.txt") << kOldContent;
  setenv("KESTRON_THREADS", "1", 1);
  RunningKestron kestron;
  ASSERT_TRUE(kestron.start(dir, ""));
  unsetenv("KESTRON_THREADS");
  kestron.send(
      "\n2\nY\nN\nY\n2\n1\n0.3\n0.6\n\n\nN\n\n9\n\nY\n90\n512\nY\n0.3\n\nY\n2\n10000\n"
      "log.txt\n");
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  bool writing = false;
  while (!writing && std::chrono::steady_clock::now() < deadline) {
    for (const std::string& name : workFolderEntries(dir)) {
      if (name.rfind(".log.txt.", 0) == 0) writing = true;
    }
    if (!writing) usleep(1000);
  }
  ASSERT_TRUE(writing) << "the log's temporary never appeared";
  kill(kestron.pid, SIGTERM);
  kestron.finish();
  EXPECT_EQ(readWholeFile(dir + "/log.txt"), kOldContent);
  EXPECT_EQ(workFolderEntries(dir), (std::set<std::string>{"log.txt", "transcript.txt"}));
}

// ---- Files that can only be written over -----------------------------------

// The unprivileged user the in-place cases run as, and its group.
constexpr uid_t kOtherUser = 65534;
constexpr gid_t kOtherGroup = 65534;

enum class InPlaceFault {
  folderTakesNoFile,          // a root-owned 755 folder, the user's file
  folderTakesNoFileDiskFull,  // the same on a 64 KB tmpfs that is full
  bindMountedFile,            // the file is a mount point of its own (EBUSY)
  stickyFolder,               // another user's 0666 file in a 1777 folder (EPERM)
  renameCrossesFileSystems    // the rename fails with EXDEV
};

struct InPlaceCase {
  const char* label;
  InPlaceFault fault;
};

// Fills the file system of folder: a file grows until the disk takes no more.
void fillDisk(const std::string& folder) {
  std::ofstream filler(folder + "/filler", std::ios::binary);
  const std::string block(4096, '\0');
  while (filler.write(block.data(), block.size()) && filler.flush()) {
  }
}

// A series of 600 values: its figure, some 9 KB, needs more room than the
// one page the old file has on the disk.
void writeLongSeries(const std::string& dir) {
  std::ofstream series(dir + "/good.txt");
  for (int i = 1; i <= 600; ++i) series << i << "\n";
}

class InPlaceTest : public testing::TestWithParam<InPlaceCase> {
 protected:
  void TearDown() override {
    for (auto it = mounts.rbegin(); it != mounts.rend(); ++it) umount2(it->c_str(), MNT_DETACH);
  }
  // A folder of its own file system at path, or false (not root, no tmpfs).
  bool mountTmpfs(const std::string& path, const char* options) {
    fs::create_directory(path);
    if (mount("tmpfs", path.c_str(), "tmpfs", 0, options) != 0) return false;
    mounts.push_back(path);
    return true;
  }
  bool bindMount(const std::string& from, const std::string& to) {
    if (mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0) return false;
    mounts.push_back(to);
    return true;
  }
  std::vector<std::string> mounts;
};

// The figure of the long series as it is written to a new file in a plain folder.
std::string figureOfTheLongSeries() {
  const std::string dir = scratchDirectory();
  writeLongSeries(dir);
  runKestron(answersWriting(FileKind::postScript, false, "fig.ps"), dir);
  return readWholeFile(dir + "/fig.ps");
}

// The file is written in place: the new figure replaces the old content (and
// is cut to its own length), the file keeps its owner, and the folder holds
// no other file; a full disk refuses the write with its reason and leaves the
// old content whole.
TEST_P(InPlaceTest, OldFileIsReplacedWholeOrLeftAsItWas) {
  const InPlaceCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "making the faults needs root";
  const std::string dir = scratchDirectory();
  chmod(dir.c_str(), 0755);
  writeLongSeries(dir);
  std::string folder = dir + "/box";
  std::string file = folder + "/a.ps";
  std::string holder = file;  // the file whose content is checked
  std::string launcher;
  std::string binary = KESTRON_BINARY;
  std::string environment = "SDL_VIDEODRIVER=offscreen";
  uid_t owner = 0;
  switch (c.fault) {
    case InPlaceFault::folderTakesNoFile:
    case InPlaceFault::folderTakesNoFileDiskFull:
      ASSERT_TRUE(mountTmpfs(folder, "size=64k,mode=755")) << "no tmpfs";
      owner = kOtherUser;
      break;
    case InPlaceFault::bindMountedFile:
      fs::create_directory(folder);
      holder = dir + "/volume.ps";
      std::ofstream(holder) << kOldContent;
      break;
    case InPlaceFault::stickyFolder:
      fs::create_directory(folder);
      chmod(folder.c_str(), 01777);
      break;
    case InPlaceFault::renameCrossesFileSystems:
      fs::create_directory(folder);
      environment += std::string(" LD_PRELOAD=") + KESTRON_FAILING_RENAME +
                     " ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0";
      break;
  }
  std::ofstream(file) << kOldContent;
  if (c.fault == InPlaceFault::bindMountedFile) {
    ASSERT_TRUE(bindMount(holder, file));
  }
  if (c.fault == InPlaceFault::stickyFolder) chmod(file.c_str(), 0666);
  ASSERT_EQ(chown(file.c_str(), owner, owner), 0);
  if (owner != 0 || c.fault == InPlaceFault::stickyFolder) {
    launcher = "setpriv --reuid=" + std::to_string(kOtherUser) +
               " --regid=" + std::to_string(kOtherGroup) + " --clear-groups";
    binary = programCopyIn(dir);
    environment += sanitizerOptionsCopiedTo(fs::path(binary).parent_path());
  }
  const bool diskFull = c.fault == InPlaceFault::folderTakesNoFileDiskFull;
  if (diskFull) fillDisk(folder);
  const std::set<std::string> before = workFolderEntries(folder);
  const BinaryRun run = runKestron(answersWriting(FileKind::postScript, diskFull, file), dir,
                                   environment, launcher, "", binary);
  EXPECT_EQ(run.exitStatus, 0);
  const std::string leaving = "                      Select a number and press RETURN\n";
  EXPECT_EQ(run.transcript.rfind(leaving), run.transcript.size() - leaving.size());
  if (diskFull) {
    EXPECT_TRUE(
        contains(run.transcript, messageFor(FileKind::postScript, file, "No space left on device")))
        << run.transcript;
    EXPECT_EQ(readWholeFile(holder), kOldContent);
  } else {
    EXPECT_FALSE(contains(run.transcript, "could not be written")) << run.transcript;
    EXPECT_EQ(readWholeFile(holder), figureOfTheLongSeries());
  }
  struct stat status {};
  ASSERT_EQ(stat(holder.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, owner);
  EXPECT_EQ(workFolderEntries(folder), before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryFault, InPlaceTest,
    testing::Values(InPlaceCase{"FolderTakesNoNewFile", InPlaceFault::folderTakesNoFile},
                    InPlaceCase{"FolderTakesNoNewFileOnAFullDisk",
                                InPlaceFault::folderTakesNoFileDiskFull},
                    InPlaceCase{"BindMountedFile", InPlaceFault::bindMountedFile},
                    InPlaceCase{"OtherUsersFileInAStickyFolder", InPlaceFault::stickyFolder},
                    InPlaceCase{"RenameAcrossFileSystems", InPlaceFault::renameCrossesFileSystems}),
    [](const testing::TestParamInfo<InPlaceCase>& param) { return param.param.label; });

// A pipe that a program reads receives the data file whole.
TEST(FilePipeTest, PipeWithAReaderGetsTheWholeDataFile) {
  std::string dir = scratchDirectory();
  std::string pipe = dir + "/pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::ofstream(dir + "/good.txt") << "1\n2\n3\n";
  std::string reader = "cat '" + pipe + "' > '" + dir + "/received' &";
  ASSERT_EQ(std::system(reader.c_str()), 0);
  BinaryRun run = runKestron("\n3\n1\ngood.txt\n\nn\n7\n10\n1\nn\npipe\n10\n3\n", dir);
  EXPECT_EQ(run.exitStatus, 0);
  for (int wait = 0; wait < 100 && readWholeFile(dir + "/received").size() < 40; ++wait) {
    usleep(20000);
  }
  EXPECT_EQ(readWholeFile(dir + "/received"),
            "\r\n     1.00000\r\n     2.00000\r\n     3.00000\r\n");
}

}  // namespace
