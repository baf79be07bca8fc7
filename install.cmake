# Install rules: `cmake --install` (and `make install`) put the programs, the shipped data,
# the documents and the manual pages under CMAKE_INSTALL_PREFIX, below DESTDIR when it is
# set. uninstall.cmake removes what install_manifest.txt lists. The suite's version is
# defined here and nowhere else.
set(SUITE_VERSION 1.0.0)

include(GNUInstallDirs)
set(SUITE_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/${PROJECT_NAME}/data)
set(SUITE_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/${PROJECT_NAME}/data)
# Every program of the suite; those whose target does not exist (yet) are left out.
set(SUITE_PROGRAMS spcalc probul ogwtab dwtab ggreport spload)

# The manual pages name the installed folders as they are under /usr/local; the copy that
# is installed names them under the chosen prefix.
function(suite_configure_man_page source output)
  file(READ ${source} page)
  string(REPLACE "/usr/local/share/${PROJECT_NAME}/data" "${SUITE_DATA_DIR}" page "${page}")
  string(REPLACE "/usr/local/share/doc/${PROJECT_NAME}" "${CMAKE_INSTALL_FULL_DOCDIR}" page
                 "${page}")
  set(old "")
  if(EXISTS ${output})
    file(READ ${output} old)
  endif()
  if(NOT old STREQUAL page)
    file(WRITE ${output} "${page}")
  endif()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
endfunction()

# Runs once every folder has added its targets, wherever the include line stands.
function(suite_install_rules)
  set_source_files_properties(
    ${CMAKE_SOURCE_DIR}/common/program_info.cc TARGET_DIRECTORY common
    PROPERTIES COMPILE_DEFINITIONS
               "SUITE_NAME=\"${PROJECT_NAME}\";SUITE_VERSION=\"${SUITE_VERSION}\";SUITE_DATA_DIR=\"${SUITE_DATA_DIR}\"")

  set(built "")
  foreach(program ${SUITE_PROGRAMS})
    if(TARGET ${program})
      list(APPEND built ${program})
    endif()
  endforeach()

  install(TARGETS ${built} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_SOURCE_DIR}/data/ DESTINATION ${SUITE_DATA_DESTINATION})
  install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${CMAKE_SOURCE_DIR}/data/SOURCES.md DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)

  foreach(program ${built})
    set(page ${CMAKE_SOURCE_DIR}/man/${program}.1)
    if(EXISTS ${page})
      suite_configure_man_page(${page} ${CMAKE_BINARY_DIR}/man/${program}.1)
      install(FILES ${CMAKE_BINARY_DIR}/man/${program}.1
              DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    else()
      message(WARNING "${program} has no manual page man/${program}.1")
    endif()
  endforeach()

  add_custom_target(
    uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P
            ${CMAKE_SOURCE_DIR}/uninstall.cmake
    COMMENT "Removing the files that install_manifest.txt lists")

  string(REPLACE ";" " " built_text "${built}")
  string(REPLACE ";" " " all_text "${SUITE_PROGRAMS}")
  add_test(
    NAME install_and_uninstall
    COMMAND
      ${CMAKE_COMMAND} -E env "CMAKE=${CMAKE_COMMAND}" "BUILD_DIR=${CMAKE_BINARY_DIR}" "SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      "PREFIX=${CMAKE_INSTALL_PREFIX}" "BINDIR=${CMAKE_INSTALL_BINDIR}"
      "DATADIR=${SUITE_DATA_DESTINATION}" "DOCDIR=${CMAKE_INSTALL_DOCDIR}"
      "MANDIR=${CMAKE_INSTALL_MANDIR}" "SUITE=${PROJECT_NAME}" "VERSION=${SUITE_VERSION}"
      "PROGRAMS=${built_text}" "ALL_PROGRAMS=${all_text}" bash
      ${CMAKE_SOURCE_DIR}/tests/install_test.sh)
  set_tests_properties(install_and_uninstall PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)

  add_test(NAME man_pages_groff_clean COMMAND bash ${CMAKE_SOURCE_DIR}/tests/man_test.sh
                                              ${CMAKE_SOURCE_DIR}/man)
  set_tests_properties(man_pages_groff_clean PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endfunction()

cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL suite_install_rules)
