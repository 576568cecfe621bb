#!/usr/bin/env python3
"""Every example command of the README, the docs/ pages, both manual pages and both --help
texts, run as a reader would type it, in a scratch folder of its own for each document.

  examples_test.py SOURCE-DIR KEYSTRIP-PRINT KEYSTRIP

The commands are those that begin with keystrip-print (by any path) or lp (after any
variable assignments), and the printer port variables given to keystrip (KEYSTRIP_LPTn='|...' or
'template|...'), which are run as the program runs them: by sh -c, with the printed bytes
(or the template's data file) on standard input. The commands of a document run in the
order it gives them, in one folder that holds the templates they name: KEYS.TPL,
PRINT.PRN, SETUP.PRT, the example text forms (in examples/ and beside it) and
~/keys/SETUP.PRT. lp and less are stubs that keep what they are given. The print service
is the one CUPS_SERVER names (examples_test.sh starts a private one with its queue Office,
the default); an ipp:// or ipps:// address is sent to KEYSTRIP_EXAMPLES_PRINTER_URI, a
loopback printer, instead of the network. A printer: port is run as a print of the
top-row strip on its destination. A command passes when it ends with status 0 and every file it
names with -o is there, not empty. The building and starting commands (./run, ./test,
cmake, keystrip itself) are left to the fresh clone's test and the journeys.
"""
import concurrent.futures
import glob
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

src, keystrip_print, keystrip = sys.argv[1], os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3])


def markdown_commands(text):
    """The lines of the fenced blocks, each with its comment and continuation joined."""
    lines, fence = [], None
    for line in text.split("\n"):
        stripped = line.strip()
        if stripped.startswith("```"):
            fence = None if fence is not None else stripped[3:].strip()
            continue
        if fence is not None and fence != "toml":
            lines.append(line)
    return joined(lines)


def man_commands(text):
    """The lines between .nf and .fi, with roff's escapes as the reader sees them."""
    lines, inside = [], False
    for line in text.split("\n"):
        if line.startswith(".nf"):
            inside = True
        elif line.startswith(".fi"):
            inside = False
        elif inside and not line.startswith("."):
            lines.append(line.replace("\\-", "-").replace("\\e", "\\").replace("\\(aq", "'"))
    return joined(lines)


def help_commands(text):
    """The example lines of a --help text: those after "Example:", and the indented ones."""
    lines = []
    for line in text.split("\n"):
        line = re.sub(r"^Example:", "        ", line)
        if line.startswith("  "):
            lines.append(line)
    return joined(lines)


def joined(lines):
    commands, pending = [], ""
    for line in lines:
        line = pending + line.strip()
        if line.endswith("\\"):
            pending = line[:-1] + " "
            continue
        pending = ""
        commands.append(line)
    return commands


def without_comment(command):
    """The command without a trailing "# ..." that is not inside quotes."""
    quote = None
    for i, c in enumerate(command):
        if quote:
            if c == quote:
                quote = None
        elif c in "'\"":
            quote = c
        elif c == "#" and (i == 0 or command[i - 1] == " "):
            return command[:i].rstrip()
    return command


def on_loopback(command):
    """The command with every printer address on the network replaced by the test printer's."""
    uri = os.environ.get("KEYSTRIP_EXAMPLES_PRINTER_URI")
    return re.sub(r"ipps?://[^\s'\"]+", uri, command) if uri else command


def runnable(command):
    """What to run for one command: ("shell", line), ("port", variable, value), or None."""
    command = on_loopback(without_comment(command))
    port = re.match(r"^(KEYSTRIP_LPT[1-4])=(\S+|'[^']*'|\"[^\"]*\")\s+(keystrip|\./run)\b", command)
    if port:
        return ("port", port.group(1), port.group(2))
    try:
        words = shlex.split(command)
    except ValueError:
        return None
    while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
        words = words[1:]
    if words and (os.path.basename(words[0]) == "keystrip-print" or words[0] == "lp"):
        return ("shell", command)
    return None


def fixture(folder, printed):
    shutil.copytree(os.path.join(src, "examples"), os.path.join(folder, "examples"))
    for example in glob.glob(os.path.join(src, "examples", "*.toml")):
        shutil.copy(example, folder)
    shutil.copy(os.path.join(src, "share", "SETUP.PRT"), folder)
    os.makedirs(os.path.join(folder, "home", "keys"))
    shutil.copy(os.path.join(src, "share", "SETUP.PRT"), os.path.join(folder, "home", "keys"))
    with open(os.path.join(folder, "KEYS.TPL"), "wb") as f:
        f.write(b'"Examples",0,7,11\r\n"Help"\r\n"Save"\r\n' + b'""\r\n' * 38)
    bin_dir = os.path.join(folder, "bin")
    os.makedirs(bin_dir)
    os.symlink(keystrip_print, os.path.join(bin_dir, "keystrip-print"))
    # The checkout's path to the build, as the README's commands for ./run name it.
    os.makedirs(os.path.join(folder, "build", "release"))
    os.symlink(keystrip_print, os.path.join(folder, "build", "release", "keystrip-print"))
    for stub in ("lp", "less"):
        # Keeps the file it is given last, or its standard input.
        with open(os.path.join(bin_dir, stub), "w") as f:
            f.write('#!/bin/bash\nfor a in "$@"; do last="$a"; done\n'
                    'if [ -f "${last-}" ]; then cat "$last"; else cat; fi >>"%s/%s.in"\n' % (folder, stub))
        os.chmod(os.path.join(bin_dir, stub), 0o755)
    env = dict(os.environ, PATH=bin_dir + ":" + os.environ.get("PATH", ""), HOME=os.path.join(folder, "home"),
               PWD=folder, LC_ALL="C.UTF-8")
    env.setdefault("CUPS_SERVER", os.path.join(folder, "no-print-service.sock"))
    env.pop("KEYSTRIP_PRINT_TIMEOUT", None)
    if printed is None:
        with open(os.path.join(folder, "PRINT.PRN"), "wb") as f:
            subprocess.run([keystrip_print, "KEYS.TPL"], cwd=folder, env=env, stdout=f, check=True)
    else:
        shutil.copy(printed, os.path.join(folder, "PRINT.PRN"))
    return env


def segments(command):
    """The simple commands of a pipeline or list, each as its words."""
    try:
        lexer = shlex.shlex(command, posix=True, punctuation_chars="|&;")
        lexer.whitespace_split = True
        words = list(lexer)
    except ValueError:
        return []
    out, current = [], []
    for w in words:
        if w in ("|", "||", "&&", ";", "&"):
            out.append(current)
            current = []
        else:
            current.append(w)
    return out + [current]


def outputs_named(command):
    """The files that the keystrip-print commands of `command` name with -o."""
    named = []
    for words in segments(command):
        if not words or os.path.basename(words[0]) != "keystrip-print":
            continue
        for i, w in enumerate(words):
            if w == "-o" and i + 1 < len(words):
                named.append(words[i + 1])
            elif w.startswith("--output="):
                named.append(w[len("--output="):])
    return [n for n in named if n != "-"]


def uses_lp(command):
    return any(words and words[0] == "lp" for words in segments(command))


def run_document(name, commands, printed):
    """How many of the document's commands ran, and what failed."""
    failures = []
    runs = [(command, runnable(command)) for command in commands]
    runs = [(command, what) for command, what in runs if what is not None]
    if not runs:
        return 0, failures
    with tempfile.TemporaryDirectory(prefix="keystrip-examples.") as folder:
        env = fixture(folder, printed)
        for command, what in runs:
            lp_in = os.path.join(folder, "lp.in")
            lp_before = os.path.getsize(lp_in) if os.path.isfile(lp_in) else 0
            if what[0] == "port":
                value = subprocess.run(["bash", "-c", "printf %s " + what[2]], cwd=folder, env=env,
                                       capture_output=True, text=True).stdout
                if value.startswith("printer:"):
                    destination = value[len("printer:"):]
                    line = "keystrip-print --layout=top-row --print%s KEYS.TPL" % ("=" + destination if destination else "")
                    stdin = "KEYS.TPL"
                elif value.startswith("ipp://") or value.startswith("ipps://"):
                    line, stdin = "keystrip-print --layout=top-row --print=%s KEYS.TPL" % value, "KEYS.TPL"
                elif value.startswith("template|"):
                    line, stdin = value[len("template|"):], "KEYS.TPL"
                elif value.startswith("|"):
                    line, stdin = value[1:], "PRINT.PRN"
                else:
                    failures.append("%s: %s: a port that names no command" % (name, command))
                    continue
                with open(os.path.join(folder, stdin), "rb") as f:
                    r = subprocess.run(["sh", "-c", line], cwd=folder, env=env, stdin=f, capture_output=True)
                line_run = line
            else:
                line_run = what[1]
                r = subprocess.run(["bash", "-o", "pipefail", "-c", line_run], cwd=folder, env=env,
                                   stdin=subprocess.DEVNULL, capture_output=True)
            if r.returncode != 0:
                failures.append("%s: %s: status %d: %s" % (name, command, r.returncode,
                                                          r.stderr.decode(errors="replace").strip()))
                continue
            lp_in = os.path.join(folder, "lp.in")
            if uses_lp(line_run) and (not os.path.isfile(lp_in) or os.path.getsize(lp_in) <= lp_before):
                failures.append("%s: %s: lp was given nothing" % (name, command))
            for output in outputs_named(line_run):
                path = os.path.join(folder, output)
                if not os.path.isfile(path) or os.path.getsize(path) == 0:
                    failures.append("%s: %s: no %s" % (name, command, output))
    return len(runs), failures


documents = {}
for page in [os.path.join(src, "README.md")] + sorted(glob.glob(os.path.join(src, "docs", "*.md"))):
    with open(page, encoding="utf-8") as f:
        documents[os.path.relpath(page, src)] = markdown_commands(f.read())
for page in sorted(glob.glob(os.path.join(src, "man", "*.1"))):
    with open(page, encoding="utf-8") as f:
        documents[os.path.relpath(page, src)] = man_commands(f.read())
for program in (keystrip_print, keystrip):
    text = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    documents[os.path.basename(program) + " --help"] = help_commands(text)

# Each document that shows examples has its commands run; one that showed none would mean
# this test no longer finds them.
showing_examples = ("README.md", "docs/keystrip-print.md", "docs/top-row-strip.md", "docs/emulator.md",
                    "docs/ports.md", "man/keystrip-print.1", "man/keystrip.1", "keystrip-print --help",
                    "keystrip --help")
failures = []
for name in showing_examples:
    if name not in documents:
        failures.append("%s: not found" % name)
# The printer stream every document's folder holds is made once, in a folder of its own
# with the same templates; the documents, each in its own folder, run side by side.
with tempfile.TemporaryDirectory(prefix="keystrip-examples.") as stream_folder:
    fixture(stream_folder, None)
    printed = os.path.join(stream_folder, "PRINT.PRN")
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 1)) as pool:
        results = {name: pool.submit(run_document, name, commands, printed) for name, commands in documents.items()}
        for name, result in results.items():
            ran, failed = result.result()
            failures += failed
            if ran == 0 and name in showing_examples:
                failures.append("%s: no example command found" % name)
            print("%s: %d commands" % (name, ran))

for failure in failures:
    print("FAIL: " + failure, file=sys.stderr)
sys.exit(1 if failures else 0)
