# Manual pages and shell completions, made from each program's --help so
# they show the options the program has. Included by src/CMakeLists.txt
# once both programs are defined; skipped where the programs cannot run
# on the build machine.
if(CMAKE_CROSSCOMPILING OR WIN32)
  return()
endif()

find_program(TABULON_HELP2MAN help2man)
find_package(Python3 COMPONENTS Interpreter)

set(shell_dir ${PROJECT_BINARY_DIR}/shell)
set(shell_outputs)

# The page in each language of po/man/PROGRAM/: the include file translated
# by po4a (only when wholly translated), and help2man run in that language's
# locale, which the build made (cmake/translations.cmake), so the help, the
# section names and the date are the language's.
find_program(TABULON_PO4A_TRANSLATE po4a-translate)
function(tabulon_translated_pages program include_file)
  if(NOT TABULON_PO4A_TRANSLATE OR NOT TARGET tabulon_locales
     OR NOT TARGET tabulon_messages)
    message(STATUS "po4a-translate or the locales missing: ${program}(1) "
                   "in English only")
    return()
  endif()
  foreach(language locale IN ZIP_LISTS TABULON_LANGUAGES TABULON_LOCALES)
    set(dir ${shell_dir}/man/${language})
    set(po ${PROJECT_SOURCE_DIR}/po/man/${program}/${language}.po)
    set(page ${dir}/${program}.1)
    add_custom_command(
      OUTPUT ${dir}/${program}.h2m
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${TABULON_PO4A_TRANSLATE} --format man --master ${include_file}
              --po ${po} --localized ${dir}/${program}.po4a.h2m
              --master-charset UTF-8 --localized-charset UTF-8 --keep 100
      COMMAND ${CMAKE_COMMAND} -DIN=${dir}/${program}.po4a.h2m
              -DOUT=${dir}/${program}.h2m
              -P ${PROJECT_SOURCE_DIR}/cmake/h2m_sections.cmake
      DEPENDS ${include_file} ${po} ${PROJECT_SOURCE_DIR}/cmake/h2m_sections.cmake
      VERBATIM)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${TABULON_LOCALE_PATH}
              --unset=LANGUAGE
              ${TABULON_HELP2MAN} --no-info --no-discard-stderr --section=1
              --source=Tabulon --locale=${locale}
              --include=${dir}/${program}.h2m --output=${page}
              $<TARGET_FILE:${program}>
      DEPENDS ${program} ${dir}/${program}.h2m tabulon_locales tabulon_messages
      COMMENT "Manual page ${program}(1) in ${language}"
      VERBATIM)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND gzip -9nc ${page} > ${page}.gz
      DEPENDS ${page})
    list(APPEND shell_outputs ${page} ${page}.gz)
    install(FILES ${page}.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)
  endforeach()
  set(shell_outputs ${shell_outputs} PARENT_SCOPE)
endfunction()
foreach(program tabulon tabulon-list)
  if(NOT TARGET ${program})
    continue()
  endif()
  if(TABULON_HELP2MAN)
    set(page ${shell_dir}/man/${program}.1)
    set(include_file ${PROJECT_SOURCE_DIR}/docs/man/${program}.h2m)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${shell_dir}/man
      COMMAND ${TABULON_HELP2MAN} --no-info --no-discard-stderr
              --section=1 --source=Tabulon --include=${include_file}
              --output=${page} $<TARGET_FILE:${program}>
      DEPENDS ${program} ${include_file}
      COMMENT "Manual page ${program}(1)"
      VERBATIM)
    # Installed compressed, without a time stamp, as Debian keeps them.
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND gzip -9nc ${page} > ${page}.gz
      DEPENDS ${page})
    list(APPEND shell_outputs ${page} ${page}.gz)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
    tabulon_translated_pages(${program} ${include_file})
  else()
    message(STATUS "help2man not found: no manual page for ${program}")
  endif()

  if(Python3_Interpreter_FOUND)
    set(completions ${shell_dir}/bash/${program} ${shell_dir}/zsh/_${program}
                    ${shell_dir}/fish/${program}.fish)
    add_custom_command(
      OUTPUT ${completions}
      # Made of the English help, whatever the builder's language.
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C --unset=LANGUAGE
              $<TARGET_FILE:Python3::Interpreter>
              ${PROJECT_SOURCE_DIR}/cmake/completions.py
              --program $<TARGET_FILE:${program}> --name ${program}
              --out ${shell_dir}
      DEPENDS ${program} ${PROJECT_SOURCE_DIR}/cmake/completions.py
      COMMENT "Shell completions for ${program}"
      VERBATIM)
    list(APPEND shell_outputs ${completions})
    # Where each shell looks: bash-completion and fish read every data
    # folder; zsh's own vendor folder is only under /usr.
    if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
      set(zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
    else()
      set(zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
    endif()
    install(FILES ${shell_dir}/bash/${program}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
    install(FILES ${shell_dir}/zsh/_${program} DESTINATION ${zsh_dir})
    install(FILES ${shell_dir}/fish/${program}.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d)
  else()
    message(STATUS "Python 3 not found: no shell completions for ${program}")
  endif()
endforeach()

if(shell_outputs)
  add_custom_target(tabulon_shell ALL DEPENDS ${shell_outputs})
endif()
