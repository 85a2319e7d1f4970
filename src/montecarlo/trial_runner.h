#pragma once
// The trials of the Monte-Carlo experiments on worker threads. Every trial
// starts from the generator seed it would start from if the trials ran one
// after another, so the samples, the estimates and everything formed from
// them in trial order are the same for any number of threads.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "montecarlo/trial_plan.h"
#include "montecarlo/trial_sample.h"

// More worker threads than this are not started, whatever is asked for.
constexpr int kMaxTrialThreads = 256;

// The trials a worker thread takes at a time: successive trials, whose
// starting seeds follow from the first one's; one batch of band-limited samples.
constexpr int kTrialsPerTake = kMaxBatch;

// The number of worker threads for the trials: the environment variable
// KESTRON_THREADS when it holds a whole number from 1 to kMaxTrialThreads,
// otherwise one per core.
int trialThreadCount();

// Starts the threads of the trials ahead of a run (they wait, parked, for it).
void startTrialThreads();

// Has the workers started so far make their working arrays of band-limited trials
// while the dialogue goes on (a run waits for them to finish), so that their
// first batch of a run does not take the pages from the system.
void prepareTrialThreads();

// Runs part(k) for k = 0..parts-1 on the threads of the trials and the
// calling thread side by side (each part once, taken in order as threads come
// free), and returns once all have run: a PartsRunner. The parts do not throw.
void runPartsOnTrialThreads(int parts, const std::function<void(int part)>& part);

// Ends the threads of the trials, once what they were given is done: the
// program's end calls it.
void endTrialThreads();

// True when KESTRON_THREADS is set to anything but such a number (then
// trialThreadCount() is one per core); text is its value.
bool threadSettingInvalid(std::string& text);

// Runs the trials of the run's plan (count >= 1) on plan.threads threads (1
// runs them on the calling thread), kTrialsPerTake successive trials at a
// time, with the run's tables and deviate table (which it must have). records
// holds on entry the series descriptor, data and estimate (with arEstimated)
// that the trials start from; its model, seed and order are the plan's.
// record is called from the worker threads, once for each trial, in no
// particular order. Afterwards records holds what running the trials one
// after another leaves: the last trial's sample in series and data, the
// estimate and arEstimated from the last trial that gave an estimate, the
// model as the trials left it and the seed after all of them. An interrupt
// stops the trials within a batch of them and throws Interrupted.
void runTrials(const TrialRun& run, TrialWork& records, const TrialRecorder& record);

// The generator's seed at the start of the sample of each of the plan's
// trials, seeds[0..count-1] (the first is plan.firstSeed): each trial draws the
// same number of deviates from the seed the one before it left, so that the
// seed alone gives the trial's sample, on any number of threads.
void trialStartingSeeds(const TrialPlan& plan, std::vector<int32_t>& seeds);
