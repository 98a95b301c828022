# Fails when a folder reaches above its layer: the operations below the
# command layer take narrow state, never the whole App nor its header; the
# state includes only ports and itself; the tree knows nothing of the
# listing, which reads the tree. Run with -DSOURCE_DIR=<the src folder>.
set(faults)

function(check_folders folders)
  cmake_parse_arguments(ARG "" "WHY" "FORBID" ${ARGN})
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cc)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      if(name STREQUAL "state/app.h")
        continue()
      endif()
      file(STRINGS ${file} lines)
      foreach(line IN LISTS lines)
        foreach(pattern IN LISTS ARG_FORBID)
          if(line MATCHES "${pattern}")
            list(APPEND faults "${name}: ${ARG_WHY}: ${line}")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  set(faults ${faults} PARENT_SCOPE)
endfunction()

# Every folder but the command layer, the two user interfaces and
# tabulon-list's top, new ones included.
file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(below)
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY ${SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(app|cli|ui|ui_win32)$")
    list(APPEND below ${entry})
  endif()
endforeach()
check_folders("${below}"
  WHY "below the command layer"
  FORBID "#include \"state/app\\.h\"" "#include \"app/" "(^|[^A-Za-z_])App&")
check_folders("state"
  WHY "the state includes only ports and itself"
  FORBID "#include \"[^ps]" "#include \"s[^t]" "#include \"p[^l]")
check_folders("tree"
  WHY "the tree reaches nothing above it"
  FORBID "#include \"(listing|options|output|formats|qt_listing|ui)/")

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
