// Included first in every file GCC 12 compiles: at -O3 it reports false
// overlaps inside std::string's own copies (GCC bug 105329). Switched off by a
// pragma here rather than by -Wno-restrict on the command line, which clang
// tools reading compile_commands.json do not know.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
