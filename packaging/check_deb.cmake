# cmake -DBUILD_DIR=... -DDEST=... -DGUI=ON|OFF -DDPKG_DEB=... [-DANSIBLE=ON] -P check_deb.cmake
# Builds the Debian package into DEST and checks that it holds the programs and declares
# the libraries they need.
include(${CMAKE_CURRENT_LIST_DIR}/make_deb.cmake)

execute_process(COMMAND ${DPKG_DEB} --field ${deb} Package Depends
                RESULT_VARIABLE rc OUTPUT_VARIABLE fields)
set(needed "Package: zalconfig" "libc6" "libstdc\\+\\+6")
if(GUI)
  list(APPEND needed "libqt6widgets6")
endif()
foreach(n ${needed})
  if(NOT fields MATCHES "${n}")
    message(FATAL_ERROR "the package does not declare ${n}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND ${DPKG_DEB} --contents ${deb} RESULT_VARIABLE rc OUTPUT_VARIABLE contents)
set(files ./usr/bin/zalctl ./usr/bin/zalsim ./usr/share/man/man1/zalctl.1.gz
          ./usr/share/bash-completion/completions/zalctl ./usr/share/doc/zalconfig/copyright
          ./usr/share/doc/zalconfig/changelog.Debian.gz)
if(ANSIBLE)
  list(APPEND files
       ./usr/share/ansible/collections/ansible_collections/zalconfig/zal/plugins/modules/config.py)
endif()
if(GUI)
  list(APPEND files ./usr/bin/ZalConfig ./usr/share/applications/org.zalconfig.ZalConfig.desktop)
endif()
foreach(f ${files})
  string(FIND "${contents}" " ${f}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${f}:\n${contents}")
  endif()
endforeach()
file(REMOVE_RECURSE ${DEST})
