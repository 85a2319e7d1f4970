#pragma once
// How much memory is left to the program, for work that cannot recover once
// it has begun short of it.

#include <cstddef>

// Whether bytes of address space can still be taken (under ulimit -v, say):
// they are reserved and given back at once, without touching any memory.
bool addressSpaceLeft(std::size_t bytes);

// Makes the main thread's stack reach bytes deep now (less when the stack
// limit is lower), so that the address space it grows into is taken at the
// start: under a limit on the address space a stack that grows later, in the
// middle of the trials, finds none left and ends the program with SIGSEGV.
void claimStack(std::size_t bytes);
