#!/usr/bin/env python3
"""ansible-test sanity on the built collection, offline, with this system's packages.

  sanity_test.py --collection TARBALL --license LICENSE --ansible-test PATH --work DIR

The tarball is unpacked into DIR/ansible_collections/zalconfig/zal, as ansible-test wants
a collection, so that what is checked is what is shipped. Each test named below must run
and pass: one that is skipped (a tool or package missing, nothing to check) fails here.
Not named, because nothing of the collection is theirs to check or their tool is not
packaged by Debian: changelog (antsibull-changelog), pslint (PowerShell), shellcheck (no
shell scripts), empty-init (no __init__.py).
"""

import argparse
import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tarfile
import unittest
import xml.etree.ElementTree as ElementTree

ARGS = None
HERE = os.path.dirname(os.path.abspath(__file__))

TESTS = [
    'action-plugin-docs', 'ansible-doc', 'compile', 'future-import-boilerplate', 'ignores',
    'import', 'line-endings', 'metaclass-boilerplate', 'no-assert', 'no-basestring',
    'no-dict-iteritems', 'no-dict-iterkeys', 'no-dict-itervalues', 'no-get-exception',
    'no-illegal-filenames', 'no-main-display', 'no-smart-quotes', 'no-unicode-literals',
    'pep8', 'pylint', 'replace-urlopen', 'runtime-metadata', 'shebang', 'symlinks',
    'use-argspec-type-path', 'use-compat-six', 'validate-modules', 'yamllint',
]


def interpreter_of(script):
    """The Python named on the #! line of script (ansible-test's own)."""
    with open(script) as f:
        line = f.readline()
    words = line[2:].split() if line.startswith('#!') else []
    if not words:
        raise AssertionError('%s has no #! line naming its Python' % script)
    return words[1] if os.path.basename(words[0]) == 'env' else words[0]


class Sanity(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(ARGS.work, ignore_errors=True)
        cls.collection = os.path.join(ARGS.work, 'ansible_collections', 'zalconfig', 'zal')
        os.makedirs(cls.collection)
        with tarfile.open(ARGS.collection) as tar:
            tar.extractall(cls.collection)
        # ansible-test takes its files from the git checkout that holds them: a repository
        # of its own, so that the build tree's place in the project's checkout (ignored
        # there) does not hide them.
        subprocess.run(['git', 'init', '-q', cls.collection], check=True)

    def test_the_collection_carries_the_project_licence(self):
        shipped = os.path.join(self.collection, 'LICENSE')
        self.assertTrue(os.path.isfile(shipped), 'the collection tarball has no LICENSE')
        self.assertTrue(filecmp.cmp(shipped, ARGS.license, shallow=False),
                        'the collection\'s LICENSE is not the project\'s')

    def test_every_named_sanity_test_runs_and_passes(self):
        home = os.path.join(ARGS.work, 'home')
        os.makedirs(home)
        env = dict((k, v) for k, v in os.environ.items() if not k.startswith('ANSIBLE_'))
        env.update(HOME=home, LC_ALL='C.UTF-8', ANSIBLE_HOME=os.path.join(home, '.ansible'))
        python = interpreter_of(ARGS.ansible_test)
        version = subprocess.run(
            [python, '-c', 'import sys; print("%d.%d" % sys.version_info[:2])'],
            capture_output=True, text=True, check=True).stdout.strip()
        command = [python, os.path.join(HERE, 'ansible_test_offline.py'),
                   os.path.join(ARGS.work, 'venv'), 'sanity', '--python', version, '--junit',
                   '--color', 'no']
        for name in TESTS:
            command += ['--test', name]
        done = subprocess.run(command, cwd=self.collection, env=env, capture_output=True,
                              text=True, timeout=1500)
        output = done.stdout + done.stderr
        self.assertEqual(done.returncode, 0, output)
        junit = os.path.join(self.collection, 'tests', 'output', 'junit')
        for name in TESTS:
            with self.subTest(test=name):
                found = (glob.glob(os.path.join(junit, 'ansible-test-sanity-%s.xml' % name)) +
                         glob.glob(os.path.join(junit, 'ansible-test-sanity-%s-python-*.xml' % name)))
                self.assertEqual(len(found), 1, '%s left no result:\n%s' % (name, output))
                cases = ElementTree.parse(found[0]).getroot().iter('testcase')
                for case in cases:
                    self.assertIsNone(case.find('skipped'), '%s was skipped: %s' % (
                        name, case.findtext('skipped')))
                    self.assertIsNone(case.find('failure'), name)
                    self.assertIsNone(case.find('error'), name)


if __name__ == '__main__':
    parser = argparse.ArgumentParser()
    for option in ('collection', 'license', 'ansible-test', 'work'):
        parser.add_argument('--' + option, required=True)
    ARGS, rest = parser.parse_known_args()
    ARGS.work = os.path.abspath(ARGS.work)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
