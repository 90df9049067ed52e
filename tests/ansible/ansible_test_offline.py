"""ansible-test, with the Python packages of this system in place of the ones it installs.

  ansible_test_offline.py VENV ARGUMENTS...

ansible-test gives each sanity test a virtual environment and installs that test's pinned
packages into it from the network. Here every test gets one environment, VENV, that sees
the system's packages (pylint, pycodestyle, yamllint, voluptuous, ... from Debian), so
that the tests run offline. Run it with the interpreter that runs ansible-test.
"""

import importlib
import os
import pathlib
import sys

from ansible_test._internal import main
from ansible_test._internal.host_configs import VirtualPythonConfig
from ansible_test._internal.io import write_json_file
from ansible_test._internal.util_common import yamlcheck
from ansible_test._internal.venv import create_virtual_environment

sanity = importlib.import_module('ansible_test._internal.commands.sanity')
sanity_import = importlib.import_module('ansible_test._internal.commands.sanity.import')

VENV = os.path.abspath(sys.argv.pop(1))


def system_virtualenv(args, python, name, coverage=False, minimize=False):
    """The one environment, made on first use, with the system's site packages."""
    del name, coverage, minimize  # the same packages for every test
    marker = os.path.join(VENV, 'marker.txt')
    venv_python = VirtualPythonConfig(version=python.version, path=os.path.join(VENV, 'bin', 'python'))
    if not os.path.exists(marker):
        if not create_virtual_environment(args, python, VENV, system_site_packages=True):
            return None
        # What ansible-test records of every environment it makes: whether PyYAML has libyaml.
        write_json_file(os.path.join(VENV, 'meta.yaml.json'), yamlcheck(venv_python))
        pathlib.Path(marker).touch()
    return venv_python


sanity.create_sanity_virtualenv = system_virtualenv
sanity_import.create_sanity_virtualenv = system_virtualenv
main()
