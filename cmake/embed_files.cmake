# Writes OUTPUT, a C++ source that holds each of FILES (a ;-list of
# NAME=PATH) as `extern const std::string_view NAME`, byte for byte, and
# its SHA-256 in base64 as NAMESha256 (what a Content-Security-Policy
# names an inline script or style sheet by).
# Run with cmake -P; HEADER is the header that declares the names.

# The base64 of the bytes written in `hex`.
function(hex_to_base64 hex out)
  set(alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
  string(LENGTH "${hex}" digits)
  set(text "")
  set(at 0)
  while(at LESS digits)
    math(EXPR left "${digits} - ${at}")
    if(left GREATER_EQUAL 6)
      set(take 6)
    else()
      set(take ${left})
    endif()
    string(SUBSTRING "${hex}" ${at} ${take} chunk)
    # Padded to three bytes; the padding's characters become '='.
    math(EXPR shift "(6 - ${take}) * 4")
    math(EXPR value "0x${chunk} << ${shift}")
    math(EXPR chars "${take} / 2 + 1")
    foreach(i 0 1 2 3)
      if(i LESS chars)
        math(EXPR index "(${value} >> (18 - 6 * ${i})) & 63")
        string(SUBSTRING "${alphabet}" ${index} 1 char)
        string(APPEND text "${char}")
      else()
        string(APPEND text "=")
      endif()
    endforeach()
    math(EXPR at "${at} + 6")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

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
  file(SHA256 "${path}" digest)
  hex_to_base64("${digest}" digest64)
  string(APPEND views
         "const std::string_view ${name}(k${name}Bytes, ${size});\n"
         "const std::string_view ${name}Sha256(\"${digest64}\");\n")
endforeach()
string(APPEND body "}  // namespace\n\n${views}\n}  // namespace tabulon\n")
file(WRITE "${OUTPUT}.new" "${body}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
