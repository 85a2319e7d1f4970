/*
 * Runs the PostScript text of a figure on a PaperCanvas, with a small set of operators. The text
 * is first cut whole into tokens, each opening brace linked to its close; execute then walks a
 * range of them, pushing values on the operand stack and passing plain names to executeName. A
 * name is looked up in the dictionary that def fills, then among the operators, which take
 * operands from the stack and draw. Replay carries this state, with its own current point for
 * relative moves and labels. Unknown names are skipped, and missing operands count as zero or
 * empty text.
 */
#include "graphics/paper_replay.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// A token of the text, and a value on the operand stack.
struct Token {
  enum Kind : uint8_t { number, name, literal, text, open, close } kind = name;
  double value = 0.0;
  std::string word;
  std::size_t match = 0;  // for open: the index of its close
};

struct Value {
  enum Kind : uint8_t { number, literal, text, procedure } kind = number;
  double value = 0.0;
  std::string word;
  // A procedure is a range of indices into Replay::tokens and not a copy, so the token list must
  // stay unchanged while the text runs.
  std::size_t begin = 0;  // a procedure's tokens, begin .. end - 1
  std::size_t end = 0;
};

bool isDelimiter(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '(' || c == ')' || c == '{' ||
         c == '}' || c == '/' || c == '%';
}

// A word that reads whole as a number is one; any other is a name.
Token wordToken(const std::string& word) {
  Token token;
  token.word = word;
  char* end = nullptr;
  const double value = std::strtod(word.c_str(), &end);
  // strtod must consume the whole word. The test of the first character keeps words such as nan
  // and inf, which strtod also accepts, as names; a lone "-" stays a name because strtod reads
  // nothing from it.
  if (!word.empty() && *end == '\0' &&
      (std::isdigit(static_cast<unsigned char>(word[0])) != 0 || word[0] == '-' || word[0] == '+' ||
       word[0] == '.')) {
    token.kind = Token::number;
    token.value = value;
  }
  return token;
}

std::size_t skipComment(const std::string& s, std::size_t i) {
  while (i < s.size() && s[i] != '\n') ++i;
  return i;
}

// A string from its "(" to the matching ")"; a backslash takes the next
// character as it is.
std::size_t readString(const std::string& s, std::size_t i, Token& token) {
  token.kind = Token::text;
  int depth = 1;
  // Inner parentheses in balance belong to the string: (a(b)c) gives a(b)c, as only the ")" that
  // brings depth to 0 ends it. An unclosed string runs to the end of the text.
  for (++i; i < s.size(); ++i) {
    char c = s[i];
    if (c == '\\' && i + 1 < s.size()) {
      c = s[++i];
    } else if (c == '(') {
      ++depth;
    } else if (c == ')' && --depth == 0) {
      return i + 1;
    }
    token.word += c;
  }
  return i;
}

std::size_t readWord(const std::string& s, std::size_t i, std::string& word) {
  const std::size_t start = i;
  while (i < s.size() && !isDelimiter(s[i])) ++i;
  word = s.substr(start, i - start);
  return i;
}

std::vector<Token> tokenize(const std::string& s) {
  std::vector<Token> tokens;
  std::vector<std::size_t> opened;
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    Token token;
    if (std::isspace(static_cast<unsigned char>(c)) != 0 || c == ')') {
      ++i;
      continue;
    }
    if (c == '%') {
      i = skipComment(s, i);
      continue;
    }
    if (c == '(') {
      i = readString(s, i, token);
    } else if (c == '{' || c == '}') {
      token.kind = c == '{' ? Token::open : Token::close;
      ++i;
    } else if (c == '/') {
      token.kind = Token::literal;
      i = readWord(s, i + 1, token.word);
    } else {
      // Every delimiter has been handled above, so readWord takes at least one character here and
      // the loop moves on.
      std::string word;
      i = readWord(s, i, word);
      token = wordToken(word);
    }
    if (token.kind == Token::open) opened.push_back(tokens.size());
    // Nested braces pair from the inside out: in "{ a { b } }" token 2 gets match 4 and token 0
    // gets match 5. tokens.size() is the index this close is about to take. A close with nothing
    // open is kept, and execute passes over it.
    if (token.kind == Token::close && !opened.empty()) {
      tokens[opened.back()].match = tokens.size();
      opened.pop_back();
    }
    tokens.push_back(token);
  }
  // A procedure left open runs to the end of the text.
  for (std::size_t open : opened) tokens[open].match = tokens.size();
  return tokens;
}

// The interpreter's state: the page, the tokens, the operand stack, the
// definitions and the current point.
struct Replay {
  PaperCanvas& canvas;
  std::vector<Token> tokens;
  std::vector<Value> stack;
  std::map<std::string, Value> dictionary;
  double x = 0.0;
  double y = 0.0;
};

void execute(Replay& r, std::size_t begin, std::size_t end);

Value pop(Replay& r) {
  // An empty stack yields the number 0 with an empty word, so operators need no check of their
  // own.
  if (r.stack.empty()) return Value{};
  Value v = r.stack.back();
  r.stack.pop_back();
  return v;
}

double popNumber(Replay& r) {
  const Value v = pop(r);
  return v.kind == Value::number ? v.value : 0.0;
}

void pushNumber(Replay& r, double v) {
  Value value;
  value.value = v;
  r.stack.push_back(value);
}

// The two numbers on top, the upper one second.
void popPair(Replay& r, double& a, double& b) {
  // The top of the stack is the second operand: for "10 4 sub" b is 4 and a is 10, which gives 6.
  b = popNumber(r);
  a = popNumber(r);
}

void moveTo(Replay& r, double x, double y) {
  // The canvas and the replay each hold the point and must change together, since relative moves
  // and show read r.x and r.y.
  paperMoveTo(r.canvas, x, y);
  r.x = x;
  r.y = y;
}

void lineTo(Replay& r, double x, double y) {
  paperLineTo(r.canvas, x, y);
  r.x = x;
  r.y = y;
}

void define(Replay& r) {
  const Value value = pop(r);
  // The value lies above its name on the stack, as in "/w 5 def", so it has to be popped first. A
  // later definition of the same name replaces the earlier one.
  r.dictionary[pop(r).word] = value;
}

void exchange(Replay& r) {
  const Value b = pop(r);
  const Value a = pop(r);
  r.stack.push_back(b);
  r.stack.push_back(a);
}

void repeat(Replay& r) {
  const Value body = pop(r);
  const long count = static_cast<long>(popNumber(r));
  // The body is a copy already off the stack, so it may push and pop freely. A count of 0 or less,
  // or a body that is not a procedure, runs nothing.
  for (long i = 0; i < count && body.kind == Value::procedure; ++i) {
    execute(r, body.begin, body.end);
  }
}

template <typename F>
void arithmetic(Replay& r, F f) {
  double a = 0.0;
  double b = 0.0;
  popPair(r, a, b);
  pushNumber(r, f(a, b));
}

// A point operator: the pair on the stack, absolute or from the current point.
void pathTo(Replay& r, bool line, bool relative) {
  double x = 0.0;
  double y = 0.0;
  popPair(r, x, y);
  // From the current point (100, 50), "0 5 rlineto" draws to (100, 55).
  if (relative) {
    x += r.x;
    y += r.y;
  }
  if (line) {
    lineTo(r, x, y);
  } else {
    moveTo(r, x, y);
  }
}

// The label at the current point, which then moves to the label's end.
void show(Replay& r) {
  const std::string label = pop(r).word;
  paperShowText(r.canvas, r.x, r.y, label);
  moveTo(r, r.x + paperTextWidth(r.canvas, label), r.y);
}

void stringWidth(Replay& r) {
  // The width goes below the height of 0, as in PostScript, so a following pop leaves the width
  // for centring or right-aligning a label.
  pushNumber(r, paperTextWidth(r.canvas, pop(r).word));
  pushNumber(r, 0.0);
}

// A font is its size: findfont gives 1, scalefont the size.
void scaleFont(Replay& r) {
  // The size replaces the 1 left by findfont and is not multiplied by it: "/Symbol findfont 10
  // scalefont setfont" leaves 10 for setfont.
  const double size = popNumber(r);
  pop(r);
  pushNumber(r, size);
}

using Operator = void (*)(Replay&);

const std::map<std::string, Operator>& operators() {
  static const std::map<std::string, Operator> table = {
      {"def", define},
      {"dup", [](Replay& r) { r.stack.push_back(r.stack.empty() ? Value{} : r.stack.back()); }},
      {"exch", exchange},
      {"pop", [](Replay& r) { pop(r); }},
      {"add", [](Replay& r) { arithmetic(r, [](double a, double b) { return a + b; }); }},
      {"sub", [](Replay& r) { arithmetic(r, [](double a, double b) { return a - b; }); }},
      {"mul", [](Replay& r) { arithmetic(r, [](double a, double b) { return a * b; }); }},
      {"div",
       [](Replay& r) { arithmetic(r, [](double a, double b) { return b != 0.0 ? a / b : 0.0; }); }},
      {"neg", [](Replay& r) { pushNumber(r, -popNumber(r)); }},
      {"moveto", [](Replay& r) { pathTo(r, false, false); }},
      {"rmoveto", [](Replay& r) { pathTo(r, false, true); }},
      {"lineto", [](Replay& r) { pathTo(r, true, false); }},
      {"rlineto", [](Replay& r) { pathTo(r, true, true); }},
      {"closepath", [](Replay& r) { paperClosePath(r.canvas); }},
      {"newpath", [](Replay& r) { paperNewPath(r.canvas); }},
      {"stroke", [](Replay& r) { paperStroke(r.canvas); }},
      {"setlinewidth", [](Replay& r) { paperSetLineWidth(r.canvas, popNumber(r)); }},
      {"setgray", [](Replay& r) { paperSetGray(r.canvas, popNumber(r)); }},
      {"findfont",
       [](Replay& r) {
         pop(r);
         pushNumber(r, 1.0);
       }},
      {"scalefont", scaleFont},
      {"setfont", [](Replay& r) { paperSetSymbolFont(r.canvas, popNumber(r)); }},
      {"stringwidth", stringWidth},
      {"show", show},
      {"repeat", repeat},
      {"translate",
       [](Replay& r) {
         // Both offsets leave the stack but are not applied, so coordinates go to the canvas as
         // the text gives them.
         pop(r);
         pop(r);
       }},
      {"showpage", [](Replay&) {}},
  };
  return table;
}

// A defined name runs its procedure or gives its value; else an operator.
void executeName(Replay& r, const std::string& name) {
  const auto defined = r.dictionary.find(name);
  if (defined != r.dictionary.end()) {
    // The copy keeps the range valid if the procedure redefines its own name while it runs. As the
    // dictionary is asked first, a definition also hides an operator of the same name.
    const Value value = defined->second;
    if (value.kind == Value::procedure) {
      execute(r, value.begin, value.end);
    } else {
      r.stack.push_back(value);
    }
    return;
  }
  const auto op = operators().find(name);
  if (op != operators().end()) op->second(r);
}

void execute(Replay& r, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    const Token& token = r.tokens[i];
    Value value;
    switch (token.kind) {
      case Token::number:
        pushNumber(r, token.value);
        break;
      case Token::name:
        executeName(r, token.word);
        break;
      case Token::literal:
      case Token::text:
        value.kind = token.kind == Token::literal ? Value::literal : Value::text;
        value.word = token.word;
        r.stack.push_back(value);
        break;
      case Token::open:
        value.kind = Value::procedure;
        value.begin = i + 1;
        value.end = token.match;
        r.stack.push_back(value);
        // The body is stored and not run: i jumps to the matching close and the loop's increment
        // steps past it. An unclosed procedure has tokens.size() as its match, which ends the
        // loop.
        i = token.match;
        break;
      case Token::close:
        break;
    }
  }
}

}  // namespace

void replayPostScript(PaperCanvas& canvas, const std::string& text) {
  // Each replay starts with an empty stack and dictionary and the point (0, 0), so nothing carries
  // over from an earlier text.
  Replay replay{canvas, tokenize(text), {}, {}, 0.0, 0.0};
  execute(replay, 0, replay.tokens.size());
}
