# Writes OUTPUT, a C++ source that holds each of FILES (a ;-list of
# NAME=PATH) as `extern const std::string_view NAME`, byte for byte.
# Run with cmake -P; HEADER is the header that declares the names.
set(body "// Made by cmake/embed_files.cmake from the files it names.\n")
string(APPEND body "#include \"${HEADER}\"\n\nnamespace tabulon {\nnamespace {\n")
set(views "")
foreach(entry IN LISTS FILES)
  string(REGEX MATCH "^([A-Za-z0-9_]+)=(.*)$" matched "${entry}")
  set(name ${CMAKE_MATCH_1})
  set(path ${CMAKE_MATCH_2})
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  # Lines of 16 bytes, so no compiler meets one endless line.
  string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
  string(APPEND body "const char k${name}Bytes[] = {\n${bytes}0};\n")
  string(APPEND views
         "const std::string_view ${name}(k${name}Bytes, ${size});\n")
endforeach()
string(APPEND body "}  // namespace\n\n${views}\n}  // namespace tabulon\n")
file(WRITE "${OUTPUT}.new" "${body}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
