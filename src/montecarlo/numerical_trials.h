#pragma once
// Numerical Monte-Carlo trials: the Yule-Walker estimates of many independent
// samples of the specified process, averaged, reported and analysed.

#include <vector>

#include "dialogue/program_state.h"
#include "montecarlo/trial_plan.h"
#include "montecarlo/trial_sums.h"
#include "montecarlo/trial_table.h"

// Default name of the simulation log file.
constexpr char kDefaultLogName[] = "SIMLOGFILE";

// Main-menu item NUMERICAL TRIALS. Generates the first sample through the
// ordinary or band-limited data dialogue (which fixes the model, T, the band
// limit and the noise), reads the order k (0..15, and below T) and the number
// of trials n (1..10000), and names the log file (empty: SIMLOGFILE). Each
// trial draws a new sample and fits order k; for k = 2 the report goes to the
// console and to the log, which otherwise stays empty. A log named .csv (in
// any case) is instead the table of every trial's estimate, with the table of
// their spread beside it (-summary.csv), and the spread has a screen of its
// own after the report. A log that cannot be
// created or written is reported and the trials go on without it. Trials whose
// sample is empty or whose estimation is refused are left out of the averages
// and counted in a message. The estimate ends as the average model, which is
// then analysed; when no trial gave an estimate the estimate keeps its order.
void numericalTrials(ProgramState& state);

// Runs the run's trials from the state's records, keeping each trial's
// estimate in fits (run.plan.count of them) and adding the accepted ones to
// sums in trial order.
void runNumericalTrials(ProgramState& state, const TrialRun& run, std::vector<TrialFit>& fits,
                        TrialSums& sums);
