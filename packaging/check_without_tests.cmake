# cmake -DSOURCE_DIR=... -DDEST=... [-DANSIBLE_DOC=...] -P check_without_tests.cmake
# Configures a tree of its own with -DZAL_BUILD_TESTS=OFF and without ansible-galaxy, as a
# machine without the test tools would: the configuration must not look for a test tool
# (lintian, appstreamcli, desktop-file-validate, ansible-doc, ansible-test, GoogleTest, ...;
# every program or package looked for leaves an entry in the cache). Then the collection
# that such a build installs, from its files as they are, must be one that Ansible loads.
file(REMOVE_RECURSE ${DEST})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${DEST}/build
                        -DZAL_BUILD_TESTS=OFF -DZAL_ANSIBLE_GALAXY=OFF
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring without the tests failed:\n${out}")
endif()
file(STRINGS ${DEST}/build/CMakeCache.txt cache)
set(test_tools LINTIAN APPSTREAM DESKTOP_FILE ANSIBLE_DOC ANSIBLE_TEST GTEST GMOCK DPKG_DEB
               XVFB XDOTOOL WINE MINGW)
foreach(line ${cache})
  foreach(tool ${test_tools})
    string(TOUPPER "${line}" upper)
    if(upper MATCHES "^CMAKE_DISABLE_FIND_PACKAGE_")
      continue()
    endif()
    if(upper MATCHES "^[A-Z_]*${tool}[A-Z_]*[:=]")
      message(FATAL_ERROR "a build without the tests looks for a test tool: ${line}")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${DEST}/build --target zal_ansible_collection
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gathering the collection failed:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --install ${DEST}/build --component ansible
                        --prefix ${DEST}/usr
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(collections ${DEST}/usr/share/ansible/collections)
set(collection ${collections}/ansible_collections/zalconfig/zal)
foreach(f LICENSE galaxy.yml meta/runtime.yml plugins/modules/config.py plugins/modules/info.py
          plugins/module_utils/zalctl.py plugins/doc_fragments/zalctl.py)
  if(NOT EXISTS ${collection}/${f})
    message(FATAL_ERROR "the collection installed without ansible-galaxy lacks ${f}:\n${out}")
  endif()
endforeach()
if(EXISTS ${collection}/CMakeLists.txt)
  message(FATAL_ERROR "the collection installed without ansible-galaxy carries the build's CMakeLists.txt")
endif()
if(ANSIBLE_DOC)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ANSIBLE_COLLECTIONS_PATH=${collections}
                          ANSIBLE_COLLECTIONS_SCAN_SYS_PATH=False ANSIBLE_HOME=${DEST}/home
                          ANSIBLE_LOCAL_TEMP=${DEST}/home/tmp LC_ALL=C.UTF-8
                          ${ANSIBLE_DOC} -t module zalconfig.zal.config
                  RESULT_VARIABLE rc OUTPUT_VARIABLE doc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT doc MATCHES "RETURN VALUES:" OR err MATCHES "WARNING|ERROR")
    message(FATAL_ERROR "Ansible does not load the collection installed without ansible-galaxy:\n${doc}\n${err}")
  endif()
endif()
file(REMOVE_RECURSE ${DEST})
