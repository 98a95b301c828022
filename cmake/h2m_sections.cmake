# Puts each "[SECTION]" of a translated help2man include file on a line of
# its own, as help2man reads them; po4a joins it with the text after it.
# cmake -DIN=FILE -DOUT=FILE -P h2m_sections.cmake
file(READ ${IN} text)
string(REGEX REPLACE "(^|\n)(\\[[^]\n]+\\]) +" "\\1\\2\n" text "${text}")
file(WRITE ${OUT} "${text}")
