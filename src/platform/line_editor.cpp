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
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "platform/history_file.h"
#include "platform/interrupt.h"
#include "platform/line_input.h"

namespace {

// The library's name as Debian and most systems install it.
constexpr char kEditLibrary[] = "libedit.so.2";
// Beyond this many names Tab asks before it lists them.
constexpr std::size_t kNamesListedWithoutAsking = 100;
// The longest line the editor holds: the longest answer, a file name with
// blanks around it. Characters typed or pasted beyond it are dropped (the
// answer is too long in any case), so that a pasted megabyte is not drawn
// again and again as the line grows.
constexpr std::size_t kLongestEditedLine = kMaxFileNameAnswer;
// Bytes that are not a character of the terminal's encoding are held by the
// editor as the characters U+DC80 to U+DCFF (one for each byte from 0x80 up),
// and given back as the very bytes typed.
constexpr wchar_t kFirstByteCharacter = 0xDC80;

struct LineEditor {
  EditLine* editLine = nullptr;
  HistoryW* history = nullptr;
  HistoryFile historyFile;
  std::string lastLine;  // the newest line of the history
  std::string prompt;
  bool fileNames = false;
  // Bytes read from the terminal that are no key yet: typed ahead, pasted, or
  // the start of a character still incomplete. The next key begins at typedAt.
  std::string typed;
  std::size_t typedAt = 0;
};

LineEditor editor;

// libedit, loaded when the editor starts: a run whose answers come from a
// pipe or a file never loads it, nor the three libraries under it (loading
// them took a good part of every start).
struct EditLibrary {
  decltype(&el_init) init = nullptr;
  decltype(&el_end) end = nullptr;
  decltype(&el_wgets) gets = nullptr;
  decltype(&el_wgetc) getCharacter = nullptr;
  decltype(&el_set) set = nullptr;
  decltype(&el_wset) wideSet = nullptr;
  decltype(&el_wline) line = nullptr;
  decltype(&el_winsertstr) insertString = nullptr;
  decltype(&el_resize) resize = nullptr;
  decltype(&history_winit) historyInit = nullptr;
  decltype(&history_w) history = nullptr;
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
      bindFunction(library, "el_wgets", found.gets) &&
      bindFunction(library, "el_wgetc", found.getCharacter) &&
      bindFunction(library, "el_set", found.set) &&
      bindFunction(library, "el_wset", found.wideSet) &&
      bindFunction(library, "el_wline", found.line) &&
      bindFunction(library, "el_winsertstr", found.insertString) &&
      bindFunction(library, "el_resize", found.resize) &&
      bindFunction(library, "history_winit", found.historyInit) &&
      bindFunction(library, "history_w", found.history)) {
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

// The character of one byte that is not a character of the encoding.
wchar_t byteCharacter(unsigned char byte) {
  return static_cast<wchar_t>(kFirstByteCharacter + (byte - 0x80));
}

// The first character of bytes in the terminal's encoding, and how many bytes
// it takes: a byte that begins no character stands for itself; 0 when bytes
// may be the start of a character still incomplete.
std::size_t decodeCharacter(const char* bytes, std::size_t count, wchar_t& character) {
  std::mbstate_t state{};
  const std::size_t used = std::mbrtowc(&character, bytes, count, &state);
  if (used == static_cast<std::size_t>(-2) && count < MB_LEN_MAX) return 0;
  if (used == static_cast<std::size_t>(-1) || used == static_cast<std::size_t>(-2)) {
    character = byteCharacter(static_cast<unsigned char>(bytes[0]));
    return 1;
  }
  return used == 0 ? 1 : used;  // a NUL byte is one character too
}

// Bytes as the editor holds them.
std::wstring charactersOf(const std::string& bytes) {
  std::wstring characters;
  for (std::size_t at = 0; at < bytes.size();) {
    wchar_t character = 0;
    std::size_t used = decodeCharacter(bytes.data() + at, bytes.size() - at, character);
    if (used == 0) {  // cut short at the end: each byte stands for itself
      character = byteCharacter(static_cast<unsigned char>(bytes[at]));
      used = 1;
    }
    characters += character;
    at += used;
  }
  return characters;
}

// The bytes of the characters the editor holds, each as it was typed.
std::string bytesOf(const wchar_t* characters, std::size_t count) {
  std::string bytes;
  char encoded[MB_LEN_MAX];
  for (std::size_t i = 0; i < count; ++i) {
    const wchar_t character = characters[i];
    if (character >= kFirstByteCharacter && character < kFirstByteCharacter + 0x80) {
      bytes += static_cast<char>(0x80 + (character - kFirstByteCharacter));
      continue;
    }
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(encoded, character, &state);
    if (length != static_cast<std::size_t>(-1)) bytes.append(encoded, length);
  }
  return bytes;
}

// Enters line into the editor's history; false when it repeats the newest.
bool enterIntoHistory(const std::string& line) {
  if (line.empty() || line.size() > kMaxLineLength || line == editor.lastLine) return false;
  HistEventW event;
  edit.history(editor.history, &event, H_ENTER, charactersOf(line).c_str());
  editor.lastLine = line;
  return true;
}

void loadHistory() {
  HistEventW event;
  edit.history(editor.history, &event, H_SETSIZE, static_cast<int>(kHistoryLines));
  edit.history(editor.history, &event, H_SETUNIQUE, 1);
  for (const std::string& line : loadHistoryFile(editor.historyFile, historyFilePath())) {
    enterIntoHistory(line);
  }
}

// Each answer goes into the history file as it is given, so that a session
// ended by a signal keeps its history too; a file that cannot be written is
// passed over without a word.
void rememberLine(const std::string& line) {
  if (enterIntoHistory(line)) appendToHistoryFile(editor.historyFile, line);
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

// Many names are listed only when the user says so, as other line editors ask.
bool listingWanted(EditLine* editLine, std::size_t count) {
  if (count <= kNamesListedWithoutAsking) return true;
  std::printf("\nDisplay all %zu possibilities? (y or n)", count);
  std::fflush(stdout);
  wchar_t key = 0;
  const bool wanted =
      edit.getCharacter(editLine, &key) == 1 && (key == L'y' || key == L'Y' || key == L' ');
  if (!wanted) std::fputs("\n", stdout);
  return wanted;
}

void listNames(const std::vector<std::string>& names) {
  std::string list = "\n";
  for (const std::string& name : names) list += name + "  ";
  list += "\n";
  std::fputs(list.c_str(), stdout);
  std::fflush(stdout);
}

// The line before the cursor, as the bytes typed.
std::string typedBeforeCursor(EditLine* editLine) {
  const LineInfoW* info = edit.line(editLine);
  return bytesOf(info->buffer, static_cast<std::size_t>(info->cursor - info->buffer));
}

// Tab: completes the file or folder name before the cursor as far as the
// names in its folder agree. A file name is completed without a trailing
// blank (the answer is the name as it stands); a folder gets its '/'. When
// the names go different ways, Tab lists them. Elsewhere than at a file
// question Tab does nothing but ring the bell.
unsigned char completeFileName(EditLine* editLine, int) {
  if (!editor.fileNames) return CC_ERROR;
  std::string typed = typedBeforeCursor(editLine);
  typed.erase(0, std::min(typed.size(), typed.find_first_not_of(' ')));
  const std::size_t slash = typed.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : typed.substr(0, slash + 1);
  const std::string prefix = typed.substr(folder.size());
  // The folder as the files are named: after "~/" the home folder's names.
  const std::vector<std::string> names = namesStartingWith(pathOfName(folder), prefix);
  if (names.empty()) return CC_ERROR;
  const std::string common = commonBeginning(names);
  if (common.size() > prefix.size()) {
    edit.insertString(editLine, charactersOf(common.substr(prefix.size())).c_str());
    return CC_REFRESH;
  }
  if (names.size() == 1) return CC_NORM;
  if (listingWanted(editLine, names.size())) listNames(names);
  return CC_REDISPLAY;
}

// Waits for the next bytes of the terminal and adds them to editor.typed
// (as many as it holds: a paste takes one read for each few thousand bytes);
// 0 at its end, -1 when it cannot be read. The wait lets a continue signal
// through (the line is drawn again) and a resize (the editor learns the new
// width, and draws the line at it with the next key), and only then: a signal
// between the check and the wait could otherwise leave the line undrawn until
// the next key. An interrupt that ends the item ends the line too, as a failed
// read.
int readBytes(EditLine* editLine) {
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
    if (interruptRequested()) {
      errno = EINTR;
      break;
    }
    pollfd input[2] = {{STDIN_FILENO, POLLIN, 0}, {interruptDescriptor(), POLLIN, 0}};
    if (ppoll(input, 2, nullptr, &previous) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (input[0].revents == 0) continue;
    char bytes[4096];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got > 0) editor.typed.append(bytes, static_cast<std::size_t>(got));
    result = got > 0 ? 1 : static_cast<int>(got);
    break;
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
  return result;
}

// Whether the editor's line is as long as it may grow.
bool lineFull(EditLine* editLine) {
  const LineInfoW* info = edit.line(editLine);
  return static_cast<std::size_t>(info->lastchar - info->buffer) >= kLongestEditedLine;
}

// The editor's key reader: bytes of the terminal decoded to characters in the
// terminal's encoding; a byte that begins no character of it stands for
// itself (byteCharacter), so that every byte typed reaches the answer.
// Printable characters beyond the longest line are dropped.
int readKey(EditLine* editLine, wchar_t* key) {
  for (;;) {
    const std::size_t left = editor.typed.size() - editor.typedAt;
    const std::size_t used =
        left == 0 ? 0 : decodeCharacter(editor.typed.data() + editor.typedAt, left, *key);
    if (used > 0) {
      editor.typedAt += used;
      const bool printable = *key >= L' ' && *key != 127;
      if (printable && lineFull(editLine)) continue;
      return 1;
    }
    editor.typed.erase(0, editor.typedAt);
    editor.typedAt = 0;
    const int got = readBytes(editLine);
    if (got <= 0) {
      if (editor.typed.empty()) return got;
      // The end within a character: each of its bytes stands for itself.
      *key = byteCharacter(static_cast<unsigned char>(editor.typed[0]));
      editor.typedAt = 1;
      return 1;
    }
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
  edit.wideSet(editLine, EL_HIST, edit.history, editor.history);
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
  const wchar_t* text = edit.gets(editor.editLine, &count);
  editingLine = 0;
  editor.fileNames = false;
  if (!text || count <= 0) return false;
  line = bytesOf(text, static_cast<std::size_t>(count));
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

bool typedKeysWaiting() { return editor.typed.size() > editor.typedAt; }
