# Run by cpack once the package's files are staged and before they are packed (the
# CPACK_PRE_BUILD_SCRIPTS of CMakeLists.txt): the program and its PDF module lose the .comment and
# .note sections that stripping leaves, and the package depends on exactly the shared libraries
# they were linked with, as dpkg-shlibdeps names them.
#
# CPack's own dpkg-shlibdeps option is not used: for a shared object anywhere under /usr/lib it
# also adds maintainer scripts that run ldconfig, and the PDF module in /usr/lib/travo, loaded by
# its path, is in no directory ldconfig reads.
#
# From CMakeLists.txt: CPACK_TRAVO_SHLIBDEPS (dpkg-shlibdeps), CPACK_TRAVO_STRIP (strip), and
# CPACK_DEBIAN_PACKAGE_DEPENDS already holding what no library names.

set(staged "${CPACK_TEMPORARY_DIRECTORY}")
file(GLOB programs "${staged}/usr/bin/*")
file(GLOB modules "${staged}/usr/lib/travo/*.so")
if(NOT programs OR NOT modules)
  message(FATAL_ERROR "no program in ${staged}/usr/bin or no module in ${staged}/usr/lib/travo")
endif()

foreach(binary IN LISTS programs modules)
  execute_process(COMMAND "${CPACK_TRAVO_STRIP}" --remove-section=.comment --remove-section=.note
                          "${binary}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${CPACK_TRAVO_STRIP} could not strip ${binary}")
  endif()
endforeach()

# dpkg-shlibdeps reads the package's name from debian/control and expects the files in a
# package tree, debian/<package> with its DEBIAN folder: a scratch directory gives it both, with
# a copy of the program and the module.
set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/shlibdeps")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}/debian/${CPACK_PACKAGE_NAME}/DEBIAN")
file(WRITE "${scratch}/debian/control"
     "Source: ${CPACK_PACKAGE_NAME}\n\nPackage: ${CPACK_PACKAGE_NAME}\nArchitecture: any\n")
set(arguments)
foreach(binary IN LISTS programs modules)
  file(RELATIVE_PATH inside "${staged}" "${binary}")
  get_filename_component(folder "${scratch}/debian/${CPACK_PACKAGE_NAME}/${inside}" DIRECTORY)
  file(COPY "${binary}" DESTINATION "${folder}")
  list(APPEND arguments "-edebian/${CPACK_PACKAGE_NAME}/${inside}")
endforeach()
execute_process(COMMAND "${CPACK_TRAVO_SHLIBDEPS}" -O ${arguments}
                WORKING_DIRECTORY "${scratch}"
                RESULT_VARIABLE status
                OUTPUT_VARIABLE substitution
                ERROR_VARIABLE complaints)
file(REMOVE_RECURSE "${scratch}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "dpkg-shlibdeps failed: ${complaints}")
endif()
if(NOT substitution MATCHES "shlibs:Depends=([^\n]+)")
  message(FATAL_ERROR "dpkg-shlibdeps named no libraries: ${substitution}")
endif()
if(complaints)
  message(WARNING "dpkg-shlibdeps: ${complaints}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${CMAKE_MATCH_1}")
