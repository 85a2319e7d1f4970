// Lays out the generator's deviate table and writes its bytes to the file
// named on the command line; the build puts them into the program file.
#include <cstdio>

#include "numeric/random.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_deviate_table FILE\n", stderr);
    return 2;
  }
  DeviateTableBuild build;
  if (!buildDeviateTable(build)) {
    std::fputs("make_deviate_table: the generator's cycle is not the one the table is made for\n",
               stderr);
    return 1;
  }
  std::FILE* file = std::fopen(argv[1], "wb");
  if (file == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  const bool written =
      std::fwrite(build.bytes.get(), 1, DeviateTable::kBytes, file) == DeviateTable::kBytes;
  if (std::fclose(file) != 0 || !written) {
    std::perror(argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
