# The labels' font cut to the glyphs the game can draw (scripts/subset-font.py, Debian's
# python3-fonttools): what the browser build packs, and what the tests check every text against.
# chowline_label_font(OUT) adds a rule that writes the subset to OUT from CHOWLINE_LABEL_FONT.
set(CHOWLINE_LABEL_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf CACHE FILEPATH "The labels' font")
if(NOT EXISTS ${CHOWLINE_LABEL_FONT})
  message(FATAL_ERROR "The labels' font ${CHOWLINE_LABEL_FONT} is missing (package fonts-dejavu-core)")
endif()
# Debian's own interpreter, where python3-fonttools is installed (not one earlier on the PATH).
set(CHOWLINE_PYTHON /usr/bin/python3 CACHE FILEPATH "The Python 3 that has fontTools")
execute_process(COMMAND ${CHOWLINE_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE _chowline_fonttools
                OUTPUT_QUIET ERROR_QUIET)
if(NOT _chowline_fonttools EQUAL 0)
  message(FATAL_ERROR "${CHOWLINE_PYTHON} has no fontTools: run scripts/install-deps.sh (python3-fonttools)")
endif()

function(chowline_label_font out)
  set(root ${PROJECT_SOURCE_DIR})
  # Every file the characters are collected from: a new text anywhere makes a new subset.
  file(GLOB_RECURSE texts CONFIGURE_DEPENDS ${root}/content/*.json ${root}/content/*.cpp ${root}/content/*.h
       ${root}/game/*.cpp ${root}/game/*.h)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CHOWLINE_PYTHON} ${root}/scripts/subset-font.py ${CHOWLINE_LABEL_FONT} ${out} ${root}/content ${root}/game
    DEPENDS ${root}/scripts/subset-font.py ${CHOWLINE_LABEL_FONT} ${texts}
    COMMENT "The labels' font cut to the game's glyphs"
    VERBATIM)
endfunction()
