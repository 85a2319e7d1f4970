#include "support/figures.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics.h"

void useOffscreenFigures(ProgramState& state) {
  setGraphicsOffscreen(true);
  state.pageParametersPending = false;
  state.frame.x1 = -170;
  state.frame.x2 = 170;
  state.frame.y1 = -116;
  state.frame.y2 = 116;
}

void usePaperFrame(ProgramState& state, int width, int height) {
  state.page.x2 = static_cast<int16_t>(width);
  state.page.y2 = static_cast<int16_t>(height);
}

bool ghostscriptPresent() { return std::system("command -v gs >/dev/null 2>&1") == 0; }

void expectGhostscriptRenders(const std::string& path) {
  if (!ghostscriptPresent()) GTEST_SKIP() << "Ghostscript (gs) is not installed: " << path;
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage '" + path + "' >/dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << "Ghostscript fails on " << path;
}
