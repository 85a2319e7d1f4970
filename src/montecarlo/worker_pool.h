#pragma once
// Worker threads kept for the whole run of the program: started once (the
// trials' dialogue starts them while its questions are answered) and parked
// between runs of trials instead of ending. Starting threads and ending them
// took a good part of a short run of trials.

// Makes sure that count worker threads are started (fewer when the system
// gives no more); returns how many there are.
int startWorkers(int count);

// startWorkers on a thread of its own, so that the caller goes on at once.
void startWorkersAside(int count);

// Runs job(argument) on count of the started workers (at most as many as
// there are) and on the calling thread, and returns once every one of them
// has finished it. Only one thread runs or posts jobs on the workers. The
// job must not throw: an exception would end the program on a worker, and on
// the calling thread leave the workers running on what it had given them.
void runOnWorkers(int count, void (*job)(void*), void* argument);

// Posts job(argument) to count of the workers started so far (not waiting
// for those being started aside) and returns at once; the calling thread
// does not run it. A job posted or run after it waits for it to finish;
// argument must last until then.
void postToWorkers(int count, void (*job)(void*), void* argument);
