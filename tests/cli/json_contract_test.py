#!/usr/bin/env python3
"""zalctl --json held to what zalctl(1) says of it (JSON OUTPUT): for every command, the
members of its objects, their types and values, read with Python's own JSON parser.

  json_contract_test.py --zalctl PATH --zalsim PATH --work DIR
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

NAMES = ['ShutdownDelay', 'TurnOnSettle', 'TurnOffSettle', 'ShortPress', 'LongPress',
         'LowBattSettle', 'LowBattLevel', 'Aux', 'BeepTime', 'OnTimeLimit', 'MinOffTime',
         'BootTime']
DEFAULTS = [120000, 1000, 10000, 1000, 4000, 10000, 70, 1, 10000, 900000, 5000, 240000]

# The members of every report of a port, with their types (None: null allowed).
COMMON = {'version': int, 'port': str, 'device': (str, None), 'command': str, 'status': int,
          'result': str, 'firmware': (int, None), 'errors': list, 'notes': list}


def members(*groups):
    found = dict(COMMON)
    for g in groups:
        found.update(g)
    return found


# Wherever the device's values were read: the answers shorter than their parameter.
SHORT = {'shortAnswers': list}
READ = members({'values': dict, 'text': dict}, SHORT)
VERIFY = members({'values': dict, 'differences': list, 'text': dict}, SHORT)
WRITE = members({'before': dict, 'target': dict, 'after': dict, 'dryRun': bool,
                 'parameters': list, 'text': dict, 'backupFile': (str, None)}, SHORT)
DRY_RUN = members({'before': dict, 'target': dict, 'dryRun': bool, 'frames': list,
                   'differences': list, 'text': dict, 'backupFile': None}, SHORT)
WRITE_NOT_READ = members({'dryRun': bool, 'backupFile': None})
# A write that was cut off: read, not read back.
CUT_OFF = members({'before': dict, 'target': dict, 'dryRun': bool, 'text': dict,
                   'backupFile': str, 'cutOff': dict, 'restoreCommand': str}, SHORT)
# A write that went wrong after it sent something says how to put the backup back.
WRITE_FAILED = dict(WRITE, restoreCommand=str)
UNDO = dict(WRITE, undo=dict)
BACKUPS = {'version': int, 'command': str, 'directory': str, 'ports': list}
BACKUP = {'file': str, 'taken': (str, None), 'sequence': (int, None), 'device': (str, None),
          'stableName': (str, None), 'identity': (str, None), 'firmware': (int, None),
          'beforeUndoOf': (str, None), 'shortAnswers': list, 'problem': (str, None)}
PROBE = members({'answers': bool, 'mapAs': (str, None)})
GET = members({'named': dict}, SHORT)
PARAM = {'name': str, 'width': int, 'deviceUnit': (str, None), 'shownUnit': (str, None),
         'min': int, 'max': int, 'accepted': str, 'default': int, 'meaning': str}


class Sim(object):
    def __init__(self, work, name, state=None, extra=()):
        self.state_path = os.path.join(work, name + '.ini')
        if state is not None:
            with open(self.state_path, 'w') as f:
                f.write('[ZAL]\n' + ''.join('%s=%s\n' % kv for kv in state.items()))
        self.process = subprocess.Popen(
            [ARGS.zalsim, '--quiet', '--state', self.state_path] + list(extra),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        ready, _, _ = select.select([self.process.stdout], [], [], 10)
        self.path = self.process.stdout.readline().strip() if ready else ''
        if not self.path.startswith('/dev/'):
            self.stop()
            raise AssertionError('zalsim printed no pseudo-terminal')

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(10)
        self.process.stdout.close()


class JsonContract(unittest.TestCase):
    def setUp(self):
        self.work = os.path.join(ARGS.work, self.id().rsplit('.', 1)[-1])
        shutil.rmtree(self.work, ignore_errors=True)
        os.makedirs(os.path.join(self.work, 'config'))
        self.sims = []

    def tearDown(self):
        for s in self.sims:
            s.stop()

    def sim(self, state=None, extra=()):
        s = Sim(self.work, 'sim%d' % len(self.sims), state, extra)
        self.sims.append(s)
        return s

    def zalctl(self, *args, **kw):
        env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.work, 'config'),
                   XDG_STATE_HOME=os.path.join(self.work, 'state'))
        done = subprocess.run([ARGS.zalctl] + list(args), env=env, capture_output=True,
                              text=True, timeout=120, input=kw.get('input'))
        return done.returncode, done.stdout, done.stderr

    def objects(self, out):
        self.assertTrue(out.endswith('\n'), out)
        return [json.loads(line) for line in out.splitlines()]

    def assertShape(self, obj, shape):
        self.assertEqual(sorted(obj), sorted(shape), obj)
        self.assertEqual(next(iter(obj)), 'version', 'version comes first')
        self.assertEqual(obj['version'], 2)
        for key, kinds in shape.items():
            kinds = kinds if isinstance(kinds, tuple) else (kinds,)
            value = obj[key]
            ok = any(value is None if k is None else
                     isinstance(value, k) and not (k is int and isinstance(value, bool))
                     for k in kinds)
            self.assertTrue(ok, '%s: %r is not %s' % (key, value, kinds))
        for key in ('values', 'before', 'target', 'after'):
            if key in obj:
                self.assertEqual(list(obj[key]), NAMES, key)
                self.assertTrue(all(type(v) is int for v in obj[key].values()), key)
                self.assertIsInstance(obj['text'][key], str)
        if 'status' in obj:
            # The result agrees with the status: ok only with 0, differences only with 3.
            self.assertEqual(obj['result'] == 'ok', obj['status'] == 0, obj)
            self.assertEqual(obj['result'] == 'differences', obj['status'] == 3, obj)
        if 'text' in obj:
            self.assertEqual(sorted(obj['text']),
                             sorted(k for k in ('values', 'before', 'target', 'after') if k in obj))
        for e in obj.get('errors', []) + obj.get('notes', []):
            self.assertIsInstance(e, str)
        for a in obj.get('shortAnswers', []):
            self.assertEqual(sorted(a), ['name', 'payloadBytes', 'readBack', 'width'])
            self.assertIn(a['name'], NAMES)
            self.assertLess(a['payloadBytes'], a['width'])
            self.assertIs(type(a['readBack']), bool)

    def test_defaults(self):
        rc, out, err = self.zalctl('--json', 'defaults')
        self.assertEqual((rc, err), (0, ''))
        [obj] = self.objects(out)
        self.assertEqual(sorted(obj), ['command', 'text', 'values', 'version'])
        self.assertEqual(next(iter(obj)), 'version')
        self.assertEqual(obj['version'], 2)
        self.assertEqual(obj['command'], 'defaults')
        self.assertEqual(obj['values'], dict(zip(NAMES, DEFAULTS)))
        self.assertEqual(obj['text'], {'values': self.zalctl('defaults')[1]})

    def test_params_and_get(self):
        rc, out, err = self.zalctl('--json', 'params')
        self.assertEqual((rc, err), (0, ''))
        [obj] = self.objects(out)
        self.assertEqual(list(obj), ['version', 'command', 'parameters'])
        self.assertEqual([p['name'] for p in obj['parameters']], NAMES)
        self.assertEqual([p['default'] for p in obj['parameters']], DEFAULTS)
        for p in obj['parameters']:
            self.assertEqual(sorted(p), sorted(PARAM), p)
            self.assertLessEqual(p['min'], p['max'])
        delay = obj['parameters'][0]
        self.assertEqual((delay['shownUnit'], delay['min'], delay['max'], delay['accepted']),
                         ('s', 10000, 6000000, '10 s to 6000 s'))

        s = self.sim({'BeepTime': '20000'})
        rc, out, err = self.zalctl('--json', '-p', s.path, 'get', 'beeptime', 'Aux')
        self.assertEqual((rc, err), (0, ''))
        [obj] = self.objects(out)
        self.assertShape(obj, GET)
        self.assertEqual(list(obj['named'].items()), [('BeepTime', 20000), ('Aux', 1)])

    def test_read_and_verify(self):
        s = self.sim({'BeepTime': '20000', 'LowBattLevel': '115'}, ['--firmware', '9'])
        rc, out, err = self.zalctl('--json', '-p', s.path, 'read')
        self.assertEqual((rc, err), (0, ''))
        [obj] = self.objects(out)
        self.assertShape(obj, READ)
        self.assertEqual((obj['port'], obj['device'], obj['command'], obj['status'],
                          obj['result'], obj['firmware']), (s.path, s.path, 'read', 0, 'ok', 9))
        self.assertEqual(obj['values']['BeepTime'], 20000)
        self.assertEqual(obj['values']['LowBattLevel'], 115)
        self.assertEqual(obj['values']['ShutdownDelay'], 120000)
        # The text is what `read` prints.
        self.assertEqual(obj['text']['values'], self.zalctl('-p', s.path, 'read')[1])
        self.assertTrue(obj['text']['values'].startswith('[ZAL]\nFirmwareRev=9\nShutdownDelay=120000\n'))

        rc, out, err = self.zalctl('--json', '-p', s.path, 'verify', '-',
                                   input='[ZAL]\nBeepTime=20000\nAux=2\nLowBattLevel=115\n')
        self.assertEqual(rc, 3, err)
        [obj] = self.objects(out)
        self.assertShape(obj, VERIFY)
        self.assertEqual((obj['status'], obj['result']), (3, 'differences'))
        self.assertEqual(obj['differences'], [{'name': 'Aux', 'device': 1, 'wanted': 2}])

        rc, out, err = self.zalctl('--json', '-p', s.path, 'verify', '-', input='[ZAL]\nBeepTime=20000\n')
        self.assertEqual(rc, 0, err)
        [obj] = self.objects(out)
        self.assertShape(obj, VERIFY)
        self.assertEqual((obj['result'], obj['differences']), ('ok', []))

    def test_set_dry_run_then_set(self):
        s = self.sim()
        rc, out, err = self.zalctl('--json', '-p', s.path, '--dry-run', 'set', 'BeepTime=20s',
                                   'ShutdownDelay=120s')
        self.assertEqual((rc, err), (0, ''))
        [obj] = self.objects(out)
        self.assertShape(obj, DRY_RUN)
        self.assertIs(obj['dryRun'], True)
        self.assertEqual(obj['differences'], [{'name': 'BeepTime', 'device': 10000, 'wanted': 20000}])
        self.assertEqual(obj['target']['BeepTime'], 20000)
        self.assertEqual(obj['before']['BeepTime'], 10000)
        self.assertIn('\nBeepTime=20000\n', obj['text']['target'])
        self.assertIn('\nBeepTime=10000\n', obj['text']['before'])
        # begin, firmware, the one write that changes a value, end: BeepTime (0x010C) with
        # 20000; ShutdownDelay holds 120 s already.
        self.assertEqual(obj['frames'], ['FE FF 03 5A 41 4C E7', '01 00 01 5A 5C',
                                         '0C 01 04 20 4E 00 00 7F', 'FF FF 03 5A 41 4C E8'])

        rc, out, err = self.zalctl('--json', '-p', s.path, 'set', 'BeepTime=20s')
        self.assertEqual((rc, err), (0, ''))
        [obj] = self.objects(out)
        self.assertShape(obj, WRITE)
        self.assertIs(obj['dryRun'], False)
        self.assertEqual(obj['after']['BeepTime'], 20000)
        self.assertEqual([p['name'] for p in obj['parameters']], NAMES)
        self.assertEqual(obj['parameters'][8], {'name': 'BeepTime', 'before': 10000,
                                                'target': 20000, 'after': 20000, 'result': 'changed'})
        self.assertEqual({p['result'] for p in obj['parameters'][:8]}, {'unchanged'})
        self.assertIn('\nBeepTime=20000\n', obj['text']['after'])

        rc, out, err = self.zalctl('--json', '-p', s.path, '--dry-run', 'set', 'BeepTime=20000')
        [obj] = self.objects(out)
        self.assertEqual((rc, obj['differences']), (0, []))

    def test_write_that_does_not_take_and_devices_that_fail(self):
        forgets = self.sim(extra=['--fault', 'forget:0x10C'])
        silent = self.sim(extra=['--fault', 'silent:all'])
        rc, out, err = self.zalctl('--json', '-p', forgets.path, '-p', silent.path, 'write', '-',
                                   input='[ZAL]\nBeepTime=20000\n')
        self.assertEqual(rc, 1)
        first, second = self.objects(out)
        self.assertShape(first, WRITE_FAILED)
        self.assertEqual((first['status'], first['result']),
                         (1, 'the device kept other values for BeepTime'))
        self.assertEqual(first['parameters'][8]['result'], 'mismatch')
        self.assertEqual(first['after']['BeepTime'], 10000)
        self.assertShape(second, WRITE_NOT_READ)
        self.assertEqual((second['port'], second['command'], second['status'], second['firmware']),
                         (silent.path, 'write', 1, None))
        self.assertEqual(second['result'], 'no device answers; nothing was written')
        self.assertEqual(second['errors'], ['no device answers on ' + silent.path])
        # Each failure printed on standard error is in its port's errors, the mismatch too.
        self.assertEqual(first['errors'], [forgets.path + ': the device kept other values for BeepTime',
                                           forgets.path + ': to put back the values it held before: ' +
                                           first['restoreCommand']])
        self.assertEqual(sorted(err.splitlines()),
                         sorted('zalctl: ' + e for e in first['errors'] + second['errors']))

        rc, out, err = self.zalctl('--json', '-p', silent.path, 'read')
        [obj] = self.objects(out)
        self.assertEqual(rc, 1)
        self.assertShape(obj, COMMON)

    def test_a_write_cut_off_its_undo_and_the_backups(self):
        s = self.sim(extra=['--silent-after-writes', '1'])
        rc, out, err = self.zalctl('--json', '-p', s.path, 'set', 'ShutdownDelay=60s',
                                   'TurnOnSettle=500', 'LongPress=3s', 'BootTime=5min')
        self.assertEqual(rc, 1, err)
        [cut] = self.objects(out)
        self.assertShape(cut, CUT_OFF)
        # Two writes in a row unanswered end the write.
        self.assertEqual(cut['cutOff'], {'confirmed': ['ShutdownDelay'],
                                         'unconfirmed': ['TurnOnSettle', 'LongPress'],
                                         'notSent': ['BootTime']})
        self.assertEqual(cut['restoreCommand'],
                         'zalctl -p %s undo %s' % (s.path, cut['backupFile']))
        # Every line on standard error, the account and the way back included.
        self.assertEqual(cut['errors'], [line[len('zalctl: '):] for line in err.splitlines()])
        self.assertIn('%s: to put back the values it held before: %s' % (s.path, cut['restoreCommand']),
                      cut['errors'])

        rc, out, err = self.zalctl('--json', 'backups')
        self.assertEqual((rc, err), (0, ''))
        [listing] = self.objects(out)
        self.assertShape(listing, BACKUPS)
        self.assertEqual(listing['command'], 'backups')
        [port] = listing['ports']
        self.assertEqual(sorted(port), ['backups', 'identity', 'port', 'problem'])
        self.assertEqual(port['port'], s.path)
        [backup] = port['backups']
        self.assertEqual(sorted(backup), sorted(BACKUP))
        for key, kinds in BACKUP.items():
            kinds = kinds if isinstance(kinds, tuple) else (kinds,)
            self.assertTrue(any(backup[key] is None if k is None else isinstance(backup[key], k)
                                for k in kinds), '%s: %r' % (key, backup[key]))
        self.assertEqual((backup['file'], backup['firmware'], backup['device']),
                         (cut['backupFile'], 7, s.path))

        back = self.sim({'BootTime': '1000'}, ['--firmware', '7'])
        # Another terminal is another device: undo asks for --force.
        rc, out, err = self.zalctl('--json', '-p', back.path, 'undo', cut['backupFile'])
        self.assertEqual(rc, 2, err)
        self.assertIn('another device; nothing was sent', err)
        rc, out, err = self.zalctl('--json', '-p', back.path, 'undo', cut['backupFile'], '--force')
        self.assertEqual(rc, 0, err)
        [undo] = self.objects(out)
        self.assertShape(undo, UNDO)
        self.assertEqual(undo['command'], 'undo')
        self.assertEqual(undo['undo'], {'file': cut['backupFile'], 'port': s.path,
                                        'taken': backup['taken'], 'firmware': 7})
        self.assertIsInstance(undo['backupFile'], str)

    def test_end_of_session_unanswered(self):
        # Everything but the end of each session works: the values are whole, and the run
        # still fails, with a result that says what failed.
        s = self.sim({'BeepTime': '20000'}, ['--fault', 'silent:0xFFFF'])
        problem = 'the device did not answer the end of a session as it should; the rest succeeded'
        for args, shape, stdin in ((['read'], READ, None),
                                   (['verify', '-'], VERIFY, '[ZAL]\nBeepTime=30000\n'),
                                   (['set', 'BeepTime=30000'], None, None)):
            with self.subTest(args=args):
                rc, out, err = self.zalctl('--json', '-p', s.path, *args, input=stdin)
                self.assertEqual(rc, 1, err)
                [obj] = self.objects(out)
                if shape:
                    self.assertShape(obj, shape)
                self.assertEqual((obj['status'], obj['result']), (1, problem))
                self.assertTrue(any('0xFFFF (end session)' in e for e in obj['errors']), obj['errors'])
        self.assertEqual(obj['after']['BeepTime'], 30000)

    def test_short_answer(self):
        s = self.sim({'BootTime': '123000'}, ['--fault', 'narrow:15', '--narrow-bytes', '2'])
        rc, out, err = self.zalctl('--json', '-p', s.path, 'read')
        self.assertEqual((rc, err), (0, ''))
        [obj] = self.objects(out)
        self.assertShape(obj, READ)
        # 123000 is 0x0001E078: the two low bytes alone are 57464.
        self.assertEqual(obj['values']['BootTime'], 57464)
        self.assertEqual(obj['shortAnswers'],
                         [{'name': 'BootTime', 'payloadBytes': 2, 'width': 4, 'readBack': False}])

    def test_probe(self):
        s = self.sim()
        none = os.path.join(self.work, 'no-such-device')
        rc, out, err = self.zalctl('--json', '-p', s.path, '-p', none, 'probe')
        self.assertEqual(rc, 0, err)
        found, missing = self.objects(out)
        self.assertShape(found, PROBE)
        self.assertEqual((found['answers'], found['firmware'], found['result']), (True, 7, 'ok'))
        self.assertShape(missing, PROBE)
        self.assertEqual((missing['answers'], missing['firmware'], missing['status']), (False, None, 1))

    def test_refused_input_prints_no_json(self):
        s = self.sim()
        for args in (['set', 'BeepTime=99999999999'], ['set', 'Nope=1'], ['write', '/'],
                     ['--bogus', 'read']):
            with self.subTest(args=args):
                rc, out, err = self.zalctl('--json', '-p', s.path, *args)
                self.assertEqual((rc, out), (2, ''))
                self.assertTrue(err.startswith('zalctl: '), err)


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    parser.add_argument('--zalctl', required=True)
    parser.add_argument('--zalsim', required=True)
    parser.add_argument('--work', required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
