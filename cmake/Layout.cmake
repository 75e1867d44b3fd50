# The installed files, and the build folder laid out the same way, so that the executable (and the
# tests and benchmarks, one folder deep as it is) find the data and modules through the same
# relative paths in both:
#
#   installed, under the prefix              in the build folder
#   games/chowline                           app/chowline
#   lib/games/chowline/chowline-*.so         lib/games/chowline -> app/ (a link)
#   share/games/chowline/content/*.json      share/games/chowline/content -> the source's content/data
#   share/games/chowline/balance_plot.py     share/games/chowline/balance_plot.py -> the source's tools/
#
# The links keep an edit of the source's content files visible to the next run without a build.

function(chowline_build_link target relative)
  cmake_path(SET link NORMALIZE "${CMAKE_BINARY_DIR}/app/${relative}")
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${link}" NORMALIZE inside)
  if(NOT inside)
    message(FATAL_ERROR "${relative} from the executable's folder leaves the build folder: the build "
                        "cannot mirror that install layout")
  endif()
  cmake_path(GET link PARENT_PATH parent)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${target} ${link} SYMBOLIC)
endfunction()

cmake_path(SET data_dir NORMALIZE "${CMAKE_BINARY_DIR}/app/${CHOWLINE_DATA_RELDIR}")
if(NOT data_dir STREQUAL "${CMAKE_BINARY_DIR}/app/")
  file(MAKE_DIRECTORY ${data_dir})
endif()
chowline_build_link(${PROJECT_SOURCE_DIR}/content/data ${CHOWLINE_DATA_RELDIR}/content)
chowline_build_link(${PROJECT_SOURCE_DIR}/tools/balance_plot.py ${CHOWLINE_DATA_RELDIR}/balance_plot.py)
cmake_path(SET module_dir NORMALIZE "${CMAKE_BINARY_DIR}/app/${CHOWLINE_MODULE_RELDIR}")
if(NOT module_dir STREQUAL "${CMAKE_BINARY_DIR}/app/")
  chowline_build_link(${CHOWLINE_MODULE_DIR} ${CHOWLINE_MODULE_RELDIR})
endif()

install(TARGETS chowline RUNTIME DESTINATION ${CHOWLINE_INSTALL_BINDIR})
install(TARGETS chowline_http LIBRARY DESTINATION ${CHOWLINE_INSTALL_MODULEDIR})
if(TARGET chowline_window)
  install(TARGETS chowline_window LIBRARY DESTINATION ${CHOWLINE_INSTALL_MODULEDIR})
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/data/ DESTINATION ${CHOWLINE_INSTALL_DATADIR}/content)
install(PROGRAMS ${PROJECT_SOURCE_DIR}/tools/balance_plot.py DESTINATION ${CHOWLINE_INSTALL_DATADIR})
