# The terminal programs' messages in other languages: the catalogs built
# from po/*.po into share/locale of the build, where the programs look
# beside their own folder, and installed the same way. Also the German and
# French locales the tests and the translated manual pages run under, made
# with localedef into the build, so no machine-wide locale is needed.
# Included by the top CMakeLists.txt before src/.
set(TABULON_LANGUAGES de fr)
set(TABULON_LOCALES de_DE.UTF-8 fr_FR.UTF-8)
if(CMAKE_CROSSCOMPILING OR WIN32)
  return()
endif()

find_program(TABULON_MSGFMT msgfmt)
if(TABULON_MSGFMT)
  set(catalogs)
  foreach(language IN LISTS TABULON_LANGUAGES)
    set(po ${PROJECT_SOURCE_DIR}/po/${language}.po)
    set(mo ${PROJECT_BINARY_DIR}/share/locale/${language}/LC_MESSAGES/tabulon.mo)
    add_custom_command(
      OUTPUT ${mo}
      COMMAND ${CMAKE_COMMAND} -E make_directory
              ${PROJECT_BINARY_DIR}/share/locale/${language}/LC_MESSAGES
      COMMAND ${TABULON_MSGFMT} --check -o ${mo} ${po}
      DEPENDS ${po}
      COMMENT "Messages in ${language}"
      VERBATIM)
    list(APPEND catalogs ${mo})
    install(FILES ${mo}
            DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endforeach()
  add_custom_target(tabulon_messages ALL DEPENDS ${catalogs})
else()
  message(STATUS "msgfmt not found: tabulon-list speaks English only")
endif()

# localedef needs the locales' sources (Debian's locales package).
find_program(TABULON_LOCALEDEF localedef)
set(TABULON_LOCALE_PATH ${PROJECT_BINARY_DIR}/locales)
if(TABULON_LOCALEDEF AND EXISTS /usr/share/i18n/locales/de_DE
   AND EXISTS /usr/share/i18n/locales/fr_FR)
  set(made)
  foreach(locale IN LISTS TABULON_LOCALES)
    string(REGEX REPLACE "\\..*" "" source ${locale})
    set(marker ${TABULON_LOCALE_PATH}/${locale}/LC_CTYPE)
    add_custom_command(
      OUTPUT ${marker}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${TABULON_LOCALE_PATH}
      COMMAND ${TABULON_LOCALEDEF} -i ${source} -f UTF-8
              ${TABULON_LOCALE_PATH}/${locale}
      COMMENT "Locale ${locale}"
      VERBATIM)
    list(APPEND made ${marker})
  endforeach()
  add_custom_target(tabulon_locales ALL DEPENDS ${made})
else()
  message(STATUS "localedef or the locales' sources missing: the tests in "
                 "German and French are skipped, and no translated manual "
                 "pages are made")
endif()
