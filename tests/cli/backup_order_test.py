#!/usr/bin/env python3
"""The save of a backup in the order that makes it durable, seen in zalctl set's system
calls under strace: the file's data written and flushed (fsync) before the file gets its
backup's name, the folder flushed after that, and both before the first frame of the write
goes to the device. A backup named but not flushed can be lost, or found empty, after a
power cut, while the write it was taken for went out.

  backup_order_test.py --zalctl PATH --zalsim PATH --work DIR

Exit status 77 (skipped) when strace is missing or may not trace here.
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fault_sweep_test as sweep  # noqa: E402  (its zalsim and strace runs)

NAMING = ('link', 'linkat', 'rename', 'renameat', 'renameat2')
FLUSHES = ('fsync', 'fdatasync')


def order_problems(run, calls):
    state = run.normal(run.state_dir)
    port = run.normal(run.port)
    named = [i for i, c in enumerate(calls) if c.syscall in NAMING and c.target.startswith(state)]
    if len(named) != 1:
        return ['expected one call that gives the backup its name, found %d' % len(named)]
    at = named[0]
    temp, final = calls[at].target.split(' -> ')
    folder = os.path.dirname(final)

    def where(pred, begin=0, end=None):
        return [i for i, c in enumerate(calls[:end]) if i >= begin and pred(c)]

    problems = []
    writes = where(lambda c: c.syscall == 'write' and c.target == temp)
    flushes = where(lambda c: c.syscall in FLUSHES and c.target == temp)
    if not writes:
        problems.append('nothing was written to %s before it was named' % temp)
    if not [f for f in flushes if f < at and (not writes or f > writes[-1])]:
        problems.append('%s was not flushed after its last write and before it was named %s'
                        % (temp, final))
    folder_flushes = where(lambda c: c.syscall in FLUSHES and c.target == folder, at + 1)
    if not folder_flushes:
        problems.append('the folder %s was not flushed after the backup was named' % folder)
    # The first frame after the save is the write session's begin.
    frames = where(lambda c: c.syscall == 'write' and c.target == port, at + 1)
    if not frames:
        problems.append('no frame went to the device after the backup was saved')
    elif folder_flushes and folder_flushes[0] > frames[0]:
        problems.append('the write went to the device before the folder was flushed')
    elif flushes and flushes[0] > frames[0]:
        problems.append('the write went to the device before the backup was flushed')
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--zalctl', required=True)
    parser.add_argument('--zalsim', required=True)
    parser.add_argument('--work', required=True)
    sweep.ARGS = parser.parse_args()
    if not sweep.strace_usable():
        print('skipped: strace is missing or may not trace processes here')
        return 77
    run = sweep.Run('order')
    run.zalctl(['-e', 'trace=' + ','.join(('openat', 'write', 'close', 'unlink') +
                                          NAMING + FLUSHES)])
    device = run.device()
    calls = run.calls()
    problems = []
    if run.status != 0 or device[sweep.CHANGE[0]] != sweep.CHANGE[1]:
        problems.append('zalctl set did not change the device: status %d\n%s'
                        % (run.status, run.stderr))
    else:
        problems = order_problems(run, calls)
    if problems:
        print('the save of the backup, as traced:')
        state = run.normal(run.state_dir)
        for c in calls:
            if c.target.startswith(state) or c.syscall in FLUSHES:
                print('  %s %s' % (c.syscall, c.target))
        for p in problems:
            print('FAILED: ' + p)
        print('0 passed, 1 failed')
        return 1
    print('1 passed, 0 failed')
    return 0


if __name__ == '__main__':
    sys.exit(main())
