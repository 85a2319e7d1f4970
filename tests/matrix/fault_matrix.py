#!/usr/bin/env python3
"""Runs the real kestron binary through every menu path with every kind of
input and checks each run: status 0 at EXIT, no nan or inf written, every
figure and data file it was asked to write complete.

The dialogue is answered as a user would: the driver waits until the program
blocks reading its standard input (the main thread's system call, from /proc:
a read of descriptor 0, or the poll in which a figure waits for it),
looks at what was written since the last answer and picks the answer from a
table of prompts. A plan of menu choices says which path a run takes.

Besides the inputs, two faults of the machine are inputs of their own: a disk
that is full (write() fails with ENOSPC, through the preloaded library given
with --failing-write), where every file must be reported and no file written,
partial or temporary; and memory that is short (an address-space limit a
little above what the program needs to start, so that no figure can be
opened), skipped in sanitizer builds, which cannot run under such a limit;
and modules that are damaged (a copy of the program whose window and paper
modules are cut to 1,000 and 5,000 bytes), where every run must still reach
EXIT, the window's module said damaged at most once and every PostScript
figure written.

With --drawn-figures the figure files are named for cairo's formats in turn
(.pdf, .svg, .png, each run starting the turn at its own place) in place of
PostScript, and each must be complete in its format.

Usage: fault_matrix.py KESTRON_BINARY [--jobs N] [--only SUBSTRING]
                       [--failing-write LIBRARY] [--drawn-figures]
"""

import argparse
import array
import collections
import concurrent.futures
import fcntl
import math
import os
import re
import resource
import select
import shutil
import subprocess
import sys
import tempfile
import termios
import time
import zlib

RUN_SECONDS = 60  # a run still going after this long has hung
MAX_ANSWERS = 3000  # more answers than any path needs: the dialogue is stuck

# The model every dialogue that needs one gets unless the run says otherwise:
# AR(2) with the conjugate poles 0.5 +- 0.5i, in Cartesian form, no zeros.
DEFAULT_MODEL = ["y", "n", "y", "2", "1", "0.5", "0.5", "n"]
# A pair of poles of modulus 0.999 at 40 degrees: the edge of stability.
EDGE_MODEL = ["y", "y", "2", "1", "40", "0.999", "n"]
# Order 20: ten conjugate pairs in polar form.
ORDER_20_MODEL = ["y", "y", "20", "10"] + [
    x for k in range(10) for x in (str(8 + 17 * k), "0.9")] + ["n"]

MODEL_PROMPTS = (
    "Are there any poles", "Are there any zeros", "in polar form", "in Cartesian form",
    "What is the order of the polynomial?", "How may pairs of complex conjugates?",
    "Specify  root[", "Specify  the argument", "Specify  the modulus",
    "Specify  the real root", "Specify   gamma[")

# (menu title, the answer that returns from it, the answer of each other menu
# that leads to it from the main menu)
MENUS = {
    "main": ("MARDOVIEL: Autoregressive Estimation", "10"),
    "getdata": ("    GET THE DATA", "7"),
    "filter": ("    FILTERING AND TREND EXTRACTION", "3"),
    "save": ("    SAVE AND EXIT", "3"),
}
ENTRY_FROM_MAIN = {"getdata": "3", "filter": "4", "save": "10"}

# Prompts answered the same way in every run: (text the output ends with, answer).
FIXED_ANSWERS = [
    ("Do you want to output in Postcript? Y/N?", "y"),
    ("Specify the width ", "12"),
    ("Specify the height ", "8"),
    ("Do you wish to rename the data Y/N?", "n"),
    ("Do you want to have serial numbers Y/N?", "y"),
    ("by joining the lines. Y/N?", "y"),
    ("Do you wish to retain it Y/N?", "y"),
    ("What is size T of the data sample you wish to generate?", "100"),
    ("Specify the upper limit of the frequency band in degrees", "90"),
    ("How many data points do you require", "100"),
    ("Do you wish to add a white-noise contination to the data Y/N?", "y"),
    ("of the variance of the ARMA process", "0.1"),
    ("What is the order of the estimated autoregressive model?", "2"),
    ("How many trials do you wish to perform?", "4"),
    ("Name the file for the simulation results", "simlog.txt"),
    ("What is the degree of the polynomial?", "1"),
    ("Specify the number of differencing operations: 0/1/2.", "1"),
    ("Specify the cut-off frequency in degrees.", "30"),
    ("replace the data series by the residual series Y/N?", "n"),
    ("replace the data vector by the trend vector Y/N?", "n"),
    ("Do you wish to rescale the bounding Box Y/N?", "y"),
    ("Select  2, 3 or 4 etc. or type 1 to avoid subsampling", "2"),
    ("Type (c) for circular autocovariances (a) for ordinary autocovariances", "a"),
]
# Choices a plan may override: (prompt, plan key, default answer).
PLANNED_ANSWERS = [
    ("Do you want a TeXtures Format? Y/N?", "tex", "n"),
    ("Do your wish to generate band-limited data Y/N?", "band", "n"),
    ("Type (c) for circular autocovariances (a) for ordinary autocovariances", "acov", "a"),
]

# The endings of the figure files a run names, in turn.
FIGURE_ENDINGS = ["ps"]
DRAWN_ENDINGS = ["pdf", "svg", "png"]

# A figure refused before it is drawn (the graphical trials name their file first).
FIGURE_SHORT_OF_MEMORY = "    The figure could not be drawn: not enough memory."

NON_FINITE = re.compile(r"(?<![A-Za-z])[-+]?(nan|inf)(?![A-Za-z])", re.IGNORECASE)


def unread_bytes(fd):
    """Bytes written to the program's standard input that it has not read yet."""
    count = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, count)
    return count[0]


def blocked_on_input(pid):
    """True while the main thread waits in read(0, ...), or in poll(), where a
    figure waits for standard input and its window's keys together."""
    try:
        with open(f"/proc/{pid}/syscall") as f:
            fields = f.read().split()
    except OSError:
        return False
    reading = len(fields) >= 2 and fields[0] == "0" and fields[1] == "0x0"
    return reading or (len(fields) >= 1 and fields[0] == "7")


class Dialogue:
    """Picks the answers of one run from its plan and the prompt tables."""

    def __init__(self, plan, model, data_name, figure_offset=0):
        self.figure_offset = figure_offset
        self.menus = [step for step in plan if step[0] in MENUS]
        self.choices = {k: v for k, v in plan if k not in MENUS}
        self.model_answers = list(model)
        self.data_name = data_name
        self.figures = []
        self.data_files = []
        self.exited = False
        self.figure_failed = False

    def model_answer(self):
        if not self.model_answers:
            self.model_answers = list(DEFAULT_MODEL)
        return self.model_answers.pop(0)

    def menu_answer(self, menu):
        if self.menus and self.menus[0][0] == menu:
            return self.menus.pop(0)[1]
        if menu == "main" and self.menus:
            return ENTRY_FROM_MAIN[self.menus[0][0]]
        if menu == "save":
            self.exited = True
        return MENUS[menu][1]

    def answer(self, new):
        tail = new.rstrip("\n")
        last = tail.split("\n")[-1]
        if re.search(r'file "fig\d+\.[a-z]+" could not be written', new):
            self.figure_failed = True
        if last.endswith("Select a number and press <RETURN>") or \
                last.endswith("Select a number and press RETURN"):
            for menu, (title, _) in MENUS.items():
                if title in new:
                    return self.menu_answer(menu)
        refusal = re.search(r"(exceeds|less than) (-?\d+)! \(Try again\)\.$", last)
        if refusal:
            return refusal.group(2)
        degree = re.search(r"number of data points, (\d+)! \(Try again\)\.$", last)
        if degree:
            return str(int(degree.group(1)) - 1)
        if re.search(r"cannot be differenced \d+ times! \(Try again\)\.$", last):
            return "0"
        if "Type <d>" in last:
            wanted = self.choices.get("periodogram", "d")
            return wanted if f"<{wanted}>" in last else "d"
        for prompt in MODEL_PROMPTS:
            if prompt in last:
                return self.model_answer()
        for prompt, key, default in PLANNED_ANSWERS:
            if last.endswith(prompt):
                return self.choices.get(key, default)
        for prompt, answer in FIXED_ANSWERS:
            if last.endswith(prompt):
                return answer
        if last.endswith("Name the PostScript File = "):
            if self.figure_failed:
                # The name asked again after the file failed: given up, as a
                # user would under a full disk.
                self.figure_failed = False
                return ""
            turn = self.figure_offset + len(self.figures)
            ending = FIGURE_ENDINGS[turn % len(FIGURE_ENDINGS)]
            name = f"fig{len(self.figures) + 1}.{ending}"
            self.figures.append(name)
            return name
        if last.endswith("Name the new data file = "):
            if "READ A DATA FILE" in new:
                return self.data_name
            name = f"out{len(self.data_files) + 1}.dat"
            self.data_files.append(name)
            return name
        return ""  # a pause: <RETURN>, a figure's caption, a listing


def prompt_of(new):
    """The question the program waits on: the last line it wrote that is not blank."""
    lines = [line for line in new.splitlines() if line.strip()]
    return lines[-1].strip() if lines else "(an empty screen)"


def drive(binary, work_dir, dialogue, env, limit=None):
    """Runs one dialogue (limit: a function run in the child before the
    binary, or None); returns (status, transcript, failure or None)."""
    process = subprocess.Popen([binary], cwd=work_dir, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               preexec_fn=limit)
    out_fd = process.stdout.fileno()
    os.set_blocking(out_fd, False)
    transcript = bytearray()
    answered_at = 0
    answers = 0
    recent_prompts = collections.deque(maxlen=50)
    start = time.monotonic()
    failure = None

    def drain():
        while True:
            try:
                chunk = os.read(out_fd, 65536)
            except BlockingIOError:
                return
            if not chunk:
                return
            transcript.extend(chunk)

    while True:
        select.select([out_fd], [], [], 0.002)
        drain()
        if process.poll() is not None:
            drain()
            break
        if time.monotonic() - start > RUN_SECONDS:
            failure = "hang: no end after %d s" % RUN_SECONDS
            process.kill()
            break
        if not blocked_on_input(process.pid):
            continue
        drain()
        if not blocked_on_input(process.pid):
            continue
        new = transcript[answered_at:].decode("latin-1")
        answered_at = len(transcript)
        answers += 1
        recent_prompts.append(prompt_of(new))
        if answers > MAX_ANSWERS:
            prompt, times = collections.Counter(recent_prompts).most_common(1)[0]
            failure = "stuck: more than %d answers; of the last %d, %d went to %r" % (
                MAX_ANSWERS, len(recent_prompts), times, prompt)
            process.kill()
            break
        if dialogue.exited:
            failure = "input read after EXIT was chosen"
            process.kill()
            break
        try:
            process.stdin.write((dialogue.answer(new) + "\n").encode())
            process.stdin.flush()
            # Until the answer is taken, the program still shows the read that
            # is about to return it: the next prompt comes only after that.
            while unread_bytes(process.stdin.fileno()) > 0 and process.poll() is None:
                time.sleep(0.0005)
        except BrokenPipeError:
            pass
    process.wait()
    return process.returncode, transcript.decode("latin-1"), failure


def figure_complete(text):
    return text.endswith("\\medskip\n") or re.search(r"%%EOF\n%% Figure \d+\. .*\n$", text)


# The last bytes of a complete file of each of cairo's formats (read as latin-1).
DRAWN_FILE_ENDS = {".pdf": "%%EOF\n", ".svg": "</svg>\n", ".png": "IEND\xaeB`\x82"}


def drawn_figure_problem(name, text):
    ending = os.path.splitext(name)[1]
    if ending not in DRAWN_FILE_ENDS:
        return None
    if not text.endswith(DRAWN_FILE_ENDS[ending]):
        return "incomplete figure file %s" % name
    # PDF and PNG data are compressed: only the SVG text can be searched for numbers.
    if ending == ".svg" and NON_FINITE.search(text):
        return "non-finite number in %s" % name
    return None


def check_run(status, transcript, failure, dialogue, work_dir, written=True):
    """written: files were meant to reach the disk (not so under a full disk)."""
    problems = []
    if failure:
        problems.append(failure)
    if status != 0:
        problems.append("exit status %s" % status)
    if not dialogue.exited and not failure:
        problems.append("the run ended before EXIT was chosen")
    if "ERROR: AddressSanitizer" in transcript or "runtime error:" in transcript:
        problems.append("sanitizer report")
    found = NON_FINITE.search(transcript)
    if found:
        problems.append("non-finite number on the console: %r" % transcript[
            max(0, found.start() - 60):found.end() + 20])
    for name in dialogue.figures + dialogue.data_files + ["simlog.txt"]:
        path = os.path.join(work_dir, name)
        if not written or not os.path.exists(path):
            continue
        with open(path, encoding="latin-1", newline="") as f:
            text = f.read()
        drawn = drawn_figure_problem(name, text)
        if drawn:
            problems.append(drawn)
        elif name.endswith((".pdf", ".svg", ".png")):
            pass
        elif NON_FINITE.search(text):
            problems.append("non-finite number in %s" % name)
        if name.endswith(".ps") and not figure_complete(text):
            problems.append("incomplete figure file %s" % name)
        if name.endswith(".dat") and not (text.startswith("\r\n") and text.endswith("\r\n")):
            problems.append("incomplete data file %s" % name)
    for name in dialogue.figures:
        if not os.path.exists(os.path.join(work_dir, name)) and \
                ('"%s" could not be written' % name) not in transcript and \
                FIGURE_SHORT_OF_MEMORY not in transcript:
            problems.append("figure %s neither written nor reported" % name)
    return problems


# ---- The matrix ----------------------------------------------------------------

def series_values(length, kind="wave"):
    if kind == "constant":
        return [5.0] * length
    if kind == "zero":
        return [0.0] * length
    if kind == "negative":
        return [-1.0 - t for t in range(length)]
    if kind == "alternating":
        return [1.0 if t % 2 == 0 else -1.0 for t in range(length)]
    if kind == "huge":
        return [1e300 * (1.0 + 0.5 * math.sin(t)) for t in range(length)]
    return [round(math.sin(t / 3.0) * 10.0 + 0.01 * t, 4) for t in range(length)]


def number_text(value):
    if abs(value) >= 1e15:
        return "%.0f" % value  # the reader takes plain digits only
    return repr(value)


# Inputs: (label, series values or None for no data, model answers or None,
# fault of the machine or None).
INPUTS = [("no-data-yet", None, None, None)]
INPUTS += [("length-%d" % n, series_values(n), None, None)
           for n in (0, 1, 2, 15, 16, 17, 600, 601)]
INPUTS += [(kind, series_values(100, kind), None, None)
           for kind in ("constant", "zero", "negative", "alternating", "huge")]
INPUTS += [("edge-of-stability", None, EDGE_MODEL, None),
           ("order-20", None, ORDER_20_MODEL, None)]
INPUTS += [("disk-full", series_values(100), None, "disk-full"),
           ("memory-short", series_values(100), None, "memory-short"),
           ("modules-damaged", series_values(100), None, "modules-damaged")]
# The module files of the copy the modules-damaged runs use, and the size each
# is cut to.
DAMAGED_MODULES = (("kestron-window.so", 1000), ("kestron-paper.so", 5000))
WINDOW_MODULE_DAMAGED = "the window module "

# The files every run finds in its folder before it starts, to be left as they
# were under a full disk: one of each kind the paths write.
OLD_FILES = ("fig1.ps", "out1.dat", "simlog.txt")
OLD_CONTENT = "an earlier file\n"
# Above the least address space the program starts with: room for the
# dialogue and the trials, not for a figure (which wants some 16 MB).
MEMORY_SHORT_MARGIN_KB = 4096

# Menu paths: plans of (menu or choice, answer).
PATHS = {
    "page": [("main", "1")],
    "page-tex": [("main", "1"), ("tex", "y")],
    "model": [("main", "2")],
    "read": [("getdata", "1")],
    "ordinary": [("getdata", "2")],
    "band-limited": [("getdata", "3")],
    "plot": [("getdata", "4")],
    "logs": [("getdata", "5")],
    "subsample": [("getdata", "6")],
    "trend": [("filter", "1")],
    "lowpass": [("filter", "2")],
    "periodogram": [("main", "5")],
    "estimate": [("main", "6")],
    "estimate-circular": [("main", "6"), ("acov", "c")],
    "estimate-periodogram": [("main", "6"), ("main", "5"), ("periodogram", "e")],
    "generating-periodogram": [("getdata", "2"), ("main", "5"), ("periodogram", "g")],
    "spectrum": [("main", "7")],
    "estimate-spectrum": [("main", "6"), ("main", "7")],
    "graphical": [("main", "8")],
    "graphical-band": [("main", "8"), ("band", "y")],
    "numerical": [("main", "9")],
    "numerical-band": [("main", "9"), ("band", "y")],
    "save": [("save", "1")],
    "return": [("save", "2")],
}


def preamble(values, model):
    """Menu steps that set the stage: page parameters, then the data or model."""
    steps = []
    if values is not None:
        steps += [("main", "1"), ("getdata", "1")]
    if model is not None:
        steps += [("main", "1"), ("main", "2"), ("getdata", "2")]
    return steps


def address_space_limit(kilobytes):
    """A function for Popen that limits the child's address space."""
    return lambda: resource.setrlimit(resource.RLIMIT_AS, (kilobytes * 1024,) * 2)


def lowest_starting_limit(binary):
    """The least address space (to 64 KB) under which a session that only
    leaves starts and ends with status 0."""
    failing, starting = 1024, 1024 * 1024
    while starting - failing > 64:
        middle = (failing + starting) // 2
        run = subprocess.run([binary], input=b"\n10\n3\n", capture_output=True,
                             preexec_fn=address_space_limit(middle),
                             env=dict(os.environ, SDL_VIDEODRIVER="offscreen"))
        if run.returncode == 0 and run.stdout:
            starting = middle
        else:
            failing = middle
    return starting


def sanitized(binary):
    """True for a sanitizer build (its runtime is linked in)."""
    listing = subprocess.run(["ldd", binary], capture_output=True, text=True).stdout
    return "libasan" in listing


def check_full_disk(transcript, dialogue, work_dir):
    """Under a full disk nothing is written: every old file stays as it was,
    no new or temporary file appears and every figure named is reported."""
    problems = []
    for name in OLD_FILES:
        with open(os.path.join(work_dir, name)) as f:
            if f.read() != OLD_CONTENT:
                problems.append("%s changed under a full disk" % name)
    left = set(os.listdir(work_dir)) - set(OLD_FILES) - {"series.txt"}
    if left:
        problems.append("files left under a full disk: %s" % sorted(left))
    for name in dialogue.figures:
        if ('"%s" could not be written' % name) not in transcript:
            problems.append("figure %s not reported under a full disk" % name)
    return problems


def copy_with_damaged_modules(binary, folder):
    """A copy of the program in folder with its modules cut short beside it."""
    copy = os.path.join(folder, "kestron")
    shutil.copy2(binary, copy)
    for name, size in DAMAGED_MODULES:
        with open(os.path.join(os.path.dirname(binary), name), "rb") as f:
            cut_short = f.read(size)
        with open(os.path.join(folder, name), "wb") as f:
            f.write(cut_short)
    return copy


def check_damaged_modules(transcript, dialogue):
    """The window's module said once at most; every PostScript figure written
    (check_run sees to the files of cairo's formats being refused)."""
    problems = []
    if transcript.count(WINDOW_MODULE_DAMAGED) > 1:
        problems.append("the damaged window module said more than once")
    for name in dialogue.figures:
        if name.endswith(".ps") and ('"%s" could not be written' % name) in transcript:
            problems.append("PostScript figure %s refused with damaged modules" % name)
    return problems


def run_case(binary, input_case, path_name, machine):
    label, values, model, fault = input_case
    work_dir = tempfile.mkdtemp(prefix="kestron-matrix-")
    try:
        if values is not None:
            with open(os.path.join(work_dir, "series.txt"), "w") as f:
                f.write("".join(number_text(v) + "\n" for v in values))
        plan = preamble(values, model) + PATHS[path_name]
        # Each run starts the turn of the figure endings at its own place, so
        # that every format meets every path and input somewhere in the matrix.
        offset = zlib.crc32((label + "/" + path_name).encode())
        dialogue = Dialogue(plan, model or [], "series.txt", offset)
        env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ASAN_OPTIONS="detect_leaks=0",
                   UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
        limit = None
        if fault == "disk-full":
            for name in OLD_FILES:
                with open(os.path.join(work_dir, name), "w") as f:
                    f.write(OLD_CONTENT)
            # The sanitizers' runtime accepts a library loaded before it.
            env.update(LD_PRELOAD=machine["failing_write"], KESTRON_WRITE_BUDGET="0",
                       ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0")
        elif fault == "memory-short":
            limit = address_space_limit(machine["lowest_limit"] + MEMORY_SHORT_MARGIN_KB)
        elif fault == "modules-damaged":
            binary = machine["damaged_copy"]
        status, transcript, failure = drive(binary, work_dir, dialogue, env, limit)
        problems = check_run(status, transcript, failure, dialogue, work_dir,
                             fault != "disk-full")
        if fault == "disk-full":
            problems += check_full_disk(transcript, dialogue, work_dir)
        if fault == "modules-damaged":
            problems += check_damaged_modules(transcript, dialogue)
        if problems:
            keep = work_dir + ".failed"
            shutil.copytree(work_dir, keep, dirs_exist_ok=True)
            with open(os.path.join(keep, "transcript.txt"), "w") as f:
                f.write(transcript)
            return "%s / %s: %s (kept in %s)" % (label, path_name, "; ".join(problems), keep)
        return None
    finally:
        shutil.rmtree(work_dir, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("binary")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--only", default="")
    parser.add_argument("--failing-write", default="")
    parser.add_argument("--drawn-figures", action="store_true")
    args = parser.parse_args()
    if args.drawn_figures:
        FIGURE_ENDINGS[:] = DRAWN_ENDINGS
    binary = os.path.abspath(args.binary)
    inputs = INPUTS
    machine = {"failing_write": os.path.abspath(args.failing_write) if args.failing_write else ""}
    if not machine["failing_write"]:
        inputs = [i for i in inputs if i[3] != "disk-full"]
    if sanitized(binary):
        inputs = [i for i in inputs if i[3] != "memory-short"]
    elif any(i[3] == "memory-short" and args.only in i[0] for i in inputs):
        machine["lowest_limit"] = lowest_starting_limit(binary)
    cases = [(i, p) for i in inputs for p in PATHS if args.only in i[0] + "/" + p]
    start = time.monotonic()
    failures = []
    with tempfile.TemporaryDirectory(prefix="kestron-matrix-modules-") as copy_folder:
        machine["damaged_copy"] = copy_with_damaged_modules(binary, copy_folder)
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for result in pool.map(lambda c: run_case(binary, *c, machine), cases):
                if result:
                    failures.append(result)
                    print("FAILED " + result, flush=True)
    print("fault matrix: %d runs (%d inputs x %d menu paths) in %.1f s" %
          (len(cases), len(inputs), len(PATHS), time.monotonic() - start))
    print("%d passed, %d failed" % (len(cases) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
