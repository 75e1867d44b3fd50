# Writes the page from its template with the sizes of the files its first frame needs, which its
# progress bar counts against: {"game.js": bytes, ...} in place of /*SIZES*/.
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
string(REPLACE "/*SIZES*/" "${sizes}" text "${text}")
file(WRITE ${OUT} "${text}")
