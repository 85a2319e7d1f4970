#include <cassert>
#include <cstddef>

#include "numeric/random.h"

// The table's bytes, laid out by the build (make_deviate_table) and placed in
// the program's read-only data by the assembler: no run spends time on them,
// and the pages a run reads come from the program file as they are needed.
asm(".section .rodata\n"
    ".balign 64\n"
    ".hidden kestron_deviate_table_bytes\n"
    ".globl kestron_deviate_table_bytes\n"
    "kestron_deviate_table_bytes:\n"
    ".incbin \"" KESTRON_DEVIATE_TABLE_FILE
    "\"\n"
    ".hidden kestron_deviate_table_end\n"
    ".globl kestron_deviate_table_end\n"
    "kestron_deviate_table_end:\n"
    ".previous\n");

extern "C" const unsigned char kestron_deviate_table_bytes[];
extern "C" const unsigned char kestron_deviate_table_end[];

const DeviateTable& programDeviateTable() {
  assert(kestron_deviate_table_end - kestron_deviate_table_bytes ==
         static_cast<std::ptrdiff_t>(DeviateTable::kBytes));
  static const DeviateTable table = deviateTableOf(kestron_deviate_table_bytes);
  return table;
}
