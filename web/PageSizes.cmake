# Writes the page from its template with the sizes of the files its first frame needs, which its
# progress bar counts against: {"game.js": bytes, ...} in place of /*SIZES*/. The script's comment
# lines (whole lines of // ...) stay in the template only: they are a tenth of the page's download.
string(REPLACE "," ";" FILES "${FILES}")
set(sizes "")
foreach(f ${FILES})
  file(SIZE ${DIR}/${f} size)
  if(sizes)
    string(APPEND sizes ", ")
  endif()
  string(APPEND sizes "'${f}': ${size}")
endforeach()
file(READ ${IN} text)
string(REGEX REPLACE "\n[ ]*//[^\n]*" "" text "${text}")
string(REPLACE "/*SIZES*/" "${sizes}" text "${text}")
file(WRITE ${OUT} "${text}")
