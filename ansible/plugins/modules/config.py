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
    C(changed=false). Otherwise C(zalctl set) writes the full set, reads it back and
    compares; the task fails unless every value took.
  - The parameters that are not named keep the device's values.
  - With O(backup=true), zalctl saves what it read from the device before it writes, as a
    C([ZAL]) file on the managed host, and the task returns its path as RV(backup_file).
    Such a file, given as O(src), puts the device back.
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
      - One of O(values) and O(src) is required.
    type: dict
  src:
    description:
      - A C([ZAL]) configuration file on the managed host, such as a RV(backup_file) of an
        earlier task or the output of C(zalctl read), whose values are set in place of
        O(values). It is read by zalctl; a value it does not name keeps the device's.
    type: path
  backup:
    description:
      - Save the device's configuration, as read before the write, in zalctl's backups on
        the managed host (C(~/.local/state/zalconfig/backups/) of the user the task runs
        as), and return its path as RV(backup_file). Nothing is saved in check mode or when
        nothing changes.
      - When the backup cannot be saved, nothing is written and the task fails.
      - Without it, zalctl writes without a backup (C(--no-backup)).
    type: bool
    default: false
attributes:
  check_mode:
    description: Reads the device and reports what would change; nothing is written.
    support: full
  diff_mode:
    description: The device's configuration before and after, as the C([ZAL]) text that
      C(zalctl read) prints.
    support: full
notes:
  - "zalctl's exit status maps to the result - C(0) success; C(1) the port did not open,
    no device answered, an exchange failed or a value did not take (the task fails with
    zalctl's message and C(rc=1)); C(2) bad input - an unknown name, a value out of range
    or a bad unit (the task fails with zalctl's message, C(rc=2) and C(sent=false):
    nothing was sent to the device)."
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

- name: Put the device back as it was before that task
  zalconfig.zal.config:
    port: /dev/ttyUSB0
    src: "{{ beep.backup_file }}"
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
    - Also on a failure, when a value was written before the task failed, or when the
      read-back that would tell is missing.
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
  returned: success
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
      configuration as read before it, a C([ZAL]) file that O(src) takes.
  returned: when O(backup=true) and a value was written, also when the write failed
  type: str
  sample: /root/.local/state/zalconfig/backups/port-%2Fdev%2FttyUSB0/20261217T145003.123456Z.ini
rc:
  description: zalctl's exit status, when it failed (1 the device failed, 2 bad input).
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
    COMMON_ARGUMENT_SPEC, Zalctl)


def assignments(values):
    """NAME=VALUE arguments for zalctl set, as the values were given."""
    return ['%s=%s' % (name, value) for name, value in values.items()]


def device_changed(report):
    """Whether a failed zalctl set may have left the device with other values.

    The device changed when a value read back differs from the one read before the
    write. When the read-back is missing, or failed for a value that was to change, a
    write may have taken unseen, so the answer is yes.
    """
    if 'before' not in report:
        return False  # the device was not read, so nothing was written
    if 'after' not in report or 'parameters' not in report:
        return True
    return any(p['after'] != p['before'] or
               (p['result'] == 'not-verified' and p['target'] != p['before'])
               for p in report['parameters'])


def main():
    options = dict(COMMON_ARGUMENT_SPEC)
    options['values'] = dict(type='dict')
    options['src'] = dict(type='path')
    options['backup'] = dict(type='bool', default=False)
    module = AnsibleModule(argument_spec=options, supports_check_mode=True,
                           mutually_exclusive=[('values', 'src')],
                           required_one_of=[('values', 'src')])
    values = module.params['values']
    src = module.params['src']
    if src is None and not values:
        module.fail_json(msg='values names no parameter: give at least one, such as '
                             'ShutdownDelay: 120s', sent=False)
    zalctl = Zalctl(module)
    # zalctl set NAME=VALUE..., or zalctl write FILE.
    command, arguments = (['write'], [src]) if src is not None else (['set'], assignments(values))

    # Checks the input before anything is sent, then reads: the values the device holds,
    # the values it would hold, and where they differ. Nothing is written.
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
    )
    header = plan['device'] or plan['port']
    diff = dict(before=plan['text']['before'], after=plan['text']['target'],
                before_header='%s (device)' % header, after_header='%s (configured)' % header)

    if differences and not module.check_mode:
        # A failure after a value was written still reports the change.
        done = zalctl.run(([] if module.params['backup'] else ['--no-backup']) + command,
                          arguments, on_failure=lambda report: dict(changed=device_changed(report)))
        result.update(
            firmware=done['firmware'],
            before=done['before'],
            after=done['after'],
            changed=any(p['result'] == 'changed' for p in done['parameters']),
            changed_parameters=dict((p['name'], dict(before=p['before'], after=p['after']))
                                    for p in done['parameters'] if p['result'] == 'changed'),
        )
        diff.update(before=done['text']['before'], after=done['text']['after'])
        if done.get('backupFile'):
            result['backup_file'] = done['backupFile']

    if module._diff:
        result['diff'] = diff
    module.exit_json(**result)


if __name__ == '__main__':
    main()
