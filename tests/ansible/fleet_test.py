#!/usr/bin/env python3
"""The collection zalconfig.zal under the real engine: ansible-playbook against an
inventory of several hosts that are all this machine, each with its own zalsim.

  fleet_test.py --zalctl PATH --zalsim PATH --collection TARBALL --work DIR

The collection is installed from its tarball into DIR/collections, and Ansible keeps its
configuration, home and temporary files in DIR: the user's own are never read or touched.
What went to each device is read from zalsim's log: a write frame carries a parameter's
read code plus 0x100, so its second byte (the high byte of the code) is 01.
"""

import argparse
import json
import os
import select
import shutil
import signal
import subprocess
import sys
import unittest

ARGS = None
HERE = os.path.dirname(os.path.abspath(__file__))
PLAYBOOK = os.path.join(HERE, 'fleet.yml')
INFO_PLAYBOOK = os.path.join(HERE, 'info.yml')
CASES_PLAYBOOK = os.path.join(HERE, 'cases.yml')
RESTORE_PLAYBOOK = os.path.join(HERE, 'restore.yml')

# The values of the fleet play, and what the device holds afterwards, worked out by hand:
# 90 s is 90000 ms, 11.5 V is 115 tenths of a volt, 20 s is 20000 ms.
FLEET_VALUES = {'ShutdownDelay': '90s', 'LowBattLevel': '11.5V', 'BeepTime': 20000}
FLEET_STATE = {'ShutdownDelay': '90000', 'LowBattLevel': '115', 'BeepTime': '20000'}


class Sim(object):
    """zalsim on a pseudo-terminal, with a state file and a log of the frames it received."""

    def __init__(self, work, name, state=None, extra=()):
        self.state_path = os.path.join(work, name + '.ini')
        self.log_path = os.path.join(work, name + '.log')
        if state is not None:
            with open(self.state_path, 'w') as f:
                f.write('[ZAL]\n' + ''.join('%s=%s\n' % kv for kv in state.items()))
        self.process = subprocess.Popen(
            [ARGS.zalsim, '--quiet', '--state', self.state_path, '--log', self.log_path] +
            list(extra), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 10)
        self.path = self.process.stdout.readline().strip() if ready else ''
        if not self.path.startswith('/dev/'):
            self.stop()
            raise AssertionError('zalsim printed no pseudo-terminal: %r' % self.path)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()

    def frames(self):
        """Every frame received so far, as zalsim logs them ("02 01 04 ...")."""
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path) as f:
            return [line.strip() for line in f if line.strip()]

    @staticmethod
    def writes(frames):
        return [f for f in frames if f.split()[1] == '01']

    def state(self):
        values = {}
        if os.path.exists(self.state_path):
            with open(self.state_path) as f:
                for line in f:
                    if '=' in line:
                        key, value = line.strip().split('=', 1)
                        values[key] = value
        return values


class Fleet(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = ARGS.work
        shutil.rmtree(cls.work, ignore_errors=True)
        os.makedirs(cls.work)
        home = os.path.join(cls.work, 'home')
        os.makedirs(os.path.join(home, 'tmp'))
        cfg = os.path.join(cls.work, 'ansible.cfg')
        with open(cfg, 'w') as f:
            f.write('[defaults]\nforks = 10\n')
        env = dict(os.environ)
        for key in [k for k in env if k.startswith('ANSIBLE_')]:
            del env[key]
        env.update(
            ANSIBLE_CONFIG=cfg,
            ANSIBLE_HOME=home,
            ANSIBLE_LOCAL_TEMP=os.path.join(home, 'tmp'),
            ANSIBLE_REMOTE_TEMP=os.path.join(home, 'remote-tmp'),
            ANSIBLE_COLLECTIONS_PATH=os.path.join(cls.work, 'collections'),
            # Only the collection of this build: not one installed on the system.
            ANSIBLE_COLLECTIONS_SCAN_SYS_PATH='False',
            ANSIBLE_STDOUT_CALLBACK='fleet_report',
            ANSIBLE_CALLBACK_PLUGINS=os.path.join(HERE, 'callback_plugins'),
            ANSIBLE_NOCOLOR='1',
            ANSIBLE_RETRY_FILES_ENABLED='False',
            LC_ALL='C.UTF-8',
            # zalctl's profile and backups: the test's own, never the user's.
            XDG_CONFIG_HOME=os.path.join(cls.work, 'config'),
            XDG_STATE_HOME=os.path.join(cls.work, 'state'))
        cls.env = env
        done = subprocess.run(
            ['ansible-galaxy', 'collection', 'install', '-p', env['ANSIBLE_COLLECTIONS_PATH'],
             ARGS.collection], env=env, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError('ansible-galaxy collection install failed:\n%s%s'
                                 % (done.stdout, done.stderr))
        cls.run_count = 0

    def setUp(self):
        self.sims = {}

    def tearDown(self):
        for sim in self.sims.values():
            sim.stop()

    def start(self, name, state=None, extra=()):
        self.sims[name] = Sim(self.work, '%s-%s' % (self.id().rsplit('.', 1)[-1], name), state, extra)
        return self.sims[name]

    def play(self, values, *options, **settings):
        """Runs the fleet play on every host with a simulator; returns its status, the
        results of its tasks (each by host), and the recap by host."""
        Fleet.run_count += 1
        inventory = os.path.join(self.work, 'inventory-%d.json' % Fleet.run_count)
        hosts = dict((name, dict(zal_port=sim.path)) for name, sim in self.sims.items())
        with open(inventory, 'w') as f:
            json.dump({'all': {'hosts': hosts, 'vars': dict(
                ansible_connection='local',
                ansible_python_interpreter='{{ ansible_playbook_python }}',
                zalctl=ARGS.zalctl)}}, f)
        env = dict(self.env, **settings.get('env', {}))
        done = subprocess.run(
            ['ansible-playbook', '-i', inventory,
             '-e', json.dumps(settings.get('extra', {'zal_values': values})),
             settings.get('playbook', PLAYBOOK)] + list(options),
            env=env, capture_output=True, text=True, timeout=300)
        try:
            report = json.loads(done.stdout)
        except ValueError:
            raise AssertionError('ansible-playbook printed no JSON (status %d):\n%s\n%s'
                                 % (done.returncode, done.stdout, done.stderr))
        tasks = report['plays'][0]['tasks']
        return done.returncode, tasks, report['stats']

    def results(self, tasks, index=0):
        return tasks[index]['hosts']

    def test_check_mode_then_a_run_then_a_second_run_that_changes_nothing(self):
        # Three hosts: defaults, one that holds some of the values, one that holds all.
        self.start('zal1')
        self.start('zal2', {'BeepTime': '20000'})
        self.start('zal3', dict(FLEET_STATE))
        before = dict((name, sim.state()) for name, sim in self.sims.items())

        status, tasks, stats = self.play(FLEET_VALUES, '--check', '--diff')
        self.assertEqual(status, 0, stats)
        results = self.results(tasks)
        self.assertEqual(dict((h, r['changed']) for h, r in results.items()),
                         {'zal1': True, 'zal2': True, 'zal3': False})
        self.assertEqual(results['zal1']['changed_parameters'], {
            'ShutdownDelay': {'before': 120000, 'after': 90000},
            'LowBattLevel': {'before': 70, 'after': 115},
            'BeepTime': {'before': 10000, 'after': 20000}})
        self.assertEqual(sorted(results['zal2']['changed_parameters']),
                         ['LowBattLevel', 'ShutdownDelay'])
        diff = results['zal1']['diff']
        diff = diff[0] if isinstance(diff, list) else diff
        self.assertIn('[ZAL]\nFirmwareRev=7\nShutdownDelay=120000\n', diff['before'])
        self.assertIn('[ZAL]\nFirmwareRev=7\nShutdownDelay=90000\n', diff['after'])
        self.assertIn('\nLowBattLevel=115\n', diff['after'])
        self.assertIn('\nBootTime=240000\n', diff['after'])
        for name, sim in self.sims.items():
            frames = sim.frames()
            self.assertTrue(frames, name + ': check mode reads the device')
            self.assertEqual(Sim.writes(frames), [], name + ': check mode wrote')
            self.assertEqual(sim.state(), before[name], name)

        status, tasks, stats = self.play(FLEET_VALUES)
        self.assertEqual(status, 0, stats)
        results = self.results(tasks)
        self.assertEqual(dict((h, r['changed']) for h, r in results.items()),
                         {'zal1': True, 'zal2': True, 'zal3': False})
        for name, sim in self.sims.items():
            for key, value in FLEET_STATE.items():
                self.assertEqual(sim.state().get(key), value, '%s %s' % (name, key))
            self.assertEqual(results[name]['after']['ShutdownDelay'], 90000, name)
            self.assertEqual(results[name]['after']['Aux'], 1, name)
        self.assertEqual(results['zal1']['before']['ShutdownDelay'], 120000)
        self.assertEqual(results['zal1']['firmware'], 7)
        self.assertTrue(Sim.writes(self.sims['zal1'].frames()))
        self.assertEqual(Sim.writes(self.sims['zal3'].frames()), [],
                         'zal3 held every value already')

        seen = dict((name, len(sim.frames())) for name, sim in self.sims.items())
        status, tasks, stats = self.play(FLEET_VALUES)
        self.assertEqual(status, 0, stats)
        for name, result in self.results(tasks).items():
            self.assertFalse(result['changed'], name)
            self.assertEqual(result['changed_parameters'], {}, name)
        for name, sim in self.sims.items():
            new = sim.frames()[seen[name]:]
            self.assertTrue(new, name + ': the second run reads the device')
            self.assertEqual(Sim.writes(new), [], name + ': the second run wrote')
        for name, recap in stats.items():
            self.assertEqual((recap['changed'], recap['failures'], recap['unreachable']),
                             (0, 0, 0), name)

    def test_a_failing_device_fails_its_host_alone(self):
        self.start('zal1')
        self.start('zal2')
        # It takes every write and keeps its old BeepTime: the read-back shows it.
        self.start('forgetful', extra=['--fault', 'forget:0x10C'])
        # It answers every write and keeps every old value.
        self.start('stubborn', extra=['--fault', 'forget:all'])
        self.start('silent', extra=['--fault', 'silent:all'])
        status, tasks, stats = self.play(FLEET_VALUES)
        self.assertEqual(status, 2, stats)
        results = self.results(tasks)
        for name in ('zal1', 'zal2'):
            self.assertFalse(results[name].get('failed', False), results[name])
            self.assertTrue(results[name]['changed'], name)
            self.assertEqual(self.sims[name].state()['BeepTime'], '20000', name)
            self.assertEqual(stats[name]['failures'], 0, name)
        forgetful = results['forgetful']
        self.assertTrue(forgetful['failed'])
        self.assertEqual(forgetful['rc'], 1)
        self.assertIn('the device kept other values for BeepTime', forgetful['msg'])
        self.assertEqual(forgetful['after']['BeepTime'], 10000)
        self.assertEqual(forgetful['after']['ShutdownDelay'], 90000)
        self.assertTrue(forgetful['changed'], 'the values that took changed the device')
        stubborn = results['stubborn']
        self.assertTrue(stubborn['failed'])
        self.assertTrue(Sim.writes(self.sims['stubborn'].frames()))
        self.assertFalse(stubborn['changed'], 'no value took, so the device is as before')
        silent = results['silent']
        self.assertTrue(silent['failed'])
        self.assertEqual(silent['rc'], 1)
        self.assertIn('no device answers on ' + self.sims['silent'].path, silent['msg'])
        self.assertEqual(Sim.writes(self.sims['silent'].frames()), [])
        self.assertFalse(silent['changed'])
        self.assertEqual(stats['forgetful']['failures'], 1)
        self.assertEqual(stats['silent']['failures'], 1)

    def test_a_short_answer_writes_nothing_unasked_and_an_echo_fails_its_host(self):
        # BootTime 123000 answered with two of its four bytes reads as 57464.
        narrow = self.start('narrow', {'BootTime': '123000'},
                            ['--fault', 'narrow:15', '--narrow-bytes', '2'])
        # A loopback plug: every request comes back as its own answer.
        echo = self.start('echo', extra=['--fault', 'echo:all'])
        status, tasks, stats = self.play({'Aux': 3})
        self.assertEqual(status, 2, stats)
        results = self.results(tasks)
        self.assertFalse(results['narrow'].get('failed', False), results['narrow'])
        self.assertTrue(results['narrow']['changed'])
        self.assertEqual(Sim.writes(narrow.frames()), ['0B 01 01 03 10'], 'Aux=3 and nothing else')
        self.assertEqual((narrow.state()['BootTime'], narrow.state()['Aux']), ('123000', '3'))
        self.assertTrue(results['echo']['failed'])
        self.assertEqual(results['echo']['rc'], 1)
        self.assertIn('the line echoes what it sends (a loopback or a modem)', results['echo']['msg'])
        self.assertEqual(Sim.writes(echo.frames()), [])
        self.assertEqual((stats['narrow']['failures'], stats['echo']['failures']), (0, 1))

    def cases(self, cases, *options, **settings):
        """Runs each case (the module's options) in one play; returns by host the results
        of the cases in their order."""
        status, tasks, stats = self.play(None, *options, playbook=CASES_PLAYBOOK,
                                         extra={'zal_cases': cases}, **settings)
        self.assertEqual(status, 0, stats)  # every failure was ignored
        return dict((host, r['results']) for host, r in self.results(tasks).items())

    def profile_env(self, sim):
        """An environment whose ZalConfig profile maps the port zalctl chooses without
        --port (COM3) to sim: a task whose port went missing would reach it."""
        config = os.path.join(self.work, 'config-%s' % self.id().rsplit('.', 1)[-1])
        os.makedirs(config, exist_ok=True)
        with open(os.path.join(config, 'ZalConfig.INI'), 'w') as f:
            f.write('[Ports]\nCOM3=%s\n' % sim.path)
        return dict(XDG_CONFIG_HOME=config)

    def test_bad_input_fails_before_anything_is_sent(self):
        cases = [
            ({'BeepTime': '5000000s'}, 'BeepTime=5000000s: too large; BeepTime takes 0 to 4294967295 ms'),
            ({'TurnOnSettle': 65536}, 'TurnOnSettle takes 0 to 65535 ms'),
            ({'ShutdownDelai': '90s'}, 'ShutdownDelai'),
            ({'LowBattLevel': '7.25V'}, 'LowBattLevel'),
            ({'BeepTime': '20s', 'beeptime': '30s'}, 'BeepTime is named twice'),
            ({'--port': '/dev/null'}, '--port'),
            ({}, 'values names no parameter'),
        ]
        # An empty port is refused as zalctl refuses it, not dropped so that zalctl takes
        # the profile's port (here zal1); force belongs to a restore.
        others = [
            ({'port': '', 'values': FLEET_VALUES}, '--port needs a port'),
            ({'values': FLEET_VALUES, 'force': True}, 'force applies to a restore only'),
        ]
        zal1 = self.start('zal1')
        self.start('zal2')
        results = self.cases([{'values': values} for values, _ in cases] +
                             [case for case, _ in others], env=self.profile_env(zal1))
        for name, host in results.items():
            self.assertEqual(len(host), len(cases) + len(others), name)
            for (case, words), result in zip([({'values': v}, w) for v, w in cases] + others, host):
                with self.subTest(host=name, case=case):
                    self.assertTrue(result.get('failed'), result)
                    self.assertIn(words, result['msg'])
                    self.assertIs(result['sent'], False)
                    self.assertFalse(result['changed'])
        for name, sim in self.sims.items():
            self.assertEqual(sim.frames(), [], name + ': something was sent')

    def test_ports_and_values_reach_zalctl_unexpanded(self):
        # Each case would reach the device, or show the secret in its error, if the
        # managed host expanded ~ or a variable before zalctl saw it.
        sim = self.start('zal1')
        home = os.path.join(self.work, 'expansion-home')
        os.makedirs(home, exist_ok=True)
        link = os.path.join(home, 'ttyZAL')
        if os.path.lexists(link):
            os.remove(link)
        os.symlink(sim.path, link)
        secret = 'x9-secret-%d' % os.getpid()
        env = dict(HOME=home, ZAL_TEST_DIR=home, ZAL_TEST_VALUE='20s', ZAL_TEST_SECRET=secret)
        cases = [
            ({'port': '$ZAL_TEST_DIR/ttyZAL', 'values': FLEET_VALUES}, 1,
             'no such device $ZAL_TEST_DIR/ttyZAL'),
            ({'port': '${ZAL_TEST_DIR}/ttyZAL', 'values': FLEET_VALUES}, 1,
             'no such device ${ZAL_TEST_DIR}/ttyZAL'),
            ({'port': '~/ttyZAL', 'values': FLEET_VALUES}, 1, 'no such device ~/ttyZAL'),
            ({'values': {'BeepTime': '$ZAL_TEST_VALUE'}}, 2, 'BeepTime=$ZAL_TEST_VALUE'),
            ({'values': {'BeepTime': '$ZAL_TEST_SECRET'}}, 2, 'BeepTime=$ZAL_TEST_SECRET'),
        ]
        status, tasks, stats = self.play(None, playbook=CASES_PLAYBOOK, env=env,
                                         extra={'zal_cases': [case for case, _, _ in cases]})
        self.assertEqual(status, 0, stats)
        results = self.results(tasks)['zal1']['results']
        self.assertEqual(len(results), len(cases))
        for (case, rc, words), result in zip(cases, results):
            with self.subTest(case=case):
                self.assertTrue(result.get('failed'), result)
                self.assertEqual(result['rc'], rc, result['msg'])
                self.assertIn(words, result['msg'])
                self.assertNotIn(secret, json.dumps(result))
        self.assertEqual(sim.frames(), [], 'an expanded port or value reached the device')

    def test_a_zalctl_of_another_json_version_is_refused(self):
        sim = self.start('zal1')
        fakes = [
            # The version before the collection's (the account of a cut-off write was told
            # twice) and one after it.
            ('version 1', '{"version":1,"command":"defaults","values":{}}', 'JSON version 1'),
            ('version 3', '{"version":3,"command":"defaults","values":{}}', 'JSON version 3'),
            ('no version', '{"command":"defaults","values":{}}', 'without a version'),
            ('no JSON', '[ZAL]', 'not JSON'),
        ]
        cases = []
        for label, printed, _ in fakes:
            fake = os.path.join(self.work, 'zalctl-%s' % label.replace(' ', '-'))
            # It prints the fake defaults and hands everything else to the real zalctl:
            # a module that went on past the version would write to the device.
            with open(fake, 'w') as f:
                f.write('#!/bin/sh\nfor a; do [ "$a" = defaults ] && { echo \'%s\'; exit 0; }; done\n'
                        'exec %s "$@"\n' % (printed, ARGS.zalctl))
            os.chmod(fake, 0o755)
            cases.append({'values': FLEET_VALUES, 'zalctl': fake})
        results = self.cases(cases)['zal1']
        for (label, _, words), result in zip(fakes, results):
            with self.subTest(label):
                self.assertTrue(result.get('failed'), result)
                self.assertIn(words, result['msg'])
                self.assertIn('understands zalctl\'s JSON version 2', result['msg'])
        self.assertEqual(sim.frames(), [])

    def restore_play(self, backup, restore, *options, **settings):
        extra = {'zal_values': settings.pop('values', FLEET_VALUES), 'zal_backup': backup,
                 'zal_restore': restore, 'zal_restore_by': settings.pop('restore_by', 'restore')}
        return self.play(None, *options, playbook=RESTORE_PLAYBOOK, extra=extra, **settings)

    def test_a_backup_returned_by_one_task_restores_the_device_as_restore_or_src(self):
        # What the fleet play changes, as each device held it before.
        before = {'zal1': {'ShutdownDelay': '100000', 'LowBattLevel': '70', 'BeepTime': '10000'},
                  'zal2': {'ShutdownDelay': '120000', 'LowBattLevel': '60', 'BeepTime': '5000'}}
        backups = os.path.join(self.env['XDG_STATE_HOME'], 'zalconfig', 'backups')
        for option in ('restore', 'src'):
            with self.subTest(option=option):
                for sim in self.sims.values():
                    sim.stop()
                self.sims = {}
                for name, state in before.items():
                    self.start(name, state)
                shutil.rmtree(backups, ignore_errors=True)

                status, tasks, stats = self.restore_play(True, False, '--check')
                self.assertEqual(status, 0, stats)
                for name, result in self.results(tasks).items():
                    self.assertTrue(result['changed'], name)
                    self.assertNotIn('backup_file', result, name)
                self.assertFalse(os.path.exists(backups), 'check mode saved a backup')

                # The first task changes each device and keeps its backup; the second
                # puts each device back from its own, through undo.
                status, tasks, stats = self.restore_play(True, True, restore_by=option)
                self.assertEqual(status, 0, stats)
                for name, result in self.results(tasks).items():
                    self.assertEqual(result['after']['ShutdownDelay'], 90000, name)
                    path = result['backup_file']
                    self.assertTrue(path.startswith(backups + os.sep), path)
                    with open(path) as f:
                        text = f.read()
                    self.assertIn('; Port: "%s"\n' % self.sims[name].path, text)
                    for key, value in before[name].items():
                        self.assertIn('\n%s=%s\n' % (key, value), text, name)
                for name, result in self.results(tasks, 1).items():
                    self.assertTrue(result['changed'], name)
                    self.assertEqual(result['restored']['file'],
                                     self.results(tasks)[name]['backup_file'], name)
                    self.assertEqual(result['restored']['firmware'], 7, name)
                    self.assertTrue(result['backup_file'].startswith(backups + os.sep), name)
                    state = self.sims[name].state()
                    self.assertEqual(dict((k, state[k]) for k in before[name]), before[name], name)

    def test_a_restore_leaves_a_value_the_backup_read_short_as_the_device_has_it(self):
        # BootTime 123000 answered with two of its four bytes reads as 57464, and the
        # backup marks it so: a restore that wrote it back would set 57464.
        for option in ('restore', 'src'):
            with self.subTest(option=option):
                sim = self.start('narrow-' + option, {'BootTime': '123000'},
                                 ['--fault', 'narrow:15', '--narrow-bytes', '2'])
                status, tasks, stats = self.restore_play(True, True, values={'Aux': 3},
                                                         restore_by=option)
                self.assertEqual(status, 0, stats)
                [backup] = self.results(tasks).values()
                with open(backup['backup_file']) as f:
                    self.assertIn('\nBootTime=57464\n', f.read())
                [restored] = self.results(tasks, 1).values()
                self.assertTrue(restored['changed'])
                self.assertEqual((sim.state()['Aux'], sim.state()['BootTime']), ('1', '123000'))
                self.assertTrue(any('BootTime' in w for w in restored.get('warnings', [])),
                                restored)
                writes = Sim.writes(sim.frames())
                self.assertEqual([f.split()[0] for f in writes], ['0B', '0B'],
                                 'Aux there and back, never BootTime')
                sim.stop()
                del self.sims['narrow-' + option]

    def test_a_restore_refuses_a_backup_of_another_firmware_unless_forced(self):
        # The controller behind one link, once with firmware 9, then updated to 7 with
        # the values it held.
        link = os.path.join(self.work, 'firmware-zal')
        sim = self.start('zal', {'BeepTime': '5000'}, ['--firmware', '9', '--link', link])
        results = self.cases([{'port': link, 'values': {'BeepTime': '20s'}, 'backup': True}])
        [result] = results['zal']
        self.assertFalse(result.get('failed', False), result)
        backup = result['backup_file']
        sim.stop()
        sim = self.start('zal', extra=['--firmware', '7', '--link', link])
        self.assertEqual(sim.state()['BeepTime'], '20000')
        # The restarted zalsim sits on another pseudo-terminal whenever the old number was
        # taken meanwhile, which undo rightly calls another device; a controller updated in
        # place keeps its identity, so the backup is the new terminal's.
        backup = self.refiled(backup, os.path.realpath(link))

        refused = [{'port': link, 'restore': backup}, {'port': link, 'src': backup}]
        for mode in ((), ('--check',)):
            for case, result in zip(refused, self.cases(refused, *mode)['zal']):
                with self.subTest(case=case, mode=mode):
                    self.assertTrue(result.get('failed'), result)
                    self.assertFalse(result['changed'])
                    self.assertEqual(result['rc'], 1)
                    self.assertIn('the backup is of firmware revision 9, the device reports 7',
                                  result['msg'])
                    self.assertNotIn('backup_file', result)
        self.assertEqual(Sim.writes(sim.frames()), [], 'a refused restore wrote')
        self.assertEqual(sim.state()['BeepTime'], '20000')

        forced = [{'port': link, 'restore': backup, 'force': True}]
        [result] = self.cases(forced, '--check', '--diff')['zal']
        self.assertTrue(result['changed'], result)
        self.assertEqual(result['changed_parameters'], {'BeepTime': {'before': 20000, 'after': 5000}})
        diff = result['diff'][0] if isinstance(result['diff'], list) else result['diff']
        self.assertIn('\nBeepTime=5000\n', diff['after'])
        self.assertIn(backup, diff['after_header'])
        self.assertEqual(Sim.writes(sim.frames()), [], 'check mode wrote')
        [result] = self.cases(forced)['zal']
        self.assertFalse(result.get('failed', False), result)
        self.assertTrue(result['changed'])
        self.assertEqual(sim.state()['BeepTime'], '5000')

    def refiled(self, backup, device):
        """A copy of backup that records device as the one it was taken of."""
        with open(backup) as f:
            lines = f.read().split('\n')
        for i, line in enumerate(lines):
            for key in ('; Device: ', '; Identity: '):
                if line.startswith(key):
                    lines[i] = '%s"%s"' % (key, device)
        copy = os.path.join(self.work, 'refiled-' + os.path.basename(backup))
        with open(copy, 'w') as f:
            f.write('\n'.join(lines))
        return copy

    def fake_killed_zalctl(self, sig):
        """A zalctl that runs the real one and sends it sig once the device has answered
        two write frames (the trace shows each answer), then ends as the real one did:
        by the same signal, or with its exit status."""
        fake = os.path.join(self.work, 'zalctl-killed-by-%d' % sig)
        with open(fake, 'w') as f:
            f.write('''#!%(python)s
import os, re, subprocess, sys
real, args = %(zalctl)r, sys.argv[1:]
if '--dry-run' in args or 'defaults' in args or 'backups' in args:
    os.execv(real, [real] + args)
zalctl = subprocess.Popen([real, '--trace'] + args, stderr=subprocess.PIPE, text=True)
answers = 0
for line in zalctl.stderr:
    if re.match(r'\\d\\d:\\d\\d:\\d\\d\\.\\d+ ', line) is None:
        sys.stderr.write(line)
    elif re.search(r' < [0-9A-F]{2} 01 ', line):
        answers += 1
        if answers == 2:
            zalctl.send_signal(%(sig)d)
status = zalctl.wait()
if status < 0:
    os.kill(os.getpid(), -status)
sys.exit(status)
''' % dict(python=sys.executable, zalctl=ARGS.zalctl, sig=sig))
        os.chmod(fake, 0o755)
        return fake

    def test_a_zalctl_stopped_in_the_middle_of_a_write_reports_the_change_and_its_backup(self):
        backups = os.path.join(self.env['XDG_STATE_HOME'], 'zalconfig', 'backups')
        # SIGKILL leaves no report; SIGTERM lets zalctl report how far it got.
        for sig, rc in ((signal.SIGKILL, -signal.SIGKILL), (signal.SIGTERM, 128 + signal.SIGTERM)):
            with self.subTest(signal=sig.name):
                sim = self.start('zal-' + sig.name)
                case = {'values': FLEET_VALUES, 'backup': True,
                        'zalctl': self.fake_killed_zalctl(sig)}
                [result] = self.cases([case])['zal-' + sig.name]
                self.assertTrue(result.get('failed'), result)
                self.assertEqual(result['rc'], rc, result['msg'])
                self.assertTrue(result['changed'], result)
                # The first two values in transfer order took before the signal.
                state = sim.state()
                self.assertEqual((state['ShutdownDelay'], state['LowBattLevel']), ('90000', '115'))
                path = result['backup_file']
                self.assertTrue(path.startswith(backups + os.sep), path)
                with open(path) as f:
                    text = f.read()
                self.assertIn('; Port: "%s"\n' % sim.path, text)
                for key, value in (('ShutdownDelay', 120000), ('LowBattLevel', 70), ('BeepTime', 10000)):
                    self.assertIn('\n%s=%d\n' % (key, value), text)
                if sig == signal.SIGKILL:
                    # No report: the module read the device again.
                    self.assertEqual((result['after']['ShutdownDelay'],
                                      result['after']['LowBattLevel']), (90000, 115))
                    self.assertIn('zalctl was killed by signal 9 before it printed its report',
                                  result['msg'])
                    self.assertIn(path, result['msg'])

    def test_without_backup_an_unusable_state_folder_changes_nothing(self):
        sim = self.start('zal1')
        blocked = os.path.join(self.work, 'state-is-a-file')
        with open(blocked, 'w') as f:
            f.write('not a folder')
        env = dict(self.env, XDG_STATE_HOME=blocked)
        status, tasks, stats = self.restore_play(False, False, env=env)
        self.assertEqual(status, 0, stats)
        [result] = self.results(tasks).values()
        self.assertTrue(result['changed'])
        self.assertNotIn('backup_file', result)
        self.assertEqual(sim.state()['BeepTime'], '20000')

        writes = Sim.writes(sim.frames())
        status, tasks, stats = self.restore_play(True, False, env=env, values={'BeepTime': '30s'})
        self.assertEqual(status, 2, stats)
        [result] = self.results(tasks).values()
        self.assertTrue(result['failed'])
        self.assertFalse(result['changed'], 'no write frame went out')
        self.assertNotIn('backup_file', result)
        self.assertEqual(Sim.writes(sim.frames()), writes)
        self.assertIn('no backup could be saved (cannot create %s/zalconfig' % blocked, result['msg'])
        self.assertEqual(sim.state()['BeepTime'], '20000', 'written without its backup')

    def test_info_returns_the_firmware_and_the_values_also_as_facts(self):
        self.start('zal1', {'BeepTime': '20000', 'LowBattLevel': '115'}, ['--firmware', '9'])
        self.start('zal2')
        status, tasks, stats = self.play({}, playbook=INFO_PLAYBOOK)
        self.assertEqual(status, 0, (stats, tasks))
        info = self.results(tasks)
        self.assertEqual(info['zal1']['firmware'], 9)
        self.assertEqual(info['zal1']['values']['BeepTime'], 20000)
        self.assertEqual(info['zal1']['values']['LowBattLevel'], 115)
        self.assertEqual(info['zal2']['values']['ShutdownDelay'], 120000)
        for name, result in info.items():
            # The old name stays for the playbooks written for it.
            self.assertEqual(result['settings'], result['values'], name)
            self.assertEqual(result['ansible_facts']['zal']['values'], result['values'], name)
        self.assertIn('[ZAL]\nFirmwareRev=9\nShutdownDelay=120000\n', info['zal1']['text'])
        self.assertFalse(info['zal1']['changed'])
        # The second task of the play prints what the facts hold.
        shown = self.results(tasks, 1)
        self.assertEqual(shown['zal1']['msg'], 'firmware 9, BeepTime 20000, as settings 20000')
        self.assertEqual(shown['zal2']['msg'], 'firmware 7, BeepTime 10000, as settings 10000')
        for name, sim in self.sims.items():
            self.assertEqual(Sim.writes(sim.frames()), [], name)


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--zalctl', required=True)
    parser.add_argument('--zalsim', required=True)
    parser.add_argument('--collection', required=True)
    parser.add_argument('--work', required=True)
    ARGS, rest = parser.parse_known_args()
    for key in ('zalctl', 'zalsim', 'collection', 'work'):
        setattr(ARGS, key, os.path.abspath(getattr(ARGS, key)))
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
