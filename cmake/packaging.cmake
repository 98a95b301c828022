# The Debian package, made with "cpack -G DEB" in a build configured for
# /usr (scripts/package does both). Included by the top CMakeLists.txt.
if(WIN32 OR NOT TABULON_BUILD_UI)
  return()
endif()

set(TABULON_PACKAGE_MAINTAINER
    "Tabulon maintainers <maintainers@users.noreply.c-seed-07e283bb.example>"
    CACHE STRING "Maintainer field of the Debian package")

# Debian's documents for the package: its copyright and its changelog,
# compressed without a time stamp as Debian policy asks.
find_program(TABULON_GZIP gzip)
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/tabulon)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${doc_dir})
if(TABULON_GZIP)
  set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
    COMMAND ${TABULON_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog
            > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Package changelog")
  add_custom_target(tabulon_changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${doc_dir})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tabulon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${TABULON_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "printable listings of folders")
set(CPACK_PACKAGE_DESCRIPTION
    "Tabulon makes printable listings of folders: a tree of the computer's
drives and folders on the left, and on the right an editable listing of the
folders marked in it, with the names of their files that match a pattern
and, if asked, details beside each name (size, date, playing time, bit rate
and tags) with totals. The listing is printed, previewed, or saved as RTF,
text, HTML, Markdown, OpenDocument, CSV or JSON. tabulon-list makes the
same listing from the command line in any of those forms or as PDF, and
keeps catalogs of discs to list when they are not mounted.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TABULON_PACKAGE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The buttons of Qt's own dialogs in the window's languages.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
include(CPack)
