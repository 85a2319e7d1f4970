#!/usr/bin/python3
"""Reads a trials table and its spread table back as a user would, with the
csv module and numpy, and checks them against the screens of the run.

    check_trial_table.py TRANSCRIPT TABLE SUMMARY TRIALS

Each column's mean, rounded to the screens' decimals, must be the average the
analysis (and for order 2 the report) printed; the summary's mean must be that
mean exactly, its sd and se numpy's std(ddof=1) and that over sqrt(n), its
bias and rmse those of the column against the true value. Prints every
disagreement and ends with status 1 if there is one."""

import csv
import math
import sys

import numpy as np

faults = []


def check(condition, message):
    if not condition:
        faults.append(message)


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-12, abs_tol=1e-15)


def printed_after(text, label):
    """The number printed after the first label in text."""
    at = text.index(label) + len(label)
    return text[at:text.index("\n", at)].strip()


def check_rows(rows, trials, order):
    check(len(rows) == trials, "%d rows for %d trials" % (len(rows), trials))
    for i, row in enumerate(rows):
        check(row["trial"] == str(i + 1), "row %d numbered %s" % (i + 1, row["trial"]))
        check(0 <= int(row["seed"]) <= 714024, "row %d seed %s" % (i + 1, row["seed"]))
        check(int(row["order"]) == order, "row %d order %s" % (i + 1, row["order"]))


def check_parameter(name, label, values, summary, analysis, report):
    n = len(values)
    mean = sum(values) / n
    check("%.4f" % mean == printed_after(analysis, label),
          "%s: mean %.4f, the analysis shows %s" % (name, mean, printed_after(analysis, label)))
    if report is not None and name != "var_epsilon":
        check("%.4f" % mean == printed_after(report, label), "%s: the report differs" % name)
    row = summary[name]
    check(float(row["mean"]) == mean, "%s: summary mean %s, column %r" % (name, row["mean"], mean))
    if n < 2:
        check(row["sd"] == "" and row["se"] == "", "%s: a spread of one trial" % name)
        return
    sd = float(np.std(np.array(values), ddof=1))
    check(close(float(row["sd"]), sd), "%s: sd %s, numpy %r" % (name, row["sd"], sd))
    check(close(float(row["se"]), sd / math.sqrt(n)), "%s: se %s" % (name, row["se"]))
    if row["true"] == "":
        check(row["bias"] == "" and row["rmse"] == "", "%s: bias without a true value" % name)
        return
    truth = float(row["true"])
    rmse = math.sqrt(float(np.mean((np.array(values) - truth) ** 2)))
    check(close(float(row["bias"]), mean - truth), "%s: bias %s" % (name, row["bias"]))
    check(close(float(row["rmse"]), rmse), "%s: rmse %s, numpy %r" % (name, row["rmse"], rmse))


def main():
    transcript_path, table_path, summary_path, trials = sys.argv[1:5]
    with open(transcript_path, encoding="latin-1") as f:
        transcript = f.read()
    with open(table_path, newline="") as f:
        rows = list(csv.DictReader(f))
    with open(summary_path, newline="") as f:
        summary = {row["parameter"]: row for row in csv.DictReader(f)}
    order = int(rows[0]["order"])
    check_rows(rows, int(trials), order)
    names = ["alpha%d" % j for j in range(1, order + 1)] + ["var_epsilon"]
    check(list(summary) == names, "summary rows %s" % list(summary))
    spread_at = transcript.index("    SPREAD OF THE ESTIMATES OVER ")
    analysis = transcript[transcript.index("    ANALYSIS OF ESTIMATES", spread_at):]
    report = None
    if order == 2:
        report = transcript[transcript.index("    AVERAGED OVER "):spread_at]
        complex_count = sum(1 for row in rows if row["roots"] == "complex")
        check(("was %4d\n" % complex_count) in report or complex_count == 0,
              "%d complex cases, not in the report" % complex_count)
    fitted = [row for row in rows if row["var_epsilon"] != ""]
    check(printed_after(transcript[spread_at:], "OVER ") == "%d TRIALS" % len(fitted),
          "the spread screen's count")
    for j, name in enumerate(names):
        label = "    varEpsilon = " if name == "var_epsilon" else "    alpha[%d] = " % (j + 1)
        values = [float(row[name]) for row in fitted]
        check_parameter(name, label, values, summary, analysis, report)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
