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
  else()
    message(STATUS "help2man not found: no manual page for ${program}")
  endif()

  if(Python3_Interpreter_FOUND)
    set(completions ${shell_dir}/bash/${program} ${shell_dir}/zsh/_${program}
                    ${shell_dir}/fish/${program}.fish)
    add_custom_command(
      OUTPUT ${completions}
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/cmake/completions.py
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
