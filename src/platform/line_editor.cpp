#include "platform/line_editor.h"

#include <dirent.h>
#include <dlfcn.h>
#include <histedit.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/file_access.h"

namespace {

// Enough for weeks of sessions, small enough to load and save at once.
constexpr int kHistoryLines = 1000;
// The library's name as Debian and most systems install it.
constexpr char kEditLibrary[] = "libedit.so.2";
// A history file larger than a thousand lines can be is not ours: it is
// neither loaded (which could take long) nor overwritten.
constexpr off_t kLargestHistoryFile = 1 << 20;

struct LineEditor {
  EditLine* editLine = nullptr;
  History* history = nullptr;
  std::string historyPath;
  std::string prompt;
  bool fileNames = false;
};

LineEditor editor;

// libedit, loaded when the editor starts: a run whose answers come from a
// pipe or a file never loads it, nor the three libraries under it (loading
// them took a good part of every start).
struct EditLibrary {
  decltype(&el_init) init = nullptr;
  decltype(&el_end) end = nullptr;
  decltype(&el_gets) gets = nullptr;
  decltype(&el_set) set = nullptr;
  decltype(&el_line) line = nullptr;
  decltype(&el_insertstr) insertString = nullptr;
  decltype(&el_resize) resize = nullptr;
  decltype(&history_init) historyInit = nullptr;
  decltype(&::history) history = nullptr;
};

EditLibrary edit;

// The library's function called name, as a pointer of the type of to.
template <class Function>
bool bindFunction(void* library, const char* name, Function& to) {
  to = reinterpret_cast<Function>(dlsym(library, name));
  return to != nullptr;
}

// Loads libedit (once; it stays for the whole run). False when it is missing
// or lacks a function: the answers are then read as from a pipe.
bool loadEditLibrary() {
  void* library = dlopen(kEditLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return false;
  EditLibrary found;
  if (bindFunction(library, "el_init", found.init) && bindFunction(library, "el_end", found.end) &&
      bindFunction(library, "el_gets", found.gets) && bindFunction(library, "el_set", found.set) &&
      bindFunction(library, "el_line", found.line) &&
      bindFunction(library, "el_insertstr", found.insertString) &&
      bindFunction(library, "el_resize", found.resize) &&
      bindFunction(library, "history_init", found.historyInit) &&
      bindFunction(library, "history", found.history)) {
    edit = found;
    return true;
  }
  dlclose(library);
  return false;
}

// Shared with the signal handlers.
volatile std::sig_atomic_t editingLine = 0;
volatile std::sig_atomic_t redisplayPending = 0;
volatile std::sig_atomic_t resizePending = 0;
struct termios terminalModes;
struct termios editingModes;

char* currentPrompt(EditLine*) { return editor.prompt.data(); }

// A history file is only read or written when it is a plain file of a
// plausible size (or, for writing, absent): a device or a FIFO in its place
// must not hold the program up.
bool usableHistoryFile(const std::string& path, bool mayBeAbsent) {
  struct stat status;
  if (stat(path.c_str(), &status) != 0) return mayBeAbsent && errno == ENOENT;
  return S_ISREG(status.st_mode) && status.st_size <= kLargestHistoryFile;
}

// Creates the folders of the history path one by one (0700: the answers are
// the user's own); a folder that cannot be made only means no history file.
void makeHistoryFolder(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    mkdir(path.substr(0, slash).c_str(), 0700);
  }
}

void loadHistory() {
  HistEvent event;
  edit.history(editor.history, &event, H_SETSIZE, kHistoryLines);
  edit.history(editor.history, &event, H_SETUNIQUE, 1);
  editor.historyPath = historyFilePath();
  if (editor.historyPath.empty()) return;
  makeHistoryFolder(editor.historyPath);
  if (usableHistoryFile(editor.historyPath, false)) {
    edit.history(editor.history, &event, H_LOAD, editor.historyPath.c_str());
  }
}

// Saved after every answer, so that a session ended by a signal keeps its
// history too; a file that cannot be written is passed over without a word.
void rememberLine(const std::string& line) {
  if (line.empty()) return;
  HistEvent event;
  edit.history(editor.history, &event, H_ENTER, line.c_str());
  if (editor.historyPath.empty() || !usableHistoryFile(editor.historyPath, true)) return;
  edit.history(editor.history, &event, H_SAVE, editor.historyPath.c_str());
}

bool isFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The names in folder that begin with prefix; hidden ones only when the
// prefix asks for them. Folders carry a '/'.
std::vector<std::string> namesStartingWith(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  DIR* directory = opendir(folder.empty() ? "." : folder.c_str());
  if (!directory) return names;
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || name.compare(0, prefix.size(), prefix) != 0) continue;
    if (name[0] == '.' && (prefix.empty() || prefix[0] != '.')) continue;
    names.push_back(isFolder(folder + name) ? name + "/" : name);
  }
  closedir(directory);
  std::sort(names.begin(), names.end());
  return names;
}

std::string commonBeginning(const std::vector<std::string>& names) {
  std::string common = names.front();
  for (const std::string& name : names) {
    std::size_t same = 0;
    while (same < common.size() && same < name.size() && common[same] == name[same]) ++same;
    common.resize(same);
  }
  return common;
}

void listNames(const std::vector<std::string>& names) {
  std::string list = "\n";
  for (const std::string& name : names) list += name + "  ";
  list += "\n";
  std::fputs(list.c_str(), stdout);
  std::fflush(stdout);
}

// Tab: completes the file or folder name before the cursor as far as the
// names in its folder agree. A file name is completed without a trailing
// blank (the answer is the name as it stands); a folder gets its '/'. When
// the names go different ways, Tab lists them. Elsewhere than at a file
// question Tab does nothing but ring the bell.
unsigned char completeFileName(EditLine* editLine, int) {
  if (!editor.fileNames) return CC_ERROR;
  const LineInfo* info = edit.line(editLine);
  std::string typed(info->buffer, static_cast<std::size_t>(info->cursor - info->buffer));
  typed.erase(0, std::min(typed.size(), typed.find_first_not_of(' ')));
  const std::size_t slash = typed.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  const std::string prefix = typed.substr(folder.size());
  // The folder as the files are named: after "~/" the home folder's names.
  const std::vector<std::string> names = namesStartingWith(pathOfName(folder), prefix);
  if (names.empty()) return CC_ERROR;
  const std::string common = commonBeginning(names);
  if (common.size() > prefix.size()) {
    edit.insertString(editLine, common.substr(prefix.size()).c_str());
    return CC_REFRESH;
  }
  if (names.size() == 1) return CC_NORM;
  listNames(names);
  return CC_REDISPLAY;
}

// Waits for the next byte of the terminal. The wait lets a continue signal
// through (the line is drawn again) and a resize (the editor learns the new
// width, and draws the line at it with the next key), and only then: a signal between the check and
// the wait could otherwise leave the line undrawn until the next key.
int readByte(EditLine* editLine, unsigned char& byte) {
  sigset_t continueSignal;
  sigset_t previous;
  sigemptyset(&continueSignal);
  sigaddset(&continueSignal, SIGCONT);
  sigaddset(&continueSignal, SIGWINCH);
  sigprocmask(SIG_BLOCK, &continueSignal, &previous);
  int result = -1;
  for (;;) {
    if (resizePending) {
      resizePending = 0;
      edit.resize(editLine);
    }
    if (redisplayPending) {
      redisplayPending = 0;
      edit.resize(editLine);  // the size may have changed while the program was stopped
      edit.set(editLine, EL_REFRESH);
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (ppoll(&input, 1, nullptr, &previous) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    if (got < 0 && errno == EINTR) continue;
    result = static_cast<int>(got);
    break;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

// The editor's key reader: bytes of the terminal decoded to characters in
// the terminal's encoding; a byte that is not valid in it stands for itself.
int readKey(EditLine* editLine, wchar_t* key) {
  std::mbstate_t state{};
  for (;;) {
    unsigned char byte = 0;
    const int got = readByte(editLine, byte);
    if (got <= 0) return got;
    const char character = static_cast<char>(byte);
    wchar_t decoded = 0;
    const std::size_t used = std::mbrtowc(&decoded, &character, 1, &state);
    if (used == static_cast<std::size_t>(-2)) continue;
    *key = used == static_cast<std::size_t>(-1) ? static_cast<wchar_t>(byte) : decoded;
    return 1;
  }
}

void bindKeys(EditLine* editLine) {
  edit.set(editLine, EL_EDITOR, "emacs");
  edit.set(editLine, EL_ADDFN, "kestron-complete", "Complete a file name", completeFileName);
  edit.set(editLine, EL_BIND, "^I", "kestron-complete", nullptr);
  // The keys as other line editors have them: Ctrl-U deletes to the start,
  // Ctrl-W the word before the cursor.
  edit.set(editLine, EL_BIND, "^U", "vi-kill-line-prev", nullptr);
  edit.set(editLine, EL_BIND, "^W", "ed-delete-prev-word", nullptr);
  // Home, End and Delete as terminals (tmux, the Linux console) send them.
  const char* const keys[][2] = {
      {"\033[1~", "ed-move-to-beg"},      {"\033[7~", "ed-move-to-beg"},
      {"\033[H", "ed-move-to-beg"},       {"\033OH", "ed-move-to-beg"},
      {"\033[4~", "ed-move-to-end"},      {"\033[8~", "ed-move-to-end"},
      {"\033[F", "ed-move-to-end"},       {"\033OF", "ed-move-to-end"},
      {"\033[3~", "ed-delete-next-char"},
  };
  for (const auto& key : keys) edit.set(editLine, EL_BIND, key[0], key[1], nullptr);
}

}  // namespace

std::string historyFilePath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/kestron/history";
  const char* home = std::getenv("HOME");
  if (home && home[0] != '\0') return std::string(home) + "/.local/state/kestron/history";
  return "";
}

bool startLineEditor() {
  if (!loadEditLibrary()) return false;
  // The terminal's encoding, for characters beyond ASCII in answers.
  std::setlocale(LC_CTYPE, "");
  EditLine* editLine = edit.init("kestron", stdin, stdout, stderr);
  if (!editLine) return false;
  editor.history = edit.historyInit();
  if (!editor.history) {
    edit.end(editLine);
    return false;
  }
  editor.editLine = editLine;
  edit.set(editLine, EL_SIGNAL, 0);  // the program's own handlers restore the terminal
  edit.set(editLine, EL_PROMPT, currentPrompt);
  edit.set(editLine, EL_HIST, edit.history, editor.history);
  edit.set(editLine, EL_GETCFN, readKey);
  bindKeys(editLine);
  loadHistory();
  return true;
}

bool readEditedLine(const std::string& prompt, bool fileNames, std::string& line) {
  editor.prompt = prompt;
  editor.fileNames = fileNames;
  // The question is on the screen already; the editor writes its last line
  // again from the first column, so that it knows where the answer begins.
  std::fputs("\r", stdout);
  tcgetattr(STDIN_FILENO, &terminalModes);
  editingModes = terminalModes;
  redisplayPending = 0;  // the editor draws the line afresh anyway
  editingLine = 1;
  int count = 0;
  const char* text = edit.gets(editor.editLine, &count);
  editingLine = 0;
  editor.fileNames = false;
  if (!text || count <= 0) return false;
  line.assign(text, static_cast<std::size_t>(count));
  if (!line.empty() && line.back() == '\n') line.pop_back();
  rememberLine(line);
  return true;
}

void leaveEditingModes() {
  if (!editingLine) return;
  tcgetattr(STDIN_FILENO, &editingModes);
  tcsetattr(STDIN_FILENO, TCSANOW, &terminalModes);
}

void resumeEditingModes() {
  redisplayPending = 1;
  if (editingLine) tcsetattr(STDIN_FILENO, TCSANOW, &editingModes);
}

void noteTerminalResized() { resizePending = 1; }
