# Copyright: ZalConfig developers
# MIT License (see the LICENSE file of ZalConfig)
"""Runs zalctl on the managed host and reads its --json output.

Everything the modules know about the device comes from zalctl: the parameter names,
the units, the values, the configuration text. This file only starts it, checks that it
speaks the JSON this collection was written for, and turns its exit status into an
Ansible result.
"""

from __future__ import absolute_import, division, print_function
__metaclass__ = type

import json
import os

# The version of zalctl's --json output that these modules understand. Version 2 tells a
# cut-off write in cutOff alone, which is what these modules read.
JSON_VERSION = 2

# zalctl's exit statuses.
STATUS_OK = 0
STATUS_FAILED = 1
STATUS_BAD_INPUT = 2

# The first comment line of every backup that zalctl or the program saves, and how much of
# a file is read to find it: the comment lines come first, before [ZAL].
BACKUP_MARKERS = ('; zalctl backup:', '; ZalConfig backup:')
BACKUP_HEAD_BYTES = 4096

COMMON_ARGUMENT_SPEC = dict(
    port=dict(type='str'),
    zalctl=dict(type='path'),
)


class Zalctl(object):
    """zalctl on the managed host, for one port (or the one zalctl chooses)."""

    def __init__(self, module):
        self.module = module
        self.port = module.params.get('port')
        self.path = self._find(module.params.get('zalctl'))
        self._check_version()

    def _find(self, given):
        if given:
            if not (os.path.isfile(given) and os.access(given, os.X_OK)):
                self.module.fail_json(
                    msg='zalctl: %s is not an executable file; give the path of zalctl '
                        'in the option zalctl, or leave it out to find zalctl on PATH' % given)
            return given
        found = self.module.get_bin_path('zalctl')
        if not found:
            self.module.fail_json(
                msg='zalctl is not installed on this host (not found on PATH): install the '
                    'zalconfig package, or give its path in the option zalctl')
        return found

    def _refuse(self, what):
        self.module.fail_json(
            msg='%s at %s %s; this collection understands zalctl\'s JSON version %d: '
                'install the zalconfig package that this collection came with'
                % ('zalctl', self.path, what, JSON_VERSION),
            zalctl=self.path)

    def _parse(self, out, err):
        """The JSON objects that zalctl printed, one a line, each of a version we know."""
        objects = []
        for line in out.splitlines():
            if not line.strip():
                continue
            try:
                obj = json.loads(line)
            except ValueError:
                self._refuse('printed something that is not JSON (%r)' % line[:80])
            if not isinstance(obj, dict) or 'version' not in obj:
                self._refuse('prints JSON without a version')
            if obj['version'] != JSON_VERSION:
                self._refuse('prints JSON version %s' % obj['version'])
            objects.append(obj)
        return objects

    @staticmethod
    def _last_object(out):
        """The JSON object on the last line of out; None when there is none, or the line
        is not a whole object (zalctl was stopped while it printed)."""
        lines = [line for line in out.splitlines() if line.strip()]
        try:
            found = json.loads(lines[-1]) if lines else None
        except ValueError:
            return None
        return found if isinstance(found, dict) else None

    def _check_version(self):
        # `defaults` needs no device: nothing goes to the line to learn the version.
        rc, out, err = self._execute([self.path, '--json', 'defaults'])
        if rc != STATUS_OK:
            self._refuse('does not run (exit status %d: %s)' % (rc, err.strip()))
        if len(self._parse(out, err)) != 1:
            self._refuse('printed %r for its defaults, not one JSON object' % out[:80])

    def _execute(self, args):
        # Every argument reaches zalctl as given: a port such as ~/ttyZAL or $HOME/tty
        # and a value such as $SECRET are zalctl's to judge, never expanded here (an
        # expanded value would also show in the task's error).
        return self.module.run_command(args, expand_user_and_vars=False)

    def _port_arguments(self):
        args = [self.path, '--json', '--quiet']
        # An empty port goes to zalctl too, which refuses it: left out, zalctl would
        # choose the profile's port, a device that the task did not name.
        if self.port is not None:
            args += ['--port', self.port]
        return args

    def run(self, command, arguments=(), on_failure=None):
        """Runs one zalctl command on the port and returns its report (a dict).

        Fails the task with zalctl's own words when zalctl refuses the input (nothing
        was sent to the device) or the device fails. on_failure, when given, is called
        with the report of a failed run, or None when zalctl ended without one (it was
        killed), and returns more members for the failure (such as whether the device
        changed).
        """
        args = self._port_arguments() + list(command)
        if arguments:
            # After `--`, a name that begins with a dash is a name, never an option.
            args += ['--'] + list(arguments)
        rc, out, err = self._execute(args)
        message = err.strip()
        if rc == STATUS_BAD_INPUT:
            self.module.fail_json(msg=message or 'zalctl refused the input',
                                  rc=rc, sent=False, port=self.port)
        if rc != STATUS_OK and self._last_object(out) is None:
            # Killed, or ended before its report was out: what happened on the line is
            # not known from zalctl, so on_failure says what the task knows.
            known = on_failure(None) if on_failure else {}
            words = 'zalctl %s before it printed its report' % ended(rc)
            if message:
                words += ' (%s)' % message
            if known.get('backup_file'):
                words += ('; what the device held before is in the backup %s, which the '
                          'option restore puts back' % known['backup_file'])
            self.module.fail_json(msg=words, rc=rc, port=self.port, **known)
        reports = self._parse(out, err)
        if len(reports) != 1:
            self.module.fail_json(msg='zalctl (exit status %d) printed %d reports for one port: %s'
                                      % (rc, len(reports), message), rc=rc)
        report = reports[0]
        if rc != STATUS_OK:
            # What is known of the device goes with the failure: a write that did not take
            # shows the values before, and what the device holds after.
            known = dict((k, report[k]) for k in ('before', 'after') if k in report)
            if on_failure:
                known.update(on_failure(report))
            # The way back from a write that went wrong.
            if report.get('backupFile'):
                known['backup_file'] = report['backupFile']
            self.module.fail_json(msg=message or report.get('result') or 'zalctl failed',
                                  rc=rc, port=report.get('port'), device=report.get('device'),
                                  firmware=report.get('firmware'), result=report.get('result'),
                                  errors=report.get('errors', []), **known)
        return report

    def values_now(self):
        """The device's values as zalctl reads them now, or None when the read fails;
        for a failure that left no report, never failing the task itself.

        A zalctl killed in the middle of a request leaves part of a frame on the line,
        which the device drops only after a pause; the first read's begin may be taken
        for the rest of it, so a read that fails is tried once more.
        """
        report = self._read() or self._read()
        return report.get('values') if report else None

    def _read(self):
        rc, out, err = self._execute(self._port_arguments() + ['read'])
        return self._last_object(out) if rc == STATUS_OK else None

    def backup_files(self):
        """The files of every backup zalctl keeps for this user, or None when zalctl
        cannot list them. No port is opened."""
        rc, out, err = self._execute([self.path, '--json', 'backups'])
        listing = self._last_object(out) if rc == STATUS_OK else None
        if listing is None:
            return None
        return set(backup['file'] for port in listing.get('ports', [])
                   for backup in port.get('backups', []) if backup.get('file'))


def ended(rc):
    """How zalctl ended, in words: a negative status is the signal that killed it."""
    if rc < 0:
        return 'was killed by signal %d' % -rc
    return 'ended with exit status %d' % rc


def is_backup(path):
    """Whether the file at path is a backup that zalctl saved: its comment lines, before
    the [ZAL] section, begin with zalctl's marker. A file that cannot be read is not
    judged here; zalctl says why it cannot read it."""
    try:
        with open(path, 'rb') as f:
            head = f.read(BACKUP_HEAD_BYTES).decode('utf-8', 'replace')
    except (IOError, OSError):
        return False
    for line in head.splitlines():
        line = line.strip()
        if line.startswith(BACKUP_MARKERS):
            return True
        if line and not line.startswith((';', '#')):
            return False  # the comment lines are over
    return False
