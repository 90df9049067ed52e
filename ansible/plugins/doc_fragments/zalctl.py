# -*- coding: utf-8 -*-
# Copyright: ZalConfig developers
# MIT License (see the LICENSE file of ZalConfig)

from __future__ import absolute_import, division, print_function
__metaclass__ = type


class ModuleDocFragment(object):
    # The options, requirements and attributes of every module that runs zalctl.
    DOCUMENTATION = r'''
options:
  port:
    description:
      - The serial port, as C(zalctl --port) takes it - C(COM1) to C(COM4) (or C(COMn)),
        mapped through the C([Ports]) section of ZalConfig's profile of the user the task
        runs as, or a device path such as C(/dev/ttyUSB0) or a link under
        C(/dev/serial/by-id/).
      - Without it, the port that zalctl chooses - the one saved in ZalConfig's
        Communication Setup, COM3 when none is saved. An empty port is refused, as
        zalctl refuses it, and nothing is sent.
    type: str
  zalctl:
    description:
      - The path of zalctl on the managed host. Without it, zalctl is found on C(PATH).
    type: path
requirements:
  - zalctl (package zalconfig) on the managed host, with version 2 of its JSON output
  - read and write access to the serial device for the user the task runs as (on Debian
    the group C(dialout))
attributes:
  platform:
    description: Runs on the managed host, where the controller is connected.
    support: full
    platforms: posix
notes:
  - The task fails when zalctl prints JSON of another version than this collection
    understands, before any device is touched.
'''
