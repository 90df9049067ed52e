# -*- coding: utf-8 -*-
# Copyright: ZalConfig developers
# MIT License (see the LICENSE file of ZalConfig)

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
---
module: info
short_description: Read the firmware revision and the values of a ZAL power-supply controller
version_added: "1.0.0"
description:
  - Reads the ZAL power-supply controller on a serial port of the managed host with
    C(zalctl --json read) and returns its firmware revision and its twelve values
    (C(values), the name that C(zalconfig.zal.config) takes and zalctl's JSON uses), in
    device units and as the C([ZAL]) configuration text.
  - The same comes back as the fact C(zal), so that later tasks and templates of the
    play find it in C(ansible_facts.zal) as they find gathered facts.
  - Nothing is written to the device.
extends_documentation_fragment:
  - zalconfig.zal.zalctl
attributes:
  check_mode:
    description: Runs as in a normal run; it only reads.
    support: full
  diff_mode:
    description: Nothing changes, so there is nothing to show.
    support: none
  facts:
    description: Returns the fact C(zal).
    support: full
notes:
  - "zalctl's exit status maps to the result - C(0) success; C(1) the port did not open,
    no device answered or an exchange failed (the task fails with zalctl's message and
    C(rc=1)); C(2) bad usage, such as a port name zalctl does not take (the task fails
    with zalctl's message and C(rc=2); nothing was sent)."
author:
  - ZalConfig developers (@zalconfig)
seealso:
  - module: zalconfig.zal.config
'''

EXAMPLES = r'''
- name: Read the controller
  zalconfig.zal.info:
    port: /dev/ttyUSB0
  register: zal

- name: Show its firmware and shut-down delay
  ansible.builtin.debug:
    msg: "firmware {{ zal.firmware }}, shut-down after {{ zal['values'].ShutdownDelay }} ms"

- name: Keep a backup of every controller on the control node
  ansible.builtin.copy:
    content: "{{ ansible_facts.zal.text }}"
    dest: "backups/{{ inventory_hostname }}.ini"
  delegate_to: localhost
'''

RETURN = r'''
port:
  description: The port as zalctl names it.
  returned: success
  type: str
  sample: COM3
device:
  description: The device path of the port, null when it has none.
  returned: success
  type: str
  sample: /dev/ttyS2
firmware:
  description: The firmware revision the device reports; null when it did not say.
  returned: success
  type: int
  sample: 7
values:
  description: All twelve values in device units (milliseconds, tenths of a volt), by
    parameter name, as C(zalconfig.zal.config) takes them in its option C(values).
    In a template it is C(zal['values']) - C(zal.values) is the method of every
    dictionary.
  returned: success
  type: dict
  sample: {"ShutdownDelay": 120000, "LowBattLevel": 70, "Aux": 1}
settings:
  description: The same as C(values), under the name that earlier versions of this module
    returned; kept so that playbooks written for them still run. New playbooks use
    C(values).
  returned: success
  type: dict
  sample: {"ShutdownDelay": 120000, "LowBattLevel": 70, "Aux": 1}
text:
  description: The configuration as C(zalctl read) prints it, a C([ZAL]) INI text that
    C(zalctl write) takes back.
  returned: success
  type: str
  sample: "[ZAL]\nFirmwareRev=7\nShutdownDelay=120000\n"
ansible_facts:
  description: The same, as facts.
  returned: success
  type: complex
  contains:
    zal:
      description: C(port), C(device), C(firmware), C(values) (also as C(settings)) and
        C(text), as above.
      type: dict
rc:
  description: zalctl's exit status, when it failed.
  returned: failure
  type: int
  sample: 1
errors:
  description: Every failure zalctl met on the line, in its own words.
  returned: failure with rc 1
  type: list
  elements: str
'''

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.zalconfig.zal.plugins.module_utils.zalctl import (
    COMMON_ARGUMENT_SPEC, Zalctl)


def main():
    module = AnsibleModule(argument_spec=dict(COMMON_ARGUMENT_SPEC), supports_check_mode=True)
    report = Zalctl(module).run(['read'])
    found = dict(port=report['port'], device=report['device'], firmware=report['firmware'],
                 values=report['values'], text=report['text']['values'])
    # The name that earlier versions returned, for the playbooks written for them.
    found['settings'] = found['values']
    module.exit_json(changed=False, ansible_facts=dict(zal=found), **found)


if __name__ == '__main__':
    main()
