# The results of a play as one JSON document on standard output, for the fleet tests:
# {"plays": [{"tasks": [{"task": NAME, "hosts": {HOST: RESULT}}]}], "stats": {HOST: RECAP}}
# (ansible-core has no JSON callback of its own; ansible.posix's is not installed here).

from __future__ import absolute_import, division, print_function
__metaclass__ = type

DOCUMENTATION = r'''
name: fleet_report
type: stdout
short_description: the play's results as one JSON document
description: Every task's result by host, and the recap, as JSON on standard output.
'''

import json

from ansible.plugins.callback import CallbackBase


class CallbackModule(CallbackBase):
    CALLBACK_VERSION = 2.0
    CALLBACK_TYPE = 'stdout'
    CALLBACK_NAME = 'fleet_report'

    def __init__(self):
        super(CallbackModule, self).__init__()
        self.plays = []

    def v2_playbook_on_play_start(self, play):
        self.plays.append({'play': play.get_name(), 'tasks': []})

    def v2_playbook_on_task_start(self, task, is_conditional):
        self.plays[-1]['tasks'].append({'task': task.get_name(), 'hosts': {}})

    def _record(self, result, **extra):
        found = dict(result._result)
        found.update(extra)
        self.plays[-1]['tasks'][-1]['hosts'][result._host.get_name()] = found

    def v2_runner_on_ok(self, result):
        self._record(result)

    def v2_runner_on_failed(self, result, ignore_errors=False):
        self._record(result, failed=True)

    def v2_runner_on_skipped(self, result):
        self._record(result, skipped=True)

    def v2_runner_on_unreachable(self, result):
        self._record(result, unreachable=True)

    def v2_playbook_on_stats(self, stats):
        recap = dict((host, stats.summarize(host)) for host in sorted(stats.processed))
        self._display.display(json.dumps({'plays': self.plays, 'stats': recap}, default=str))
