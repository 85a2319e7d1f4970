// The report of a file that cannot be opened, created or written: the phrase
// the dialogue gives, the system's reason, the sequel and the RETURN pause.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "dialogue/prompts.h"
#include "platform/file_access.h"
#include "support/scripted_console.h"

namespace {

// Checks how a failed opening of a file is told to the user. The first test makes openOutputFile
// fail on a real path, hands the reason it returns to reportFileFault, and compares the whole
// console output with and without a sequel. The second checks the choice of reason and the fault
// sentence on their own, without a console.
const std::string kReturnLine = std::string(60, ' ') + "<RETURN>\n";

TEST(FileFaultTest, FailedOpenIsToldWithThePhraseAndTheSystemsReason) {
  OutputFile file;
  // The folder "missing" is never created, and std::ios::trunc can create a file but not a folder,
  // so the system itself refuses and the fallback "none given" must not appear.
  file.name = scratchDirectory() + "/missing/x.dat";
  const std::string reason = openOutputFile(file, std::ios::trunc, "none given");
  ASSERT_EQ(reason, "No such file or directory");

  ScriptedConsole withSequel("\nleft unread\n");
  reportFileFault("data file \"x.dat\"", "cannot be opened", reason,
                  "    The current data are kept.");
  EXPECT_EQ(withSequel.output(),
            "\n    The data file \"x.dat\" cannot be opened: No such file or directory.\n"
            "    The current data are kept.\n\n" +
                kReturnLine);
  EXPECT_FALSE(withSequel.exhausted()) << "the pause reads one line only";

  ScriptedConsole withoutSequel("\n");
  reportFileFault("PostScript file \"x.eps\"", "could not be written", reason);
  EXPECT_EQ(
      withoutSequel.output(),
      "\n    The PostScript file \"x.eps\" could not be written: No such file or directory.\n\n" +
          kReturnLine);
}

TEST(FileFaultTest, ReasonIsTheSystemsOrElseTheFallback) {
  EXPECT_EQ(systemReason(ENOSPC, "the write failed"), "No space left on device");
  // Error number 0 carries no reason, so the caller's fallback text is returned.
  EXPECT_EQ(systemReason(0, "the write failed"), "the write failed");
  EXPECT_EQ(fileFaultText("file x.log", "cannot be created", "Permission denied"),
            "    The file x.log cannot be created: Permission denied.");
}

}  // namespace
