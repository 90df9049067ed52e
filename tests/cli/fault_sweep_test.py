#!/usr/bin/env python3
"""zalctl set with backups on, with one system call made to fail at a time, as SQLite tests
its I/O errors.

A clean run under strace lists the calls zalctl makes on the backup's path, on standard
output and on the serial port. Each of them is then made to fail in a run of its own
(strace -e inject=SYSCALL:error=ERRNO:when=N, on zalctl alone: zalsim runs beside it,
untraced), and after each run:
  - the device (zalsim's state file) holds a change only if a complete backup of what it
    held before is in the backup folder;
  - no file that carries a backup's name is incomplete;
  - the exit status is not 0 when the failed call mattered, and a status of 0 means the
    device holds the change.
A call matters when zalctl cannot do what it was asked and say it is done without it: a
write to standard output or its close (the report is lost), the serial port's open or
write (the device
was not written as asked), and the save of the backup (its folders' mkdir, the file's
open, write, fsync and close, its link or rename to its name, the open and fsync of its
folder). Removing the temporary name after the link, listing the folder and removing old
backups do not: the backup is whole and named by then.

  fault_sweep_test.py --zalctl PATH --zalsim PATH --work DIR [--jobs N] [--only SYSCALL]

Exit status 77 (skipped) when strace is missing or may not trace here.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import json_contract_test as contract  # noqa: E402  (its zalsim on a pseudo-terminal)

NAMES = ['ShutdownDelay', 'TurnOnSettle', 'TurnOffSettle', 'ShortPress', 'LongPress',
         'LowBattSettle', 'LowBattLevel', 'Aux', 'BeepTime', 'OnTimeLimit', 'MinOffTime',
         'BootTime']
BEFORE = dict(zip(NAMES, ['120000', '1000', '10000', '1000', '4000', '10000', '70', '1',
                          '10000', '900000', '5000', '240000']))
CHANGE = ('BeepTime', '33333')

# The calls swept, each with the error it is made to fail with. link and rename both,
# and the *at forms, so that the sweep follows whichever the save uses.
ERRORS = {
    'openat': 'EACCES', 'write': 'ENOSPC', 'fsync': 'EIO', 'fdatasync': 'EIO',
    'close': 'EIO', 'link': 'ENOSPC', 'linkat': 'ENOSPC', 'rename': 'EIO',
    'renameat': 'EIO', 'renameat2': 'EIO', 'unlink': 'EIO', 'unlinkat': 'EIO',
    'mkdir': 'EACCES', 'mkdirat': 'EACCES', 'getdents64': 'EIO',
}
PORT_WRITE_ERROR = 'EIO'  # a serial port fails as a device does, not as a disk
ARGS = None

CALL = re.compile(r'^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(-?\d+)(?:<([^>]*)>)?')
FD_PATH = re.compile(r'^(\d+)<([^>]*)>')
FD_CALLS = ('write', 'fsync', 'fdatasync', 'close', 'getdents64')  # the rest take paths
# A path argument, with the folder descriptor before it that a relative one is taken from.
PATH_ARG = re.compile(r'(?:(?:\d+|AT_FDCWD)<([^>]*)>, )?"((?:[^"\\]|\\.)*)"')
TIME = re.compile(r'\d{4}-?\d\d-?\d\dT\d\d:?\d\d:?\d\d(?:\.\d+)?Z')
TEMP_SUFFIX = re.compile(r'(\.ini)\.[A-Za-z0-9]{6}$')
PTY = re.compile(r'pts(/|%2F)\d+')


class Case(object):
    """One call of the clean run: its system call, its number among that call's
    invocations, what it concerns and whether its failure matters."""

    def __init__(self, syscall, number, target, kind, matters):
        self.syscall, self.number, self.target = syscall, number, target
        self.kind, self.matters = kind, matters

    @property
    def errno(self):
        return PORT_WRITE_ERROR if self.kind == 'port' and self.syscall == 'write' \
            else ERRORS[self.syscall]

    def __str__(self):
        return '%s #%d (%s, %s) %s' % (self.syscall, self.number, self.kind, self.errno,
                                        self.target)


class Run(object):
    """A zalsim of its own, a backup folder of its own, and zalctl set under strace."""

    def __init__(self, name):
        self.work = os.path.join(ARGS.work, name)
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, 'config'))
        self.state_dir = os.path.join(self.work, 'state')
        contract.ARGS = ARGS
        self.sim = contract.Sim(self.work, 'device', dict(FirmwareRev='7', **BEFORE))
        self.state_file, self.port = self.sim.state_path, self.sim.path

    def zalctl(self, strace_args):
        trace = os.path.join(self.work, 'trace.txt')
        out = os.path.join(self.work, 'stdout.txt')
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, 'config'),
                   XDG_STATE_HOME=self.state_dir, LC_ALL='C')
        # In the sanitizer build: LeakSanitizer cannot run under ptrace and would end every
        # traced run with a fatal error of its own.
        env['ASAN_OPTIONS'] = (env.get('ASAN_OPTIONS', '') + ':detect_leaks=0').lstrip(':')
        with open(out, 'wb') as stdout:
            # A session of its own, so that a run that hangs goes with its tracer.
            traced = subprocess.Popen(['strace', '-f', '-y', '-o', trace] + strace_args +
                                      [ARGS.zalctl, '-p', self.port, 'set', '%s=%s' % CHANGE],
                                      env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                                      stderr=subprocess.PIPE, start_new_session=True)
            try:
                _, err = traced.communicate(timeout=180)
                self.hung = False
            except subprocess.TimeoutExpired:
                os.killpg(traced.pid, signal.SIGKILL)
                _, err = traced.communicate()
                self.hung = True
        with open(trace, errors='replace') as f:
            self.trace = f.read().splitlines()
        self.status, self.stderr = traced.returncode, err.decode(errors='replace')

    def device(self):
        """The twelve values the device holds, from its state file, once zalsim is done."""
        self.sim.stop()
        values = dict(BEFORE)
        with open(self.state_file) as f:
            for line in f:
                key, sep, value = line.strip().partition('=')
                if sep and key in values:
                    values[key] = value
        return values

    def backups(self):
        """Every file under the backup folder that carries a backup's name (not a hidden
        temporary one), with its text; symbolic links are left alone."""
        found = {}
        for folder, _, files in os.walk(self.state_dir):
            for name in files:
                path = os.path.join(folder, name)
                if name.endswith('.ini') and not name.startswith('.') and not os.path.islink(path):
                    with open(path, 'rb') as f:
                        found[path] = f.read().decode(errors='replace')
        return found

    def normal(self, text):
        """`text` with what differs from run to run (folder, pseudo-terminal, time,
        temporary suffix) replaced by placeholders."""
        text = text.replace(self.work, 'WORK')
        return PTY.sub(r'pts\1N', TIME.sub('TIME', text))

    def calls(self):
        """The traced calls, in order."""
        calls = []
        for line in self.trace:
            m = CALL.match(line)
            if m:
                calls.append(Call(m, self, 'INJECTED' in line))
        return calls


class Call(object):
    """One traced call: its name, the file it concerns (its path argument, or the path of
    its descriptor) with what differs from run to run taken out, and its descriptor."""

    def __init__(self, match, run, injected):
        self.syscall, args = match.group(1), match.group(2)
        self.injected = injected
        self.args = args
        self.fd = None
        fd = FD_PATH.match(args)

        def clean(path):
            return TEMP_SUFFIX.sub(r'\1.TEMP', run.normal(path))
        if self.syscall in FD_CALLS:
            self.fd = int(fd.group(1)) if fd else None
            self.target = clean(fd.group(2)) if fd else ''
        else:
            self.target = ' -> '.join(clean(os.path.join(base, path) if base else path)
                                      for base, path in PATH_ARG.findall(args))
        self.opened = None  # openat: the descriptor it returned
        if self.syscall == 'openat' and int(match.group(3)) >= 0:
            self.opened = int(match.group(3))


def classify(run):
    """The cases of the clean run `run`: each swept call on the backup's path, standard
    output or the serial port, with whether its failure matters."""
    calls = run.calls()
    state, port = run.normal(run.state_dir), run.normal(run.port)
    cases, numbers = [], {}
    for i, call in enumerate(calls):
        numbers[call.syscall] = numbers.get(call.syscall, 0) + 1
        if call.syscall not in ERRORS:
            continue
        if call.fd == 1:
            # A failed close can be the first news of a write that did not reach the file.
            kind, matters = 'stdout', call.syscall in ('write', 'close')
        elif call.target == port:
            if call.syscall == 'close':
                continue  # giving the port back is not a step of the change
            kind, matters = 'port', True
        elif call.target.startswith(state):
            kind, matters = 'backup', backup_call_matters(calls, i)
        else:
            continue
        cases.append(Case(call.syscall, numbers[call.syscall], call.target, kind, matters))
    return cases


def backup_call_matters(calls, i):
    call = calls[i]
    if call.syscall in ('unlink', 'unlinkat', 'getdents64'):
        return False
    if call.syscall == 'openat' and 'O_DIRECTORY' in call.args:
        # A folder opened to be flushed is a step of the save; one opened to be listed is not.
        for later in calls[i + 1:]:
            if later.fd == call.opened and later.target == call.target:
                return later.syscall in ('fsync', 'fdatasync')
        return False
    if call.syscall == 'close':
        # Closing the file just written can report that its data did not reach the disk;
        # closing a folder cannot.
        return '.TEMP' in call.target or call.target.endswith('.ini')
    return True


def without_firmware(text):
    """`text` less its lines about the firmware revision: a backup taken when the revision
    could not be read says so there, and is still a complete backup of the values."""
    return ''.join(line for line in text.splitlines(True) if 'firmware' not in line.lower())


def complete_backup_check(run, reference):
    """The files of `run` that carry a backup's name, and the problems with them: each must
    be the complete backup `reference` (normalized), from its first line to its last."""
    problems = []
    found = run.backups()
    for path, text in sorted(found.items()):
        if without_firmware(run.normal(text)) != without_firmware(reference):
            problems.append('%s carries a backup\'s name but is not a complete backup of the '
                            'values before:\n%s' % (run.normal(path), text))
    return found, problems


def check_case(case, reference):
    """Runs `case`; a list of what went wrong (empty when all held)."""
    name = '%s-%d' % (case.syscall, case.number)
    started = time.monotonic()
    run = Run(name)
    try:
        run.zalctl(['-e', 'trace=' + case.syscall,
                    '-e', 'inject=%s:error=%s:when=%d' % (case.syscall, case.errno, case.number)])
    finally:
        device = run.device()
    problems = ['zalctl did not end within 180 s'] if run.hung else []
    injected = [c for c in run.calls() if c.injected]
    if len(injected) != 1 or injected[0].target != case.target:
        problems.append('the injection did not fall on that call: %s'
                        % ([c.target for c in injected] or 'no call failed'))
    found, incomplete = complete_backup_check(run, reference)
    problems += incomplete
    changed = device != BEFORE
    if changed and not found:
        problems.append('the device was changed (%s) with no complete backup of what it held '
                        'before' % ', '.join('%s=%s' % (k, device[k]) for k in NAMES
                                            if device[k] != BEFORE[k]))
    if case.matters and run.status == 0:
        problems.append('exit status 0 although the failed call mattered')
    if run.status == 0 and device[CHANGE[0]] != CHANGE[1]:
        problems.append('exit status 0 but the device holds %s=%s' % (CHANGE[0], device[CHANGE[0]]))
    if run.status < 0:
        problems.append('zalctl was ended by signal %d' % -run.status)
    case.seconds = time.monotonic() - started
    if problems:
        problems.append('exit status %d; standard error:\n%s' % (run.status, run.stderr.rstrip()))
    else:
        shutil.rmtree(run.work, ignore_errors=True)
    return problems


def strace_usable():
    try:
        return subprocess.run(['strace', '-f', '-o', os.devnull, 'true'],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=60).returncode == 0
    except (OSError, subprocess.TimeoutExpired):
        return False


def main():
    global ARGS
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--zalctl', required=True)
    parser.add_argument('--zalsim', required=True)
    parser.add_argument('--work', required=True)
    # The runs mostly wait out the port's time-outs after a failed write, so several share
    # a processor.
    parser.add_argument('--jobs', type=int, default=min(16, 4 * len(os.sched_getaffinity(0))))
    parser.add_argument('--only', help='sweep this system call only')
    ARGS = parser.parse_args()
    if not strace_usable():
        print('skipped: strace is missing or may not trace processes here')
        return 77

    clean = Run('clean')
    clean.zalctl(['-e', 'trace=' + ','.join(sorted(ERRORS))])
    device = clean.device()
    backups = clean.backups()
    if clean.status != 0 or device[CHANGE[0]] != CHANGE[1] or len(backups) != 1:
        print('the clean run failed (status %d, %d backups):\n%s'
              % (clean.status, len(backups), clean.stderr))
        return 1
    reference = clean.normal(next(iter(backups.values())))
    cases = [c for c in classify(clean) if not ARGS.only or c.syscall == ARGS.only]
    counts = {}
    for c in cases:
        counts.setdefault((c.kind, c.syscall), []).append(c.number)
    print('calls of the clean run swept (kind, call: invocation numbers):')
    for (kind, syscall), numbers in sorted(counts.items()):
        print('  %-6s %-10s %s' % (kind, syscall, ' '.join(map(str, numbers))))

    failed = 0
    with concurrent.futures.ThreadPoolExecutor(ARGS.jobs) as pool:
        results = list(pool.map(lambda c: (c, check_case(c, reference)), cases))
    for case, problems in results:
        if problems:
            failed += 1
            print('\nFAILED %s%s' % (case, ' (matters)' if case.matters else ''))
            for p in problems:
                print('  ' + p.replace('\n', '\n    '))
    slow = sorted(cases, key=lambda c: -c.seconds)[:5]
    print('\nslowest: ' + ', '.join('%s #%d %.1f s' % (c.syscall, c.number, c.seconds) for c in slow))
    print('\n%d passed, %d failed' % (len(cases) - failed, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
