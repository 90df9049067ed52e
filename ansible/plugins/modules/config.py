# -*- coding: utf-8 -*-
# Copyright: ZalConfig developers
# MIT License (see the LICENSE file of ZalConfig)

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: config
short_description: Set the configuration values of a ZAL power-supply controller
version_added: "1.0.0"
description:
  - Sets parameters of the ZAL power-supply controller on a serial port of the managed
    host, by running C(zalctl) there and reading its C(--json) output.
  - First C(zalctl --dry-run set) checks the values (an unknown name or a value out of
    range fails the task before anything is sent to the device) and reads the device.
    When the device already holds every value, nothing is written and the task reports
    C(changed=false). Otherwise C(zalctl set) writes the values that change, reads them
    back and compares; the task fails unless every value took.
  - The parameters that are not named keep the device's values.
  - With C(backup=true), zalctl saves what it read from the device before it writes, as a
    C([ZAL]) file on the managed host, and the task returns its path as C(backup_file).
  - C(restore) puts such a backup back through C(zalctl undo), with undo's safeguards -
    the way to roll a change back, on one controller or on a fleet. A backup given as
    C(src) is put back the same way.
extends_documentation_fragment:
  - zalconfig.zal.zalctl
options:
  values:
    description:
      - The parameters to set, name to value. Names as C(zalctl --help) lists them
        (C(ShutdownDelay), C(TurnOnSettle), C(TurnOffSettle), C(ShortPress), C(LongPress),
        C(LowBattSettle), C(LowBattLevel), C(Aux), C(BeepTime), C(OnTimeLimit),
        C(MinOffTime), C(BootTime)), matched without regard to case.
      - Values in device units (milliseconds, tenths of a volt), or with a unit as
        C(zalctl set) takes them - C(120s), C(4000ms), C(15min), C(1.5s), C(7.2V).
      - One of C(values), C(src) and C(restore) is required.
    type: dict
  src:
    description:
      - A C([ZAL]) configuration file on the managed host, such as the output of
        C(zalctl read), whose values are set in place of C(values). It is read by zalctl;
        a value it does not name keeps the device's.
      - A file that is a backup zalctl or ZalConfig saved (its comment lines, before
        C([ZAL]), begin with C(; zalctl backup:) or C(; ZalConfig backup:)) is put back
        as C(restore) puts it back, through C(zalctl undo), never written as a plain file.
    type: path
  restore:
    description:
      - A backup that zalctl saved on the managed host, such as the C(backup_file) of an
        earlier task, put back on the device with C(zalctl undo).
      - zalctl refuses, and the task fails with nothing written, a backup of another
        firmware revision than the device reports or of a revision that could not be
        read, a backup of another device, and a backup that is not whole, unless
        C(force=true).
      - A value that the backup marks as read from an answer shorter than its parameter
        is not written; it stays as the device has it, and the task warns which.
    type: path
  force:
    description:
      - With C(restore) (or a backup given as C(src)), put the backup back although
        zalctl refuses it (C(zalctl undo --force)). Anything else with C(force=true) is
        refused.
    type: bool
    default: false
  backup:
    description:
      - Save the device's configuration, as read before the write, in zalctl's backups on
        the managed host (C(~/.local/state/zalconfig/backups/) of the user the task runs
        as), and return its path as C(backup_file). Nothing is saved in check mode or when
        nothing changes. With C(restore), that backup is of what the restore replaced, so
        that the restore itself can be undone.
      - When the backup cannot be saved, nothing is written and the task fails with
        C(changed=false).
      - Without it, zalctl writes without a backup (C(--no-backup)).
    type: bool
    default: false
attributes:
  check_mode:
    description:
      - Reads the device and reports what would change; no write frame is sent and no
        backup is saved. A restore runs as C(zalctl --dry-run undo), which reads the device
        and applies undo's checks, so that a backup that undo would refuse fails the task
        in check mode too.
    support: full
  diff_mode:
    description: The device's configuration before and after, as the C([ZAL]) text that
      C(zalctl read) prints; for a restore, after is the backup's values as undo would put
      them back.
    support: full
notes:
  - "zalctl's exit status maps to the result - C(0) success; C(1) the port did not open,
    no device answered, an exchange failed, a value did not take or undo refused the
    backup (the task fails with zalctl's message and C(rc=1)); C(2) bad input - an unknown
    name, a value out of range, a bad unit or an empty C(port) (the task fails with
    zalctl's message, C(rc=2) and C(sent=false): nothing was sent to the device)."
  - C(changed) follows what went to the device. A task that fails before any write frame
    (the backup could not be saved, undo refused the backup) reports C(changed=false). A
    zalctl that was killed in the middle of a write leaves no report; the task reads the
    device again and reports C(changed=true) unless it holds the values read before (also
    when it cannot be read), with the values it holds now as C(after) and the backup that
    the write saved, found in zalctl's backups, as C(backup_file).
  - Several controllers on one host are configured by one task per port (or a loop).
author:
  - ZalConfig developers (@zalconfig)
seealso:
  - module: zalconfig.zal.info
'''

EXAMPLES = r'''
- name: Set the shut-down delay and the battery threshold
  zalconfig.zal.config:
    port: /dev/ttyUSB0
    values:
      ShutdownDelay: 90s
      LowBattLevel: 11.5V

- name: Device units work too, on the port ZalConfig's profile chooses
  zalconfig.zal.config:
    values:
      BeepTime: 20000
      Aux: 1

- name: Change the beep, keeping what the device held before
  zalconfig.zal.config:
    port: /dev/ttyUSB0
    values:
      BeepTime: 20s
    backup: true
  register: beep

- name: Roll the change back, with undo's checks of firmware and device
  zalconfig.zal.config:
    port: /dev/ttyUSB0
    restore: "{{ beep.backup_file }}"
  when: beep.backup_file is defined

- name: See what would change, and the texts before and after
  zalconfig.zal.config:
    port: COM1
    values:
      BootTime: 4min
  check_mode: true
  diff: true
'''

RETURN = r'''
changed:
  description:
    - Whether the device's values changed (in check mode, would change).
    - Also on a failure, when a value was written before the task failed, or when what
      was written is not known (the read-back that would tell failed, or zalctl was
      killed during the write and the device could not be read again). False when the task failed before any write frame.
  returned: always
  type: bool
port:
  description: The port as zalctl names it.
  returned: success
  type: str
  sample: /dev/ttyUSB0
device:
  description: The device path of the port, null when it has none.
  returned: success
  type: str
  sample: /dev/ttyUSB0
firmware:
  description: The firmware revision the device reports; null when it did not say.
  returned: success
  type: int
  sample: 7
before:
  description: All twelve values in device units, as read before anything was written.
  returned: success
  type: dict
  sample: {"ShutdownDelay": 120000, "TurnOnSettle": 1000, "BeepTime": 10000}
after:
  description:
    - All twelve values in device units after the task - as read back after a write,
      or as the device already held them. In check mode, the values a write would leave.
    - After zalctl was killed during a write, the values the task read again then.
  returned: success; on a failure, when known
  type: dict
  sample: {"ShutdownDelay": 90000, "TurnOnSettle": 1000, "BeepTime": 10000}
changed_parameters:
  description: The parameters that changed (in check mode, would change), each with its
    value before and after, in device units. Empty when nothing changed.
  returned: success
  type: dict
  sample: {"ShutdownDelay": {"before": 120000, "after": 90000}}
backup_file:
  description:
    - The backup that zalctl saved on the managed host before the write - the device's
      configuration as read before it, a file that C(restore) puts back.
  returned: whenever zalctl saved one - with C(backup=true) when a value was to be
    written, also when the write failed or zalctl was killed during it
  type: str
  sample: /root/.local/state/zalconfig/backups/port-%2Fdev%2FttyUSB0/20261217T145003.123456Z.ini
restored:
  description: The backup that a restore puts back, as zalctl read it - C(file), C(port)
    and C(taken) (empty when the file does not say) and C(firmware) (null when unknown).
  returned: success, with C(restore) or a backup given as C(src)
  type: dict
  sample: {"file": "/root/.local/state/zalconfig/backups/port-COM3/20261217T145003.123456Z.ini",
           "port": "COM3", "taken": "2026-12-17T14:50:03.123456Z", "firmware": 7}
notes:
  description: zalctl's remarks that are not failures, such as a value that a restore
    leaves as the device has it.
  returned: success
  type: list
  elements: str
rc:
  description: zalctl's exit status, when it failed (1 the device failed or undo refused,
    2 bad input); negative, the signal's number, when zalctl was killed.
  returned: failure
  type: int
  sample: 2
sent:
  description: False when zalctl refused the input and nothing was sent to the device.
  returned: failure with rc 2
  type: bool
  sample: false
errors:
  description: Every failure zalctl met on the line, in its own words.
  returned: failure with rc 1
  type: list
  elements: str
result:
  description: zalctl's one-line account of what went wrong.
  returned: failure with rc 1
  type: str
  sample: "the device kept other values for BeepTime"
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zalconfig.zal.plugins.module_utils.zalctl import (
    COMMON_ARGUMENT_SPEC, Zalctl, is_backup)


def assignments(values):
    """NAME=VALUE arguments for zalctl set, as the values were given."""
    return ['%s=%s' % (name, value) for name, value in values.items()]


def device_changed(report):
    """Whether a failed zalctl write, set or undo may have left the device with other
    values, from what its report says went to the line.

    After the read-back, the device changed when a value read back differs from the one
    read before, or its read-back failed for a value that was to change (it may have
    taken unseen). A write cut off before its read-back changed the device when a value
    was sent, answered or not. Without either, no write frame went out: the read before
    failed, the backup could not be saved, or undo refused the backup.
    """
    if 'parameters' in report:
        return any(p['after'] != p['before'] or
                   (p['result'] == 'not-verified' and p['target'] != p['before'])
                   for p in report['parameters'])
    cut_off = report.get('cutOff')
    if cut_off is not None:
        return bool(cut_off.get('confirmed') or cut_off.get('unconfirmed'))
    # Printed only once something was sent.
    return bool(report.get('restoreCommand'))


def the_run(module):
    """The zalctl command and its arguments that the task runs, and whether it is a
    restore: zalctl undo BACKUP, zalctl write FILE or zalctl set NAME=VALUE..."""
    values, src, restore = module.params['values'], module.params['src'], module.params['restore']
    if src is not None and is_backup(src):
        # A backup goes back with undo's checks, never as a plain file to write.
        restore = src
    if module.params['force'] and restore is None:
        module.fail_json(msg='force applies to a restore only: give the backup as restore '
                             '(or as src), or leave force out', sent=False)
    if restore is not None:
        return (['--force'] if module.params['force'] else []) + ['undo'], [restore], True
    if src is not None:
        return ['write'], [src], False
    if not values:
        module.fail_json(msg='values names no parameter: give at least one, such as '
                             'ShutdownDelay: 120s', sent=False)
    return ['set'], assignments(values), False


def new_backup(zalctl, known_before):
    """The backup that appeared in zalctl's backups since known_before was listed (the
    newest, should there be several), or None."""
    if known_before is None:
        return None
    now = zalctl.backup_files()
    added = sorted(now - known_before) if now is not None else []
    return added[-1] if added else None


def main():
    options = dict(COMMON_ARGUMENT_SPEC)
    options['values'] = dict(type='dict')
    options['src'] = dict(type='path')
    options['restore'] = dict(type='path')
    options['force'] = dict(type='bool', default=False)
    options['backup'] = dict(type='bool', default=False)
    module = AnsibleModule(argument_spec=options, supports_check_mode=True,
                           mutually_exclusive=[('values', 'src', 'restore')],
                           required_one_of=[('values', 'src', 'restore')])
    command, arguments, restoring = the_run(module)
    zalctl = Zalctl(module)

    # Checks the input before anything is sent, then reads: the values the device holds,
    # the values it would hold, and where they differ. Nothing is written; undo's checks
    # of the backup apply to its dry run as to the real one.
    plan = zalctl.run(['--dry-run'] + command, arguments)
    differences = plan['differences']
    result = dict(
        changed=bool(differences),
        port=plan['port'],
        device=plan['device'],
        firmware=plan['firmware'],
        before=plan['before'],
        after=plan['target'],
        changed_parameters=dict((d['name'], dict(before=d['device'], after=d['wanted']))
                                for d in differences),
        notes=plan.get('notes', []),
    )
    if restoring:
        result['restored'] = plan.get('undo')
    header = plan['device'] or plan['port']
    diff = dict(before=plan['text']['before'], after=plan['text']['target'],
                before_header='%s (device)' % header,
                after_header='%s (%s)' % (header, 'from ' + arguments[0] if restoring
                                          else 'configured'))

    if differences and not module.check_mode:
        backup = module.params['backup']
        # Should zalctl be killed before its report, the backup it saved is found as the
        # one that was not there before.
        known_backups = zalctl.backup_files() if backup else None

        def on_failure(report):
            if report is not None:
                return dict(changed=device_changed(report))
            # A write with values to change was under way: what the device holds now
            # tells whether some took; a device that cannot be read may hold them.
            now = zalctl.values_now()
            known = dict(changed=now != plan['before'])
            if now is not None:
                known['after'] = now
            saved = new_backup(zalctl, known_backups)
            if saved:
                known['backup_file'] = saved
            return known

        done = zalctl.run(([] if backup else ['--no-backup']) + command, arguments,
                          on_failure=on_failure)
        result.update(
            firmware=done['firmware'],
            before=done['before'],
            after=done['after'],
            changed=any(p['result'] == 'changed' for p in done['parameters']),
            changed_parameters=dict((p['name'], dict(before=p['before'], after=p['after']))
                                    for p in done['parameters'] if p['result'] == 'changed'),
            notes=done.get('notes', []),
        )
        diff.update(before=done['text']['before'], after=done['text']['after'])
        if done.get('backupFile'):
            result['backup_file'] = done['backupFile']

    if restoring:
        # A value that a restore leaves alone is one the operator rolled back in vain.
        for note in result['notes']:
            module.warn(note)
    if module._diff:
        result['diff'] = diff
    module.exit_json(**result)


if __name__ == '__main__':
    main()
