# cmake -DBUILD_DIR=... -DDEST=... -DGUI=ON|OFF -DAPP_ID=... [-DFIND_HELP=...]
#       [-DANSIBLE=ON -DANSIBLE_DOC=...] -P check_install.cmake
# Installs the build into DEST/usr, checks that everything is where a Linux system looks for
# it, and runs the installed zalctl.
file(REMOVE_RECURSE ${DEST})
set(prefix ${DEST}/usr)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(collection share/ansible/collections/ansible_collections/zalconfig/zal)
set(expected
  bin/zalctl
  bin/zalsim
  share/man/man1/zalctl.1.gz
  share/man/man1/zalsim.1.gz
  share/zalconfig/ZalConfig.html
  share/bash-completion/completions/zalctl
  share/doc/zalconfig/copyright
  share/doc/zalconfig/changelog.Debian.gz)
if(ANSIBLE)
  list(APPEND expected
    ${collection}/MANIFEST.json
    ${collection}/plugins/modules/config.py
    ${collection}/plugins/modules/info.py
    ${collection}/plugins/module_utils/zalctl.py)
endif()
if(GUI)
  list(APPEND expected
    bin/ZalConfig
    share/man/man1/ZalConfig.1.gz
    share/applications/${APP_ID}.desktop
    share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/zalconfig.svg
    share/icons/hicolor/16x16/apps/zalconfig.png
    share/icons/hicolor/32x32/apps/zalconfig.png)
endif()
set(missing)
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f})
    list(APPEND missing ${f})
  endif()
endforeach()
if(missing)
  file(GLOB_RECURSE installed RELATIVE ${prefix} ${prefix}/*)
  string(REPLACE ";" "\n  " installed "${installed}")
  message(FATAL_ERROR "not installed: ${missing}\ninstalled:\n  ${installed}")
endif()

# The installed zalctl runs on its own: no build tree, no device.
execute_process(COMMAND ${prefix}/bin/zalctl defaults
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^\\[ZAL\\]\nShutdownDelay=120000\n.*BootTime=240000\n$")
  message(FATAL_ERROR "installed zalctl defaults: status ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND ${prefix}/bin/zalsim --version RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "installed zalsim --version: status ${rc}\n${out}")
endif()

# Ansible finds the installed collection where it lies, and reads its modules' documentation.
if(ANSIBLE_DOC)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env
                          ANSIBLE_COLLECTIONS_PATH=${prefix}/share/ansible/collections
                          ANSIBLE_COLLECTIONS_SCAN_SYS_PATH=False ANSIBLE_HOME=${DEST}/ansible
                          ANSIBLE_LOCAL_TEMP=${DEST}/ansible/tmp LC_ALL=C.UTF-8
                          ${ANSIBLE_DOC} --list zalconfig.zal
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "zalconfig.zal.config" OR NOT out MATCHES "zalconfig.zal.info")
    message(FATAL_ERROR "ansible-doc does not find the installed collection (status ${rc}):\n${out}\n${err}")
  endif()
endif()

# The program finds its manual where it is installed, by its own lookup.
if(GUI AND FIND_HELP)
  execute_process(COMMAND ${FIND_HELP} ${prefix}/bin/ZalConfig
                  RESULT_VARIABLE rc OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(REAL_PATH ${prefix}/share/zalconfig/ZalConfig.html manual)
  if(found)
    file(REAL_PATH ${found} found)
  endif()
  if(NOT rc EQUAL 0 OR NOT found STREQUAL manual)
    message(FATAL_ERROR "the installed ZalConfig looks for its manual and finds '${found}' (status ${rc}), not ${manual}")
  endif()
endif()
file(REMOVE_RECURSE ${DEST})
